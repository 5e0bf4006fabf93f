/*
 * Finds the PulseAudio server's default microphone and passes its samples to a callback in blocks
 * of about 20 ms. default_input_device() loads the library, asks the server for the source on a
 * private main loop and wraps it in a device; build_stream() opens a recording connection and puts
 * it into a Reader with the callbacks. play() starts a thread with its own reference to that
 * Reader, so connection, mutex and callbacks outlive the stream if a read is stuck. Callbacks run
 * on that thread under the Reader's mutex, and none begins once the stream's destructor has set
 * `stopped`.
 */
#include "platform/linux/pulse_audio_source.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/linux/pulse_library.h"

namespace qm::platform {

namespace {

constexpr const char* kClientName = "Quillmark AI";

struct SourceInfo {
  std::string name;
  pa_sample_spec spec{};
};

struct Lookup {
  std::optional<SourceInfo> found;
  bool done = false;
};

// PulseAudio calls this with the source and then again with eol set; a negative eol means the
// query failed. Either end sets `done`, and `found` stays empty if no microphone was reported.
void on_source_info(pa_context*, const pa_source_info* info, int eol, void* data) {
  auto& lookup = *static_cast<Lookup*>(data);
  if (eol != 0 || info == nullptr) {
    lookup.done = true;
    return;
  }
  // The monitor of an output is no microphone.
  if (info->monitor_of_sink == PA_INVALID_INDEX)
    lookup.found = SourceInfo{info->name != nullptr ? info->name : "", info->sample_spec};
}

// The server's default source, asked once through a short-lived connection.
std::optional<SourceInfo> find_default_source(const PulseLibrary& pa) {
  pa_mainloop* loop = pa.mainloop_new();
  if (loop == nullptr) return std::nullopt;
  pa_context* context = pa.context_new(pa.mainloop_get_api(loop), kClientName);
  std::optional<SourceInfo> result;
  // With autospawn off, a server that is not running makes the lookup fail instead of being
  // started by it.
  if (context != nullptr &&
      pa.context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
    pa_context_state_t state = PA_CONTEXT_CONNECTING;
    // Each blocking iteration moves the connection on. The loop ends at READY, or at a failed or
    // terminated state, which PA_CONTEXT_IS_GOOD rejects.
    while (PA_CONTEXT_IS_GOOD(state = pa.context_get_state(context)) && state != PA_CONTEXT_READY)
      if (pa.mainloop_iterate(loop, 1, nullptr) < 0) break;
    if (state == PA_CONTEXT_READY) {
      Lookup lookup;
      pa_operation* op =
          pa.context_get_source_info_by_name(context, "@DEFAULT_SOURCE@", on_source_info, &lookup);
      // The operation's state is checked as well as `done`, because a lost connection can cancel
      // the operation without a last callback.
      while (op != nullptr && !lookup.done && pa.operation_get_state(op) == PA_OPERATION_RUNNING)
        if (pa.mainloop_iterate(loop, 1, nullptr) < 0) break;
      if (op != nullptr) pa.operation_unref(op);
      result = lookup.found;
    }
    pa.context_disconnect(context);
  }
  // The context uses the main loop's API, so it is let go before the loop is freed.
  if (context != nullptr) pa.context_unref(context);
  pa.mainloop_free(loop);
  return result;
}

// Our sample type for the source's own format; PulseAudio converts the others to floats.
std::pair<SampleFormat, pa_sample_format_t> stream_format(pa_sample_format_t source) {
  switch (source) {
    case PA_SAMPLE_S16NE:
      return {SampleFormat::I16, PA_SAMPLE_S16NE};
    case PA_SAMPLE_S32NE:
      return {SampleFormat::I32, PA_SAMPLE_S32NE};
    default:
      return {SampleFormat::F32, PA_SAMPLE_FLOAT32NE};
  }
}

// The reader thread's state, shared so that a read stuck in the server cannot hold up
// the stream's owner.
struct Reader {
  explicit Reader(const PulseLibrary& pulse) : pa(pulse) {}

  // Refers to the process-wide library, which is never unloaded, so a detached thread can go on
  // using it.
  const PulseLibrary& pa;
  std::mutex mutex;
  std::condition_variable finished_cv;
  // The three flags are guarded by `mutex`: the stream's destructor sets `stopped`, the thread
  // sets `finished`, and `playing` says whether there is a thread to wait for.
  bool stopped = false;
  bool finished = false;
  bool playing = false;
  pa_simple* connection = nullptr;
  SampleFormat format = SampleFormat::F32;
  std::size_t block_bytes = 0;
  SamplesCallback on_samples;
  StreamErrorCallback on_error;

