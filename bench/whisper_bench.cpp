// whisper_full on 10 s of speech (espeak-ng + sox) with the tiny test model: our build of
// whisper.cpp against the same sources built with -O3 -march=native, the memory a loaded
// model costs against the size of its file, and a decoding with the program's own thread
// count while two other processes keep two processors busy against one on a quiet machine.
//
//   voice-whisper-bench SCRATCH NATIVE_BINARY   makes the models and the speech, then runs
//                                               both builds in turn and prints the figures
//   voice-whisper-bench --run MODEL SPEECH      the fastest of three decodings, in seconds
//   voice-whisper-bench --run-now MODEL SPEECH  the same with the thread count a dictation
//                                               would choose at that moment
//   voice-whisper-bench --load MODEL            the resident memory a loaded model adds, KiB
//
// The memory figure uses a model of the "base" shape (width 512, six layers, about 140 MB),
// since the tiny model is smaller than the library's fixed costs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <whisper.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/whisper_test_model.h"
#include "voice/decode_params.h"
#include "voice/decode_threads.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 3;

long resident_kib() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void quiet(wsp_ggml_log_level, const char*, void*) {}

whisper_context* load(const char* model_path) {
  whisper_log_set(quiet, nullptr);
  whisper_context_params params = whisper_context_default_params();
  params.use_gpu = false;
  params.flash_attn = false;
  params.dtw_token_timestamps = false;
  return whisper_init_from_file_with_params_no_state(model_path, params);
}

int measure_memory(const char* model_path) {
  const long before = resident_kib();
  whisper_context* context = load(model_path);
  if (context == nullptr) return 1;
  std::printf("%ld\n", resident_kib() - before);
  whisper_free(context);
  return 0;
}

// `now_threads`: the thread count of a dictation, chosen before each decoding; otherwise one.
int measure_decoding(const char* model_path, const char* speech_path, bool now_threads) {
  const std::string bytes = read_all(speech_path);
  std::vector<float> speech(bytes.size() / sizeof(float));
  std::memcpy(speech.data(), bytes.data(), speech.size() * sizeof(float));
  whisper_context* context = load(model_path);
  if (context == nullptr) return 1;
  double best = 1e9;
  for (int round = 0; round <= kRounds; ++round) {  // round 0 warms up
    whisper_state* state = whisper_init_state(context);
    // One thread for the build comparison: that figure is about the code the compiler made,
    // not the machine's load.
    const int threads = now_threads ? qm::voice::whisper_thread_count() : 1;
    const auto params = qm::voice::dictation_decode_params("en", threads, speech.size());
    const auto start = Clock::now();
    const int code = whisper_full_with_state(context, state, params, speech.data(),
                                             static_cast<int>(speech.size()));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const int segments = whisper_full_n_segments_from_state(state);
    whisper_free_state(state);
    if (code != 0 || segments < 1) return 1;
    if (round > 0) best = std::min(best, seconds);
  }
  whisper_free(context);
  std::printf("%.4f\n", best);
  return 0;
}

// Runs one measurement in a child process; its single figure.
bool run_child(const std::string& command, double& figure) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  const bool read = std::fscanf(pipe, "%lf", &figure) == 1;
  return pclose(pipe) == 0 && read;
}

void write_model(const fs::path& path, qm::test::WhisperTestShape shape) {
  const auto made = qm::test::make_whisper_test_model(1, shape);
  std::ofstream(path, std::ios::binary)
      .write(made.bytes.data(), static_cast<std::streamsize>(made.bytes.size()));
}

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

