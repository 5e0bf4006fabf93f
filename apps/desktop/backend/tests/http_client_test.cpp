#include "base/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/loopback_server.h"
#include "support/test_tls.h"

namespace qm {
namespace {

template <class Server>
using Running = test::LoopbackServer<Server>;

TEST(HttpClient, PostsBodyAndHeadersAndReadsTheReply) {
  Running<httplib::Server> fake;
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
  EXPECT_EQ(reply->header("x-seen-type"), "application/json");
}

TEST(HttpClient, RedirectsComeBackUnfollowed) {
  Running<httplib::Server> fake;
  fake.server.Get("/from", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/to", 302);
  });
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
  capped.max_body_bytes = 99'999;
  auto over = http::send(capped);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().kind, http::ErrorKind::TooLarge);

  std::size_t streamed = 0;
  http::Request streaming{.url = fake.url("/big")};
  streaming.max_body_bytes = 100'000;
  streaming.on_body = [&](std::string_view piece) {
    streamed += piece.size();
    return true;
  };
  auto whole = http::send(streaming);
  ASSERT_TRUE(whole);
  EXPECT_EQ(streamed, 100'000u);
  EXPECT_TRUE(whole->body.empty());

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
  refused_early.on_headers = [](long, const auto&) { return false; };
  refused_early.on_body = [&](std::string_view) {
    ADD_FAILURE() << "body after a refusal";
    return true;
  };
  auto refusal = http::send(refused_early);
  ASSERT_FALSE(refusal);
  EXPECT_EQ(refusal.error().kind, http::ErrorKind::Aborted);

  http::Request stopping{.url = fake.url("/big")};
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
  ASSERT_EQ(::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length), 0);
  auto refused =
      http::send({.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"});
  ::close(bound);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, http::ErrorKind::Connect);
  const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  EXPECT_EQ(refused.error().cause, server + " refused the connection.");
  EXPECT_TRUE(refused.error().detail.starts_with(server + " refused the connection. The service"))
      << refused.error().detail;

  Running<httplib::Server> slow;
  slow.server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  slow.start();
  http::Request request{.url = slow.url("/slow")};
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
  http::set_test_overrides({tls.ca_cert().string(), {other_map}});
  auto wrong_name =
      http::send({.url = "https://other.example.test:" + std::to_string(fake.port) + "/file"});
  ASSERT_FALSE(wrong_name);
  EXPECT_EQ(wrong_name.error().kind, http::ErrorKind::Tls);
  http::set_test_overrides({});
}

}  // namespace
}  // namespace qm