  // Runs when the last of stream and thread lets go, so the connection is not freed under a read
  // in progress.
  ~Reader() {
    if (connection != nullptr) pa.simple_free(connection);
  }
};

// The span points into `bytes`, which read_blocks() fills again with the next block.
template <class T>
SampleBlock block_of(const std::vector<char>& bytes) {
  return std::span<const T>(reinterpret_cast<const T*>(bytes.data()), bytes.size() / sizeof(T));
}

void read_blocks(const std::shared_ptr<Reader>& reader) {
  std::vector<char> bytes(reader->block_bytes);
  for (;;) {
    int error = 0;
    // Blocks until the whole buffer is full. The mutex is not held here, so the destructor can set
    // `stopped` meanwhile.
    const bool read =
        reader->pa.simple_read(reader->connection, bytes.data(), bytes.size(), &error) >= 0;
    // Held through the callbacks, so the destructor waits for a running one. A callback must not
    // destroy the stream, as that would lock this mutex again on the same thread.
    std::lock_guard lock(reader->mutex);
    // Checked before the read result, so a stream that is being closed reports no error.
    if (reader->stopped) break;
    if (!read) {
      reader->on_error(reader->pa.strerror(error));
      break;
    }
    switch (reader->format) {
      case SampleFormat::I16:
        reader->on_samples(block_of<std::int16_t>(bytes));
        break;
      case SampleFormat::I32:
        reader->on_samples(block_of<std::int32_t>(bytes));
        break;
      default:
        reader->on_samples(block_of<float>(bytes));
        break;
    }
  }
  std::lock_guard lock(reader->mutex);
  reader->finished = true;
  reader->finished_cv.notify_all();
}

class PulseInputStream final : public InputStream {
 public:
  explicit PulseInputStream(std::shared_ptr<Reader> reader) : reader_(std::move(reader)) {}

  ~PulseInputStream() override {
    std::unique_lock lock(reader_->mutex);
    reader_->stopped = true;
    // Without a thread there is nothing to wait for, and dropping the Reader frees the connection.
    if (!reader_->playing) return;
    // A block arrives every 20 ms; a source that has gone quiet is left to its thread.
    const bool ended = reader_->finished_cv.wait_for(lock, std::chrono::milliseconds(500),
                                                     [&] { return reader_->finished; });
    lock.unlock();
    if (ended)
      thread_.join();
    else
      thread_.detach();
  }

  // May succeed once per stream: assigning a new thread over a joinable one ends the process.
  Status play() override {
    {
      std::lock_guard lock(reader_->mutex);
      reader_->playing = true;
    }
    int error = 0;
    // The connection has been recording since build_stream(); this drops what piled up before
    // playing began.
    reader_->pa.simple_flush(reader_->connection, &error);
    try {
      thread_ = std::thread([reader = reader_] { read_blocks(reader); });
    } catch (const std::system_error& e) {
      std::lock_guard lock(reader_->mutex);
      // Keeps the destructor from waiting 500 ms for a thread that never started.
      reader_->playing = false;
      return fail(e.what());
    }
    return ok();
  }

 private:
  std::shared_ptr<Reader> reader_;
  std::thread thread_;
};

class PulseInputDevice final : public InputDevice {
 public:
  PulseInputDevice(const PulseLibrary& pulse, SourceInfo source)
      : pa_(pulse), source_(std::move(source)) {}

  Result<InputConfig> default_config() override {
    // The text names the format that will be recorded, not the source's own: a 24-bit source is
    // reported as F32 with PulseAudio's name for floats.
    const auto [format, pulse_format] = stream_format(source_.spec.format);
    return InputConfig{source_.spec.channels, source_.spec.rate, format,
                       pa_.sample_format_to_string(pulse_format)};
  }

  Result<std::unique_ptr<InputStream>> build_stream(const InputConfig& config,
                                                    SamplesCallback on_samples,
                                                    StreamErrorCallback on_error) override {
    pa_sample_spec spec{};
    switch (config.format) {
      case SampleFormat::I16:
        spec.format = PA_SAMPLE_S16NE;
        break;
      case SampleFormat::I32:
        spec.format = PA_SAMPLE_S32NE;
        break;
      case SampleFormat::F32:
        spec.format = PA_SAMPLE_FLOAT32NE;
        break;
      default:
        return fail("the sample format is not available");
    }
    spec.rate = config.sample_rate;
    spec.channels = static_cast<std::uint8_t>(std::max<int>(1, config.channels));
    if (!pa_.sample_spec_valid(&spec)) return fail("the sample format is not valid");

    auto reader = std::make_shared<Reader>(pa_);
    reader->format = config.format;
    // About 20 ms per block, whole frames.
    const std::size_t frame_bytes = pa_.frame_size(&spec);
    // At 48000 Hz in mono I16 this is 48000 / 50 = 960 frames of 2 bytes, 1920 bytes. The maximum
    // keeps one frame for rates below 50.
    reader->block_bytes = std::max<std::size_t>(1, spec.rate / 50) * frame_bytes;
    reader->on_samples = std::move(on_samples);
    reader->on_error = std::move(on_error);
    pa_buffer_attr attributes{};
    // All bits set leaves the size of the server's buffer to the server; fragsize asks it to
    // deliver in pieces of one block.
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(reader->block_bytes);
    int error = 0;
    reader->connection =
        pa_.simple_new(nullptr, kClientName, PA_STREAM_RECORD, source_.name.c_str(), "Voice input",
                       &spec, nullptr, &attributes, &error);
    if (reader->connection == nullptr) return fail(pa_.strerror(error));
    return std::make_unique<PulseInputStream>(std::move(reader));
  }

 private:
  const PulseLibrary& pa_;
  SourceInfo source_;
};

}  // namespace

Result<std::unique_ptr<InputDevice>> PulseAudioSource::default_input_device() {
  auto pulse = pulse_library();
  if (!pulse) return fail(pulse.error());
  auto source = find_default_source(**pulse);
  // A null device with no error means that no microphone was found, which also covers a server
  // that does not answer. Only a library that cannot be loaded is an error.
  if (!source) return std::unique_ptr<InputDevice>();
  return std::make_unique<PulseInputDevice>(**pulse, std::move(*source));
}

}  // namespace qm::platform
