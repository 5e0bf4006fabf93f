/*
 * Sends real requests through http::send to servers on the loopback interface and checks the reply
 * or the error that comes back. Ordinary exchanges, size limits, callbacks, timeouts and
 * certificates are tested against httplib servers, while raw socket servers play peers that break
 * the protocol or act as a refusing proxy. Errors are compared by kind and often by their full
 * wording, so a change to a user-facing message has to be made here too. The TLS overrides, the
 * proxy environment variables and the log are shared by the whole process, so the tests that use
 * them set them up before sending and put them back afterwards.
 */
#include "base/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "support/loopback_server.h"
#include "support/raw_loopback_server.h"
#include "support/temp_dir.h"
#include "support/test_tls.h"

namespace qm {
namespace {

// The alias lets the same wrapper run a plain or a TLS server.
template <class Server>
using Running = test::LoopbackServer<Server>;

TEST(HttpClient, PostsBodyAndHeadersAndReadsTheReply) {
  Running<httplib::Server> fake;
  // The handler sends back what it received, the content type in a header and the body behind
  // "got:", so one reply shows that both arrived. Status 201 shows that the real code is passed on
  // and not just a fixed 200.
  fake.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Seen-Type", req.get_header_value("content-type"));
    res.status = 201;
    res.set_content("got:" + req.body, "text/plain");
  });
  fake.start();
  http::Request request;
  request.method = "POST";
  request.url = fake.url("/echo");
  request.headers = {{"content-type", "application/json"}};
  request.body = R"({"a":1})";
  auto reply = http::send(request);
  ASSERT_TRUE(reply) << reply.error().detail;
  EXPECT_EQ(reply->status, 201);
  EXPECT_EQ(reply->body, R"(got:{"a":1})");
  // The server wrote the name as X-Seen-Type, so finding it in lower case shows that the spelling
  // on the wire does not matter to this lookup.
  EXPECT_EQ(reply->header("x-seen-type"), "application/json");
}

TEST(HttpClient, RedirectsComeBackUnfollowed) {
  Running<httplib::Server> fake;
  fake.server.Get("/from", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/to", 302);
  });
  // The target exists and would answer, so a client that followed the redirect would return 200
  // and "followed" instead of failing in some other way.
  fake.server.Get("/to", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("followed", "text/plain");
  });
  fake.start();
  auto reply = http::send({.url = fake.url("/from")});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 302);
  EXPECT_EQ(reply->header("location"), "/to");
  EXPECT_NE(reply->body, "followed");
}

TEST(HttpClient, LimitsStreamingAndStops) {
  Running<httplib::Server> fake;
  fake.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(100'000, 'x'), "application/octet-stream");
  });
  fake.start();

  http::Request capped{.url = fake.url("/big")};
  // One byte less than the body. Together with the next request, which allows exactly 100,000,
  // this fixes the limit as inclusive.
  capped.max_body_bytes = 99'999;
  auto over = http::send(capped);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().kind, http::ErrorKind::TooLarge);

  std::size_t streamed = 0;
  http::Request streaming{.url = fake.url("/big")};
  streaming.max_body_bytes = 100'000;
  // The pieces may come in any size, so only their sum is checked. Returning true asks for more.
  streaming.on_body = [&](std::string_view piece) {
    streamed += piece.size();
    return true;
  };
  auto whole = http::send(streaming);
  ASSERT_TRUE(whole);
  EXPECT_EQ(streamed, 100'000u);
  // A body handed to on_body is not collected a second time in the reply.
  EXPECT_TRUE(whole->body.empty());

  // Zero is no HTTP status, so it marks that on_headers has not run yet when the first piece
  // arrives.
  long told_status = 0;
  bool body_before_headers = false;
  http::Request watched{.url = fake.url("/big")};
  watched.on_headers = [&](long status, const auto& headers) {
    told_status = status;
    return !headers.empty();
  };
  watched.on_body = [&](std::string_view) {
    body_before_headers = told_status == 0;
    return true;
  };
  ASSERT_TRUE(http::send(watched));
  EXPECT_EQ(told_status, 200);
  EXPECT_FALSE(body_before_headers);

  http::Request refused_early{.url = fake.url("/big")};
  // Refusing at the headers must end the transfer before any body is delivered, which the failing
  // on_body below guards.
  refused_early.on_headers = [](long, const auto&) { return false; };
  refused_early.on_body = [&](std::string_view) {
    ADD_FAILURE() << "body after a refusal";
    return true;
  };
  auto refusal = http::send(refused_early);
  ASSERT_FALSE(refusal);
  EXPECT_EQ(refusal.error().kind, http::ErrorKind::Aborted);

  http::Request stopping{.url = fake.url("/big")};
  // Stopping in the middle of the body gives the same error kind as refusing at the headers, so a
  // caller handles both in one way.
  stopping.on_body = [](std::string_view) { return false; };
  auto stopped = http::send(stopping);
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().kind, http::ErrorKind::Aborted);
}

