/*
 * Runs an HTTPS server on a loopback port and points the process's HTTP client at it under the
 * real host names. A request is first matched against the redirects, then against the two body
 * paths; anything else gets 404. The body goes out in pieces from a content provider, which passes
 * the gate and the pause before each piece. Tests change the public settings, while the gate
 * synchronises the server's threads with the test.
 */
#include "support/fake_model_host.h"

#include <algorithm>
#include <cstring>

#include "base/http_client.h"
#include "support/model_body.h"
#include "support/zip_check.h"

namespace qm::test {

void ModelGate::wait_at(std::uint64_t offset) {
  std::unique_lock lock(mutex);
  // The check uses where a piece starts, so a piece may run past `after`. With `after` 100000 and
  // pieces of 65536 bytes, those at 0 and 65536 pass and the one at 131072 waits.
  if (offset < after) return;
  reached = true;
  cv.wait(lock, [this] { return open; });
}

void ModelGate::release() {
  std::lock_guard lock(mutex);
  open = true;
  cv.notify_all();
}

void ModelGate::hold_at(std::uint64_t offset) {
  std::lock_guard lock(mutex);
  after = offset;
  // release() leaves the gate open for good, so it must be closed here, and `reached` cleared, for
  // the next wait to count.
  open = false;
  reached = false;
}

FakeModelHost::FakeModelHost()
    : tls_({"huggingface.co", "cdn-lfs.hf.co", "cdn2.hf.co", "cdn3.hf.co"}),
      server_(tls_.server_cert().c_str(), tls_.server_key().c_str()) {
  server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    ++requests;
    if (auto it = redirects.find(req.path); it != redirects.end()) {
      res.set_redirect(it->second, 302);
      return;
    }
    if (req.path == kPath || req.path == "/final") {
      if (status != 200) {
        res.status = status;
        // An error carries a large body too, so a client meets 100000 bytes that are not the
        // model.
        res.set_content(std::string(100'000, 'e'), "text/plain");
        return;
      }
      serve_body(res);
      return;
    }
    res.status = 404;
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // A stop before the loop runs would be lost.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Each entry maps port 443 of a host name to the loopback port, so URLs keep their real names
  // and the certificate still matches them.
  const std::string to = ":443:127.0.0.1:" + std::to_string(port_);
  http::set_test_overrides(
      {tls_.ca_cert().string(),
       {"huggingface.co" + to, "cdn-lfs.hf.co" + to, "cdn2.hf.co" + to, "cdn3.hf.co" + to}});
}

FakeModelHost::~FakeModelHost() {
  // A handler may be waiting at the gate; without this release its thread would not finish and the
  // join below would hang.
  gate.release();
  server_.stop();
  thread_.join();
  http::set_test_overrides({});
}

void FakeModelHost::serve(std::string bytes) {
  // The size is taken before the move empties `bytes`.
  body_size = bytes.size();
  body_ = std::move(bytes);
}

std::string FakeModelHost::sha256() const {
  return body_ ? sha256_hex(*body_) : model_body_sha256(body_size);
}

void FakeModelHost::fill(std::uint64_t offset, char* out, std::size_t count) const {
  // `wrong_bytes` wins over both body sources, while sha256() goes on describing the right ones.
  if (wrong_bytes) {
    std::fill_n(out, count, '\x07');
  } else if (body_) {
    std::memcpy(out, body_->data() + offset, count);
  } else {
    fill_model_body(offset, out, count);
  }
}

void FakeModelHost::serve_body(httplib::Response& res) {
  res.set_content_provider(body_size, "application/octet-stream",
                           [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             gate.wait_at(offset);
                             if (pace.count() > 0) std::this_thread::sleep_for(pace);
                             // `length` is what remains of the body, so the last piece may be
                             // shorter than `piece_size`.
                             std::string piece(std::min<std::size_t>(length, piece_size), '\0');
                             fill(offset, piece.data(), piece.size());
                             return sink.write(piece.data(), piece.size());
                           });
}

}  // namespace qm::test
