#include "voice/model_download.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/http_client.h"
#include "base/log.h"
#include "platform/app_context.h"
#include "util/content_hasher.h"
#include "voice/model_host_rule.h"
#include "voice/part_file.h"
#include "voice/progress_throttle.h"
#include "voice/speech_model_pin.h"
#include "voice/voice_cpu.h"
#include "voice/voice_state.h"

namespace qm::voice {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgressEvent = "voice-model-progress";
const std::string kDownloadFailed = "download the speech model: ";
// The HTTP layer hands on body pieces before it tells the status, so the first bytes of a
// reply are held back: a short error page or redirect never reaches the disk.
constexpr std::size_t kHeldBytes = 64 * 1024;

void send_progress(AppContext& app, std::uint64_t received, std::uint64_t total) {
  if (app.emit) app.emit(kProgressEvent, nlohmann::json::array({received, total}));
}

// One reply's body on its way to the temporary file, counted and digested as it comes.
class ModelSink {
 public:
  ModelSink(AppContext& app, const SpeechModelPin& pin, fs::path dir, fs::path part)
      : app_(app),
        pin_(pin),
        dir_(std::move(dir)),
        part_(std::move(part)),
        throttle_(ProgressThrottle::Clock::now()) {}

  // False stops the transfer; `failure` then says why.
  bool take(std::string_view piece) {
    count_ += piece.size();
    if (count_ > pin_.size) {
      failure_ = "The speech model download is larger than expected.";
      return false;
    }
    digest_.update(piece);
    if (!file_) {
      held_.append(piece);
      if (held_.size() < kHeldBytes) return true;
      return keep(open_file());
    }
    return keep(write(piece));
  }

  const std::optional<std::string>& failure() const { return failure_; }

  // The reply was not the model: nothing of it stays on disk.
  void drop_reply() {
    file_.reset();
    if (made_dir_) {
      std::error_code ignored;
      fs::remove(dir_, ignored);  // only while empty
    }
  }

  // The body has ended: checks it, then puts it in place.
  Status finish() {
    if (!file_)
      if (auto opened = open_file(); !opened) return opened;
    if (count_ != pin_.size || digest_.finish() != pin_.sha256) {
      file_->discard();
      return fail("The downloaded speech model did not match the expected file.");
    }
    auto model = speech_model_path();
    if (!model) return fail(model.error());
    if (auto installed = file_->install(*model); !installed)
      return fail("install the speech model: " + installed.error());
    send_progress(app_, pin_.size, pin_.size);
    return ok();
  }

 private:
  bool keep(Status step) {
    if (step) return true;
    failure_ = step.error();
    return false;
  }

  Status open_file() {
    std::error_code error;
    const bool existed = fs::is_directory(dir_, error);
    if (!fs::create_directories(dir_, error) && error)
      return fail("create " + dir_.string() + ": " + error.message());
    made_dir_ = !existed;
    auto file = PartFile::create(part_);
    if (!file) return fail(file.error());
    file_ = std::move(*file);
    std::string held = std::move(held_);
    held_.clear();
    return write(held);
  }

  Status write(std::string_view bytes) {
    if (bytes.empty()) return ok();
    if (auto written = file_->write(bytes); !written)
      return fail("save the speech model: " + written.error());
    written_ += bytes.size();
    DOWNLOAD_RECEIVED = written_;
    if (throttle_.due(ProgressThrottle::Clock::now())) send_progress(app_, written_, pin_.size);
    return ok();
  }

  AppContext& app_;
  const SpeechModelPin& pin_;
  fs::path dir_;
  fs::path part_;
  ProgressThrottle throttle_;
  ContentHasher digest_;
  std::uint64_t count_ = 0;
  std::uint64_t written_ = 0;
  std::string held_;
  std::optional<PartFile> file_;
  bool made_dir_ = false;
  std::optional<std::string> failure_;
};

// One GET of the pinned address, redirects followed by the model host rule.
Status fetch_model(AppContext& app, const SpeechModelPin& pin) {
  auto dir = speech_models_dir();
  if (!dir) return fail(dir.error());
  auto part = speech_model_part_path();
  if (!part) return fail(part.error());

  std::vector<std::string> visited;
  std::string url = pin.url;
  for (;;) {
    ModelSink sink(app, pin, *dir, *part);
    http::Request request;
    request.url = url;
    request.connect_timeout = std::chrono::seconds(20);
    request.total_timeout = std::chrono::milliseconds(0);
    request.low_speed_window = std::chrono::seconds(60);
    request.on_body = [&sink](std::string_view piece) { return sink.take(piece); };
    auto reply = http::send(request);
    if (!reply) {
      if (sink.failure()) return fail(*sink.failure());
      sink.drop_reply();
      return fail(kDownloadFailed + reply.error().detail);
    }
    const auto location = reply->header("location");
    if (reply->status >= 300 && reply->status < 400 && location) {
      sink.drop_reply();
      visited.push_back(url);
      auto target = resolve_location(url, *location);
      if (!target) return fail(kDownloadFailed + target.error());
      if (auto allowed = model_download_redirect_policy(visited, *target, pin.url, pin.cdn_suffix);
          !allowed)
        return fail(kDownloadFailed + allowed.error());
      url = std::move(*target);
      continue;
    }
    if (reply->status >= 400 && reply->status <= 599) {
      sink.drop_reply();
      return fail(kDownloadFailed + "the server answered with HTTP status " +
                  std::to_string(reply->status));
    }
    return sink.finish();
  }
}

// Clears the download flag however the download ends.
struct DownloadFlag {
  ~DownloadFlag() { DOWNLOAD_IN_PROGRESS = false; }
};

}  // namespace

Result<VoiceModelState> download_speech_model(AppContext& app) {
  if (auto cpu = check_voice_cpu(app.services.processor_features.get()); !cpu)
    return fail(cpu.error());
  auto installed = speech_model_installed();
  if (!installed) return fail(installed.error());
  if (*installed) return speech_model_status();

  if (DOWNLOAD_IN_PROGRESS.exchange(true)) return fail("The speech model is already downloading.");
  {
    DownloadFlag flag;
    DOWNLOAD_RECEIVED = 0;
    if (auto fetched = fetch_model(app, speech_model_pin()); !fetched) return fail(fetched.error());
  }
  append_log_line("INFO", "Downloaded the speech model");
  return speech_model_status();
}

}  // namespace qm::voice