TEST(HttpClient, ConnectFailureAndTimeoutAreErrors) {
  // A port bound but never listening refuses connections, and nobody else can take it.
  const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(bound, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // The port was left at 0 for the bind, so the kernel picked a free one. Reading the address back
  // is the way to learn which.
  ASSERT_EQ(::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // The socket stays open until the request is over. Closing it earlier would free the port for
  // another process, which might answer.
  auto refused =
      http::send({.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"});
  ::close(bound);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, http::ErrorKind::Connect);
  const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  EXPECT_EQ(refused.error().cause, server + " refused the connection.");
  // The detail starts with the short cause and then adds advice, so only its beginning is compared
  // here.
  EXPECT_TRUE(refused.error().detail.starts_with(server + " refused the connection. The service"))
      << refused.error().detail;

  Running<httplib::Server> slow;
  slow.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  slow.start();
  http::Request request{.url = slow.url("/slow")};
  // The handler sleeps for 1500 ms, far beyond this 200 ms limit, so a slow machine does not let
  // the reply win. The limit also appears in the expected message.
  request.total_timeout = std::chrono::milliseconds(200);
  auto late = http::send(request);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().kind, http::ErrorKind::Timeout);
  EXPECT_EQ(late.error().cause,
            "127.0.0.1:" + std::to_string(slow.port) + " did not answer within 200 milliseconds.");
}

TEST(HttpClient, HttpsVerifiesTheCertificateAndHostName) {
  test::TestTls tls({"models.example.test"});
  Running<httplib::SSLServer> fake(tls.server_cert().c_str(), tls.server_key().c_str());
  fake.server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure", "text/plain");
  });
  fake.start();
  const std::string mapped = "https://models.example.test:" + std::to_string(fake.port) + "/file";
  const std::string map = "models.example.test:" + std::to_string(fake.port) +
                          ":127.0.0.1:" + std::to_string(fake.port);

  // Without overrides the test's own authority is unknown, so the handshake has to fail even
  // though the server works.
  http::set_test_overrides({});
  auto untrusted = http::send({.url = fake.url("/file", "https")});
  ASSERT_FALSE(untrusted);
  EXPECT_EQ(untrusted.error().kind, http::ErrorKind::Tls);
  EXPECT_TRUE(untrusted.error().detail.starts_with("the secure connection to 127.0.0.1:"))
      << untrusted.error().detail;

  http::set_test_overrides({tls.ca_cert().string(), {map}});
  auto trusted = http::send({.url = mapped});
  ASSERT_TRUE(trusted) << trusted.error().detail;
  EXPECT_EQ(trusted->body, "secure");

  // The same trusted server under a name its certificate does not carry.
  const std::string other_map =
      "other.example.test:" + std::to_string(fake.port) + ":127.0.0.1:" + std::to_string(fake.port);
  // The authority and the server stay the same and only the name changes, so a failure here comes
  // from the host name check and not from a missing authority.
  http::set_test_overrides({tls.ca_cert().string(), {other_map}});
  auto wrong_name =
      http::send({.url = "https://other.example.test:" + std::to_string(fake.port) + "/file"});
  ASSERT_FALSE(wrong_name);
  EXPECT_EQ(wrong_name.error().kind, http::ErrorKind::Tls);
  http::set_test_overrides({});
}

// The log's last line.
std::string last_log_line(const std::filesystem::path& folder) {
  // If the file cannot be opened the loop reads nothing and the result is empty, which the later
  // search for " failed: " reports as a failure.
  std::ifstream log(folder / "app.log");
  std::string line, last;
  while (std::getline(log, line)) last = line;
  return last;
}

