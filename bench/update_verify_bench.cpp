// Checking a 100 MB release file against its minisign signature, against `minisign -V` on the
// same file and key (both the prehashed form minisign writes by default).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <openssl/evp.h>

#include "updater/minisign.h"
#include "updater/signed_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Takes the whole file as raw bytes. A file that can't be opened gives an empty string, not an
// error.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The buffer has one byte more than the text because EVP_EncodeBlock also writes a terminating
// NUL. Its return value leaves that NUL out, so the resize drops it: 74 bytes get a buffer of 4 *
// 25 + 1 = 101 and end as 100 characters.
std::string base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  out.resize(static_cast<std::size_t>(EVP_EncodeBlock(
      reinterpret_cast<unsigned char*>(out.data()),
      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()))));
  return out;
}

// True only when the command exits with 0. Standard input is empty, so a command that reads it
// gets end of file instead of waiting.
bool run(const std::string& command) {
  return std::system((command + " </dev/null >/dev/null 2>&1").c_str()) == 0;
}

// Seconds the step took, or -1 when it returned false. A steady clock never gives a negative
// duration, so callers can test the sign.
double timed(const std::function<bool()>& step) {
  const auto start = Clock::now();
  if (!step()) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("/tmp"));
  fs::create_directories(base);
  std::string pattern = (base / "qm-bench-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so the path may be copied from it only
  // after this call.
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  const fs::path file = work / "release";
  {
    // The fixed seed gives the same file content on every run.
    std::mt19937_64 gen(7);
    std::string chunk(1 << 20, '\0');
    std::ofstream out(file, std::ios::binary);
    // The generator runs on from chunk to chunk, so the 100 chunks of 1 MiB differ from one
    // another.
    for (int i = 0; i < 100; ++i) {
      for (std::size_t j = 0; j + 8 <= chunk.size(); j += 8) {
        const auto value = gen();
        std::memcpy(chunk.data() + j, &value, 8);
      }
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
  }
  const std::string dir = std::string("'").append(work.string()).append("'");
  // The key pair has to exist before the signing command uses it. -W makes a key without a
  // password, so neither command needs one typed.
  if (!run("minisign -G -W -p " + dir + "/key.pub -s " + dir + "/key.sec") ||
      !run("minisign -S -s " + dir + "/key.sec -m " + dir + "/release -t version:1.2.3")) {
    std::fprintf(stderr, "minisign is needed (scripts/install-deps)\n");
    fs::remove_all(work);
    return 1;
  }
  // Encodes the complete text of the key and signature files, comment lines included, once and
  // outside the timing.
  const auto pubkey = base64(read(work / "key.pub"));
  const auto signature = base64(read(work / "release.minisig"));

  // Parsing and opening the file are timed too, as minisign also loads its key and signature on
  // each run.
  const std::function<bool()> check = [&] {
    auto key = qm::updater::parse_public_key(pubkey);
    auto parsed = qm::updater::parse_signature(signature);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (!key || !parsed || fd < 0) return false;
    const bool good = qm::updater::verify_file(*key, *parsed, fd).has_value();
    ::close(fd);
    return good;
  };
  const std::function<bool()> tool_check = [&] {
    return run("minisign -V -q -p " + dir + "/key.pub -m " + dir + "/release");
  };
  // Taken in turns, so a busy machine weighs on both alike; the best of each counts.
  double ours = 1e9;
  double tool = 1e9;
  for (int i = 0; i < 7 && ours >= 0 && tool >= 0; ++i) {
    const double a = timed(check);
    const double b = timed(tool_check);
    // A failure replaces the best time with -1, which min could not undo later because the loop
    // condition then stops the rounds.
    ours = a < 0 ? a : std::min(ours, a);
    tool = b < 0 ? b : std::min(tool, b);
  }
  fs::remove_all(work);
  if (ours < 0 || tool < 0) {
    std::fprintf(stderr, "verification failed\n");
    return 1;
  }
  std::printf(
      "update signature check of 100 MB: %.3f s, minisign -V: %.3f s, ratio %.2fx (goal <= "
      "1.2x)\n",
      ours, tool, ours / tool);
  return 0;
}