// Processes that keep one processor each busy until they are dropped (at most two minutes).
class BusyProcessors {
 public:
  explicit BusyProcessors(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        alarm(120);
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
    // Long enough for the one-minute load to show them a little, as a real busy machine would.
    usleep(300'000);
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;
  ~BusyProcessors() {
    for (pid_t pid : pids_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  bool complete(int count) const { return static_cast<int>(pids_.size()) == count; }

 private:
  std::vector<pid_t> pids_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--run")
    return measure_decoding(argv[2], argv[3], false);
  if (argc == 4 && std::string(argv[1]) == "--run-now")
    return measure_decoding(argv[2], argv[3], true);
  if (argc == 3 && std::string(argv[1]) == "--load") return measure_memory(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: voice-whisper-bench SCRATCH NATIVE_BINARY\n");
    return 2;
  }
  const fs::path base = fs::absolute(argv[1]);
  fs::create_directories(base);
  std::string pattern = (base / "qm-whisper-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  const fs::path model = work / "ggml-test.bin";
  const fs::path base_model = work / "ggml-base-shape.bin";
  const fs::path speech = work / "speech.raw";
  write_model(model, {});
  write_model(base_model, {512, 8, 6});
  // Exactly 10 s at 16 kHz: the sentence, padded with its own repetition, then cut.
  const std::string make =
      "cd " + quoted(work.string()) +
      " && espeak-ng -w speech.wav 'Remember to call the dentist tomorrow morning, buy milk on "
      "the way home, send the quarterly report to Anna before Friday and book a table for "
      "four.' && sox speech.wav -r 16000 -c 1 -e floating-point -b 32 -t raw speech.raw repeat 2 "
      "trim 0 10";
  if (std::system(make.c_str()) != 0 || fs::file_size(speech) != 16'000 * 10 * sizeof(float)) {
    std::fprintf(stderr, "voice-whisper-bench: espeak-ng and sox could not make the speech\n");
    return 1;
  }

  const std::string self = quoted(fs::canonical("/proc/self/exe").string());
  const std::string native_binary = quoted(fs::absolute(argv[2]).string());
  const std::string args = " --run " + quoted(model.string()) + " " + quoted(speech.string());
  double ours = 1e9, native = 1e9, growth_kib = 0;
  for (int i = 0; i < 3; ++i) {  // in turn, so that a busy moment hits both alike
    double a = 0, b = 0;
    if (!run_child(self + args, a) || !run_child(native_binary + args, b)) {
      std::fprintf(stderr, "voice-whisper-bench: a decoding run failed\n");
      return 1;
    }
    ours = std::min(ours, a);
    native = std::min(native, b);
  }
  // A dictation's own thread count on a quiet machine against two processors kept busy.
  const std::string now_args =
      " --run-now " + quoted(model.string()) + " " + quoted(speech.string());
  double quiet = 1e9, busy = 1e9;
  for (int i = 0; i < 3; ++i) {
    double a = 0, b = 0;
    bool measured = run_child(self + now_args, a);
    {
      BusyProcessors spinning(2);
      measured = measured && spinning.complete(2) && run_child(self + now_args, b);
    }
    if (!measured) {
      std::fprintf(stderr, "voice-whisper-bench: a decoding beside busy processors failed\n");
      return 1;
    }
    quiet = std::min(quiet, a);
    busy = std::min(busy, b);
  }
  if (!run_child(self + " --load " + quoted(base_model.string()), growth_kib)) {
    std::fprintf(stderr, "voice-whisper-bench: the model did not load\n");
    return 1;
  }
  const double file_kib = static_cast<double>(fs::file_size(base_model)) / 1024.0;
  fs::remove_all(work);
  std::printf(
      "voice-whisper-full: %.2fx -O3 -march=native (%.3f s vs %.3f s on 10 s of speech, "
      "goal <= 1.15x)\n",
      ours / native, ours, native);
  std::printf(
      "voice-model-memory: %.2fx the model file (RSS growth %.1f MiB for %.1f MiB, goal "
      "<= 1.3x)\n",
      growth_kib / file_kib, growth_kib / 1024.0, file_kib / 1024.0);
  std::printf(
      "voice-busy-decoding: %.2fx a quiet machine (%.3f s with two processors busy vs %.3f s, "
      "goal <= 2x)\n",
      busy / quiet, busy, quiet);
  return 0;
}
