// The speech model download (190 MB from a loopback HTTPS host) against `curl -o` plus
// `sha256sum` of the same body, and the memory the download costs (it streams to disk).
#include <httplib.h>
#include <openssl/evp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "base/http_client.h"
#include "platform/app_context.h"
#include "platform/fake/fake_processor_features.h"
#include "voice/model_download.h"
#include "voice/speech_model_pin.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Depends on the offset alone, so the server and the hash agree on the body without either holding
// it whole. The cast keeps the low eight bits: offset 1 gives 2654435761 >> 13 = 324027, which is
// 0xbb. The second term changes once per MiB.
char body_byte(std::uint64_t at) {
  return static_cast<char>(((at * 2654435761ull) >> 13) ^ (at >> 20));
}

// Hashes the generated body in pieces of 1 MiB, so the full size is never in memory, and returns
// lowercase hex.
std::string body_sha256(std::uint64_t size) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
  std::string piece(1 << 20, '\0');
  for (std::uint64_t at = 0; at < size; at += piece.size()) {
    // Cuts the last piece short when the size is not a multiple of 1 MiB.
    const std::size_t count = std::min<std::uint64_t>(piece.size(), size - at);
    for (std::size_t i = 0; i < count; ++i) piece[i] = body_byte(at + i);
    EVP_DigestUpdate(context, piece.data(), count);
  }
  unsigned char digest[32];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context, digest, &length);
  EVP_MD_CTX_free(context);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // Two hex digits and the NUL that snprintf adds.
    char two[3];
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// The highest resident size so far, which Linux gives in KiB. It never goes down, so only growth
// between two calls says anything about the work between them.
long max_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path base = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("/tmp"));
  fs::create_directories(base);
  std::string pattern = (base / "qm-voice-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path work = pattern;
  const std::string w = work.string();

  // A test CA and a certificate for the model host.
  if (!run("cd '" + w + "' && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
           " -days 1 -subj /CN=bench-ca -keyout ca.key -out ca.pem 2>/dev/null &&"
           " openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=huggingface.co"
           " -keyout server.key -out server.csr 2>/dev/null &&"
           " printf 'subjectAltName=DNS:huggingface.co\\n' > ext.cnf &&"
           " openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1"
           " -extfile ext.cnf -out server.pem 2>/dev/null"))
    return 1;

  // The body has the size of the real model, though its bytes are generated.
  const std::uint64_t size = qm::voice::SPEECH_MODEL_SIZE;
  httplib::SSLServer server((w + "/server.pem").c_str(), (w + "/server.key").c_str());
  server.Get(".*", [size](const httplib::Request&, httplib::Response& res) {
    // The library calls the provider again with a higher offset until the whole size is sent. Each
    // call makes at most 64 KiB, which keeps the server's own share of this process's memory
    // small.
    res.set_content_provider(size, "application/octet-stream",
                             [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               std::string piece(std::min<std::size_t>(length, 64 * 1024), '\0');
                               for (std::size_t i = 0; i < piece.size(); ++i)
                                 piece[i] = body_byte(offset + i);
                               return sink.write(piece.data(), piece.size());
                             });
  });
  // Binding comes first, so the port chosen by the system is known before the thread starts to
  // serve. The loop below holds the download back until the server is running.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // In the form of curl's --connect-to: connections for port 443 of the host go to the loopback
  // port, while the URL and the name checked in the certificate stay the same. Both downloads use
  // this string.
  const std::string map = "huggingface.co:443:127.0.0.1:" + std::to_string(port);
  // Read before the pin is replaced below, because the replacement reuses this URL.
  const std::string url = qm::voice::speech_model_pin().url;

  qm::http::set_test_overrides({w + "/ca.pem", {map}});
  // The expected hash has to be that of the generated body. It is worked out here, before the
  // clock starts.
  qm::voice::set_speech_model_pin_for_tests({url, body_sha256(size), ".hf.co", size});
  // Points the user's data folder into the work folder, and does so before the download starts.
  setenv("XDG_DATA_HOME", (w + "/data").c_str(), 1);
  qm::AppContext app;
  app.services.processor_features = std::make_shared<qm::platform::FakeProcessorFeatures>();
  int events = 0;
  app.emit = [&events](std::string_view, const nlohmann::json&) { ++events; };

  // Ours first (its peak memory is this process's), then the baseline in child processes.
  const long rss_before = max_rss_kib();
  auto start = Clock::now();
  auto state = qm::voice::download_speech_model(app);
  const double ours = seconds_since(start);
  // A difference of two peaks: it stays 0 if the download never rises above what the process had
  // already reached. The server thread runs in this process, so its buffers count as well.
  const long rss_growth = max_rss_kib() - rss_before;
  // Fails both on an error and on an answer that does not report the model as installed.
  if (!state || !state->installed) {
    std::fprintf(stderr, "download failed: %s\n", state ? "not installed" : state.error().c_str());
    return 1;
  }
  start = Clock::now();
  // The empty proxy and the missing capath keep the machine's own proxy settings and certificate
  // folder out of the run. Hashing starts after curl ends, so the baseline is the sum of both
  // steps.
  if (!run("curl -s --proxy '' --cacert '" + w + "/ca.pem' --capath /nonexistent --connect-to '" +
           map + "' -o '" + w + "/curl.bin' '" + url + "' && sha256sum '" + w +
           "/curl.bin' >/dev/null"))
    return 1;
  const double baseline = seconds_since(start);

  // listen_after_bind returns only once the server is stopped, so a join before this would wait
  // forever.
  server.stop();
  thread.join();
  fs::remove_all(work);
  std::printf("voice-model-download: %.2fx curl -o + sha256sum (%.2f s vs %.2f s, goal <= 1.2x), "
              "%d progress events, peak RSS growth %.1f MiB (goal < 16 MiB)\n",
              ours / baseline, ours, baseline, events, rss_growth / 1024.0);
  return 0;
}
