/*
 * Downloads the pinned speech model and installs it only after its size and digest match.
 * download_speech_model lets one download run at a time and calls fetch_model, which sends one
 * request per redirect hop. Each hop has its own ModelSink: the HTTP callbacks feed it through
 * head and take, and finish checks and installs the file. The process-wide DOWNLOAD_IN_PROGRESS
 * and DOWNLOAD_RECEIVED hold the running state.
 */
#include "voice/model_download.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

void send_progress(AppContext& app, std::uint64_t received, std::uint64_t total) {
  // The payload is the pair [received, total]; without an emit function nothing is sent.
  if (app.emit) app.emit(kProgressEvent, nlohmann::json::array({received, total}));
}

bool is_redirect(long status) {
  return status >= 300 && status < 400;
}

bool is_error(long status) {
  return status >= 400 && status <= 599;
}

// One reply on its way to the temporary file: its head decides whether it is the model,
// then the body is counted, digested and written piece by piece as it comes.
class ModelSink {
 public:
  ModelSink(AppContext& app, const SpeechModelPin& pin, fs::path dir, fs::path part)
      : app_(app),
        pin_(pin),
        dir_(std::move(dir)),
        part_(std::move(part)),
        throttle_(ProgressThrottle::Clock::now()) {}

  // The reply's status and headers; false stops the transfer. A redirect or an error
  // status is never written: the folder and the temporary file come only for a body.
  bool head(long status, const std::vector<std::pair<std::string, std::string>>& headers) {
    status_ = status;
    // The first "location" header counts; the name is compared in lower case.
    for (const auto& [name, value] : headers)
      if (name == "location") {
        location_ = value;
        break;
      }
    // Stops without setting failure_, so fetch_model must judge these replies by status. A 3xx
    // reply without a location is taken as a body and left to the checks in finish.
    if ((is_redirect(status) && location_) || is_error(status)) return false;
    return keep(open_file());
  }

  // False stops the transfer; `failure` then says why.
  bool take(std::string_view piece) {
    count_ += piece.size();
    // Checked before the piece is written, so the temporary file never grows past the pinned size.
    if (count_ > pin_.size) {
      failure_ = "The speech model download is larger than expected.";
      return false;
    }
    digest_.update(piece);
    return keep(write(piece));
  }

  long status() const { return status_; }
  const std::optional<std::string>& location() const { return location_; }
  const std::optional<std::string>& failure() const { return failure_; }

  // The reply was not the model: nothing of it stays on disk.
  void drop_reply() {
    file_.reset();
    // Only a folder that this reply created is removed; the file is let go first, because remove
    // needs an empty folder.
    if (made_dir_) {
      std::error_code ignored;
      fs::remove(dir_, ignored);  // only while empty
    }
  }

  // The body has ended: checks it, then puts it in place.
  Status finish() {
    if (!file_) return fail("The downloaded speech model did not match the expected file.");
    // The digest is worked out only when the size already matches.
    if (count_ != pin_.size || digest_.finish() != pin_.sha256) {
      file_->discard();
      return fail("The downloaded speech model did not match the expected file.");
    }
    auto model = speech_model_path();
    if (!model) return fail(model.error());
    if (auto installed = file_->install(*model); !installed)
      return fail("install the speech model: " + installed.error());
    // Sent past the throttle, which may have held back the last step, so the page sees the full
    // size.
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
    // Must be looked up before the folder is created, as afterwards a new one can't be told from
    // an old one.
    const bool existed = fs::is_directory(dir_, error);
    // create_directories also returns false for a folder that already exists, so only false
    // together with an error is a failure.
    if (!fs::create_directories(dir_, error) && error)
      return fail("create " + dir_.string() + ": " + error.message());
    made_dir_ = !existed;
    auto file = PartFile::create(part_);
    if (!file) return fail(file.error());
    file_ = std::move(*file);
    return ok();
  }

  Status write(std::string_view bytes) {
    if (bytes.empty()) return ok();
    if (auto written = file_->write(bytes); !written)
      return fail("save the speech model: " + written.error());
    written_ += bytes.size();
    // Updated with every piece written, while the event is sent only when the throttle allows it.
    DOWNLOAD_RECEIVED = written_;
    if (throttle_.due(ProgressThrottle::Clock::now())) send_progress(app_, written_, pin_.size);
    return ok();
  }

  // Both references are borrowed and must outlive the sink.
  AppContext& app_;
  const SpeechModelPin& pin_;
  fs::path dir_;
  fs::path part_;
  ProgressThrottle throttle_;
  ContentHasher digest_;
  long status_ = 0;
  std::optional<std::string> location_;
  // Bytes received, including a piece refused for its size; written_ counts only what reached the
  // file.
  std::uint64_t count_ = 0;
  std::uint64_t written_ = 0;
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
    // A fresh sink for each hop, so that count, digest and location start anew.
    ModelSink sink(app, pin, *dir, *part);
    http::Request request;
    request.url = url;
    request.connect_timeout = std::chrono::seconds(20);
    request.total_timeout = std::chrono::milliseconds(0);
    request.low_speed_window = std::chrono::seconds(60);
    request.on_headers = [&sink](long status, const auto& headers) {
      return sink.head(status, headers);
    };
    request.on_body = [&sink](std::string_view piece) { return sink.take(piece); };
    auto reply = http::send(request);
    // The sink is asked before `reply`, because it stops some transfers on purpose and knows the
    // reason.
    if (sink.failure()) return fail(*sink.failure());
    if (is_redirect(sink.status()) && sink.location()) {
      // The current address joins the list before the rule is applied, so the rule sees each
      // address requested so far.
      visited.push_back(url);
      // A relative location is resolved against the address that sent it, not against the pinned
      // one.
      auto target = resolve_location(url, *sink.location());
      if (!target) return fail(kDownloadFailed + target.error());
      if (auto allowed = model_download_redirect_policy(visited, *target, pin.url, pin.cdn_suffix);
          !allowed)
        return fail(kDownloadFailed + allowed.error());
      url = std::move(*target);
      continue;
    }
    if (is_error(sink.status()))
      return fail(kDownloadFailed + "the server answered with HTTP status " +
                  std::to_string(sink.status()));
    if (!reply) {
      sink.drop_reply();
      return fail(kDownloadFailed + reply.error().detail);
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

  // Test and set in one step: of two simultaneous callers one reads false and goes on, the other
  // is refused. DownloadFlag is created only after this, so a refused caller can't clear the flag
  // of the running download.
  if (DOWNLOAD_IN_PROGRESS.exchange(true)) return fail("The speech model is already downloading.");
  {
    DownloadFlag flag;
    // Drops the count left by an earlier attempt.
    DOWNLOAD_RECEIVED = 0;
    if (auto fetched = fetch_model(app, speech_model_pin()); !fetched) return fail(fetched.error());
  }
  append_log_line("INFO", "Downloaded the speech model");
  // The block above has ended, so the download flag is already false when this state is taken.
  return speech_model_status();
}

}  // namespace qm::voice
