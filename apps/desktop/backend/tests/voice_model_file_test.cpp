/*
 * Checks that a damaged speech model file ends in an error text and not in a crash. A generated
 * whisper model serves as the good file; the tests cut it, patch single fields or overwrite random
 * header bytes, and write the results to a temporary folder. Some files go to the file check
 * alone, others through the full load, which also reaches the library. Full loads run in a forked
 * child, since an abort there would otherwise end the whole test program. The generated model
 * records where its headers and boundaries lie, and the patches take their offsets from that.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/fake/fake_processor_features.h"
#include "support/temp_dir.h"
#include "support/whisper_test_model.h"
#include "voice/model_file_check.h"
#include "voice/speech_model.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Built on the first call and shared by all tests in the process, so a test copies the bytes
// before changing them.
const test::WhisperTestModel& test_model() {
  static const auto model = test::make_whisper_test_model();
  return model;
}

// Copies with memcpy because the offset need not be aligned for T. The caller makes sure that the
// value fits, as nothing here checks the length.
template <class T>
void poke(std::string& bytes, std::size_t at, T value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Runs `body` in a forked child; an abort or a crash there fails the test.
void in_child(const std::function<bool()>& body) {
  // Flushed before the fork, so the child does not inherit a copy of output the parent has yet to
  // write.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // _exit keeps the child from running the parent's exit handlers and the remaining tests. Only
  // the exit code comes back, 0 for true and 3 for false, so a body reports details on stderr and
  // not through test assertions.
  if (pid == 0) ::_exit(body() ? 0 : 3);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a file was not refused as it should be";
}

// Loads through the whole path (our check, then the library); true when loaded.
Result<bool> load(const fs::path& path) {
  // The fake processor passes the instruction set check on any machine, and a fresh slot means
  // that no earlier model can stand in for this file.
  platform::FakeProcessorFeatures cpu;
  voice::SpeechModelSlot slot;
  auto loaded = voice::load_speech_model(slot, path, &cpu);
  if (!loaded) return fail(loaded.error());
  return slot.has_value();
}

class VoiceModelFile : public ::testing::Test {
 protected:
  // The counter gives each file its own name, so many can exist side by side until the folder
  // goes.
  fs::path write(const std::string& bytes) {
    const fs::path path = dir.path() / ("model" + std::to_string(count++) + ".bin");
    test::write_file(path, bytes);
    return path;
  }
  test::TempDir dir;
  int count = 0;
};

// Guards the other tests: if the unchanged model were refused, their refusals would prove nothing
// about the changes. The boundary count makes sure that the cut test has enough places to cut.
TEST_F(VoiceModelFile, TheTestModelPassesTheCheck) {
  auto checked = voice::check_speech_model_file(write(test_model().bytes));
  EXPECT_TRUE(checked) << checked.error();
  EXPECT_GT(test_model().boundaries.size(), 100u);
}

TEST_F(VoiceModelFile, CutsAtEveryBoundaryAreRefusedWithTheLoadError) {
  const auto& model = test_model();
  const fs::path path = write(model.bytes);
  std::vector<std::size_t> cuts{0, 2, model.bytes.size() - 1};
  // A boundary at the very end is left out, as cutting there leaves the whole file.
  for (std::size_t b : model.boundaries)
    if (b < model.bytes.size()) cuts.push_back(b);
  in_child([&] {
    // A failure is noted and the loop goes on, so one run lists each length that was not refused.
    bool all = true;
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
      fs::resize_file(path, *it);
      auto result = load(path);
      if (result || !result.error().starts_with("load the speech model: ")) {
        std::fprintf(stderr, "cut at %zu not refused\n", *it);
        all = false;
      }
    }
    return all;
  });
}

TEST_F(VoiceModelFile, MalformedStructuresAreRefusedWithTheirReason) {
  const auto& m = test_model();
  const std::size_t hp = 4;  // hyper-parameters start after the magic
  const std::size_t mel = m.header_end;
  // The mel part is two four-byte counts and then 80 x 201 floats, 8 + 64,320 bytes, so the
  // vocabulary count stands 64,328 bytes after mel.
  const std::size_t vocab = mel + 8 + 80 * 201 * 4;
  const std::size_t first = m.tensor_headers[0];
  const std::size_t second = m.tensor_headers[1];
  // The reason is a fragment that must occur in the error, so a file refused for some other cause
  // fails the case.
  struct Case {
    std::string name;
    std::function<void(std::string&)> change;
    std::string reason;
  };
  // Hyper-parameters are four bytes each, so hp + 12 is the fourth. A tensor header holds the
  // dimension count, the name length and the type, then the shape from byte 12. The first tensor
  // has two dimensions, so its name begins at 12 + 8. The "twice" case inserts a copy of the whole
  // first tensor before the second.
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'x'; }, "the file is not a whisper model"},
      {"vocab size", [&](auto& b) { poke<std::int32_t>(b, hp, 100'000); },
       "vocabulary size of 100000"},
      {"widths", [&](auto& b) { poke<std::int32_t>(b, hp + 24, 128); },
       "the text width 128 differs"},
      {"heads", [&](auto& b) { poke<std::int32_t>(b, hp + 12, 0); }, "audio head count of 0"},
      {"layers", [&](auto& b) { poke<std::int32_t>(b, hp + 16, 1'000'000); }, "audio layer count"},
      {"mels", [&](auto& b) { poke<std::int32_t>(b, hp + 36, 3); }, "mel band count of 3"},
      {"ftype", [&](auto& b) { poke<std::int32_t>(b, hp + 40, 99); }, "weight type of 99"},
      {"mel size", [&](auto& b) { poke<std::int32_t>(b, mel + 4, 1 << 30); },
       "the mel filters are 80 x 1073741824"},
      {"token count", [&](auto& b) { poke<std::int32_t>(b, vocab, 60'000); },
       "the vocabulary holds 60000 tokens"},
      {"token length", [&](auto& b) { poke<std::uint32_t>(b, vocab + 4, 0xFFFFFFF0u); },
       "inside the vocabulary, at token 0"},
      {"dims", [&](auto& b) { poke<std::int32_t>(b, first, 7); }, "a tensor has 7 dimensions"},
      {"name length", [&](auto& b) { poke<std::int32_t>(b, first + 4, 1 << 30); },
       "a tensor name is 1073741824 bytes long"},
      {"unknown name", [&](auto& b) { b[first + 12 + 8] = 'X'; }, "the unknown tensor \"Xncoder"},
      {"shape", [&](auto& b) { poke<std::int32_t>(b, first + 12, 65); },
       "has the shape [65, 1500, 1, 1]"},
      {"type", [&](auto& b) { poke<std::int32_t>(b, first + 8, 1); }, "has the type 1, expected 0"},
      {"bad type id", [&](auto& b) { poke<std::int32_t>(b, first + 8, 1000); },
       "has the type 1000"},
      {"twice", [&](auto& b) { b.insert(second, b.substr(first, second - first)); }, "twice"},
      {"trailing byte", [](auto& b) { b += '\0'; }, "the file ends inside a tensor header"},
      {"garbage after the header",
       [&](auto& b) {
         // Keeps the two mel counts intact and puts 4,000 bytes where they announce 64,320, so the
         // data runs out inside the filters.
         b.resize(mel + 8);
         b += std::string(4000, '\xA5');
       },
       "the file ends inside the mel filters"},
  };
  for (const auto& c : cases) {
    std::string bytes = m.bytes;
    c.change(bytes);
    auto checked = voice::check_speech_model_file(write(bytes));
    ASSERT_FALSE(checked) << c.name;
    EXPECT_NE(checked.error().find(c.reason), std::string::npos)
        << c.name << ": " << checked.error();
  }
}

TEST_F(VoiceModelFile, FuzzedHeadersAndRandomFilesNeverCrash) {
  const auto& m = test_model();
  // A fixed seed yields the same files on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  // Header bytes: the hyper-parameters, the mel and vocabulary counts, the tensor headers.
  std::vector<std::size_t> header_bytes;
  for (std::size_t i = 0; i < m.header_end + 8; ++i) header_bytes.push_back(i);
  // Twenty bytes cover the three fixed fields and the eight bytes after them, where the shape
  // begins.
  for (std::size_t start : m.tensor_headers)
    for (std::size_t i = start; i < start + 20; ++i) header_bytes.push_back(i);
  std::vector<fs::path> files;
  for (int round = 0; round < 120; ++round) {
    std::string bytes = m.bytes;
    // One to four bytes are overwritten. Two may hit the same place, or a byte may get its old
    // value, so a file can also stay as it was.
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int f = 0; f < flips; ++f)
      bytes[header_bytes[rng() % header_bytes.size()]] = static_cast<char>(rng());
    files.push_back(write(bytes));
  }
  for (int round = 0; round < 30; ++round) {
    std::string bytes(rng() % 5000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    // Every second file with room for it starts with a fixed value in place of the magic, while
    // the others begin with random bytes.
    if (round % 2 == 0 && bytes.size() >= 4) poke<std::uint32_t>(bytes, 0, 0x67676d6c);
    files.push_back(write(bytes));
  }
  // All files are written before the fork and one child loads them in turn, so a crash on any of
  // them fails the test.
  in_child([&] {
    bool all = true;
    for (const auto& file : files) {
      auto result = load(file);
      // A flip may leave a consistent model (another head count); it then loads.
      if (!result && !result.error().starts_with("load the speech model: ")) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), result.error().c_str());
        all = false;
      }
    }
    return all;
  });
}

}  // namespace
}  // namespace qm