// Each failure reads as its cause in plain words; libcurl's own words go to the log only.
TEST(HttpClient, TransportFailuresAgainstLoopbackPeersNameTheirCause) {
  using Raw = test::RawLoopbackServer;
  using namespace std::chrono_literals;
  // The greeting of an SSH server stands for a peer that talks first and does not speak HTTP. It
  // serves both as a wrong web address and as a broken SOCKS proxy.
  const std::string banner = "SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n";
  Raw ssh(Raw::Mode::Greet, banner);
  Raw needs_login(Raw::Mode::Answer,
                  "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                  "realm=\"office\"\r\nContent-Length: 0\r\n\r\n");
  Raw forbids(Raw::Mode::Answer, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
  Raw silent(Raw::Mode::Silent);
  const std::string closed = "127.0.0.1:" + std::to_string(test::unused_loopback_port());
  const auto at = [](const Raw& peer) { return "127.0.0.1:" + std::to_string(peer.port()); };
  // This name is never looked up locally: each case that uses it goes through a proxy, and the
  // proxy is given the name. The socks5h scheme asks for the same with SOCKS.
  const std::string service = "https://service.example.test/v1/answer";

  struct Case {
    std::string name;
    std::string url;
    std::string proxy;  // https_proxy, or none
    http::ErrorKind kind;
    std::string detail;
  };
  // The direct cases blame the address in the URL, while the proxy cases must blame the proxy and
  // point to the computer's proxy setting. The expected texts hold the server's address but not
  // the user name or password from the proxy URL.
  const std::vector<Case> cases = {
      {"not HTTP", ssh.url("http"), "", http::ErrorKind::NotHttp,
       at(ssh) + " did not answer as a web service does. Check that the address points to the "
                 "right service."},
      {"proxy refusing", service, "http://" + closed, http::ErrorKind::Connect,
       "the proxy server " + closed +
           " refused the connection. Check this computer's proxy setting, then try again."},
      {"proxy 407", service, "http://office:s3cret@" + at(needs_login), http::ErrorKind::Connect,
       "the proxy server " + at(needs_login) +
           " asked for a user name and password. Check the user name and password in this "
           "computer's proxy setting, then try again."},
      {"proxy 403", service, "http://" + at(forbids), http::ErrorKind::Connect,
       "the proxy server " + at(forbids) +
           " refused to pass the connection on to service.example.test. Check this computer's "
           "proxy setting, then try again."},
      {"SOCKS proxy answering garbage", service, "socks5h://" + at(ssh), http::ErrorKind::Connect,
       "the proxy server " + at(ssh) +
           " did not answer as a proxy server does. Check this computer's proxy setting, then try "
           "again."},
      {"stalled handshake", silent.url("https"), "", http::ErrorKind::Timeout,
       at(silent) +
           " took the connection but did not set up a secure connection within 500 milliseconds. "
           "The service may be busy, or the address may point to a service without https; check "
           "the address, then try again."},
  };

  test::TempDir logs;
  init_logging_in(logs.path());
  // Proxy settings of the machine running the tests would redirect the requests or bypass the
  // proxy under test, so the variants in both spellings are cleared for the whole test.
  test::ScopedEnv https_upper("HTTPS_PROXY", nullptr);
  test::ScopedEnv http_proxy("http_proxy", nullptr);
  test::ScopedEnv all_proxy("all_proxy", nullptr);
  test::ScopedEnv all_upper("ALL_PROXY", nullptr);
  test::ScopedEnv no_proxy("no_proxy", nullptr);
  test::ScopedEnv no_upper("NO_PROXY", nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case and restored at the end of the round, so one case's proxy does not
    // reach the next. Cases without a proxy have the variable unset.
    test::ScopedEnv https_proxy("https_proxy", c.proxy.empty() ? nullptr : c.proxy.c_str());
    http::Request request{.url = c.url};
    // The connect limit also covers the TLS handshake. The silent peer accepts the connection and
    // then says nothing, so this limit ends the wait, and its value appears in the expected text.
    request.connect_timeout = 500ms;
    auto failed = http::send(request);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, c.kind);
    EXPECT_EQ(failed.error().detail, c.detail);

    // "HTTP request to {server} failed: {libcurl's code text} ({libcurl's detail})"
    const std::string line = last_log_line(logs.path());
    const auto words = line.find(" failed: ");
    const auto open = line.find(" (", words);
    ASSERT_NE(words, std::string::npos) << line;
    ASSERT_NE(open, std::string::npos) << line;
    // The marker " failed: " is 9 characters long. For "HTTP request to h failed: Bad (why)" words
    // is 17 and open is 29, so this takes 3 characters from 26, "Bad". The next line skips " ("
    // and leaves off the closing bracket, which gives "why".
    const std::string code_text = line.substr(words + 9, open - words - 9);
    const std::string library_detail = line.substr(open + 2, line.size() - open - 3);
    EXPECT_FALSE(library_detail.empty()) << line;
    // The library's wording has to be in the log but must not leak into the message for the user,
    // so both parts are searched for in the detail.
    EXPECT_EQ(failed.error().detail.find(code_text), std::string::npos) << line;
    EXPECT_EQ(failed.error().detail.find(library_detail), std::string::npos) << line;
    // The password in the proxy URL must stay out of the log as well.
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  }
  // Logging ends before the temporary folder that holds the log goes away.
  stop_logging_for_tests();
}

}  // namespace
}  // namespace qm
