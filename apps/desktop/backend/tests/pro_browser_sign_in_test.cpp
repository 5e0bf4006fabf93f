#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "ai/pro/apple_sign_in.h"
#include "ai/pro/credential_entries.h"
#include "ai/pro/pro_commands.h"
#include "ai/pro/pro_config.h"
#include "ai/pro/sign_in_callback.h"
#include "base/http_client.h"
#include "platform/fake/memory_credential_store.h"
#include "platform/linux/tcp_loopback_listener.h"
#include "support/app_fixture.h"
#include "support/browser_opener.h"
#include "support/fake_auth_service.h"
#include "util/unique_fd.h"

namespace qm::pro {
namespace {

using nlohmann::json;
using test::BrowserOpener;
using test::FakeAuthService;
using namespace std::chrono_literals;

constexpr const char* kNoAccount = "That email and password do not match an account.";

std::string page_of(std::string_view message) {
  const auto page = callback_page(message);
  return page.substr(page.find("\r\n\r\n") + 4);
}

// What the authorize address tells the browser: the callback port and the state.
struct Authorize {
  int port = 0;
  std::string state;
};

Authorize read_authorize(const std::string& url) {
  const std::string marker = "redirect_to=http%3A%2F%2F127.0.0.1%3A";
  const auto at = url.find(marker) + marker.size();
  return {std::stoi(url.substr(at, url.find("%2F", at) - at)), url.substr(url.find("&state=") + 7)};
}

std::expected<http::Reply, http::Error> visit(int port, const std::string& target) {
  http::Request request;
  request.url = "http://127.0.0.1:" + std::to_string(port) + target;
  request.total_timeout = 20s;
  return http::send(request);
}

UniqueFd connect_to(int port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
  return fd;
}

// Sends a request with long headers that the listener never reads, then reads the answer
// to its end as a browser does: a connection closed on unread bytes ends in a reset.
Result<std::string> answer_to_padded_request(int port, const std::string& target) {
  auto fd = connect_to(port);
  const std::string request = "GET " + target +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(20'000, 'p') +
                              "\r\n\r\n";
  if (::send(fd.get(), request.data(), request.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(request.size()))
    return fail("send failed");
  std::string answer;
  char buffer[4096];
  for (;;) {
    const auto got = ::recv(fd.get(), buffer, sizeof buffer, 0);
    if (got < 0) return fail(std::string("read failed: ") + std::strerror(errno));
    if (got == 0) return answer;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
}

class ProBrowserSignInFlow : public ::testing::Test {
 protected:
  ProBrowserSignInFlow() {
    app.app.services.credentials = store;
    app.app.services.opener = browser;
    app.app.services.loopback_listeners = listeners;
    add_ai_pro_commands(table);
  }
  std::future<Result<json>> start() {
    const auto opened = browser->opened().size();
    auto answer = std::async(std::launch::async,
                             [this] { return app.call(table, "ai_pro_sign_in_with_apple"); });
    while (browser->opened().size() == opened) std::this_thread::sleep_for(5ms);
    return answer;
  }
  Result<json> cancel() { return app.call(table, "ai_pro_cancel_sign_in"); }
  Authorize last_authorize() { return read_authorize(browser->opened().back()); }

  FakeAuthService auth;
  std::shared_ptr<platform::MemoryCredentialStore> store =
      std::make_shared<platform::MemoryCredentialStore>();
  std::shared_ptr<BrowserOpener> browser = std::make_shared<BrowserOpener>();
  std::shared_ptr<platform::TcpLoopbackListeners> listeners =
      std::make_shared<platform::TcpLoopbackListeners>();
  test::AppFixture app;
  CommandTable table;
};

TEST_F(ProBrowserSignInFlow, AppleSignInEnrolsWithAndWithoutStateOnTheCallback) {
  for (bool echo : {false, true}) {
    auth.echo_state(echo);
    auto summary = start().get();
    ASSERT_TRUE(summary) << summary.error();
    const auto seen = browser->next_visit();
    EXPECT_EQ(seen.callback_url.find("state=") != std::string::npos, echo);
    EXPECT_EQ(seen.page, page_of(kPageSignedIn)) << seen.error;
    EXPECT_EQ((*summary)["email"], FakeAuthService::kAppleEmail);
    EXPECT_EQ((*summary)["signedIn"], true);
    EXPECT_EQ(summary->dump().find(test::FakeAccountService::kAccessToken), std::string::npos);
    const auto exchange = json::parse(auth.calls_to("token?grant_type=pkce").back().body);
    EXPECT_EQ(exchange["auth_code"], seen.callback_url.substr(seen.callback_url.find("code=") + 5,
                                                              echo ? 11 : std::string::npos));
    EXPECT_EQ(exchange["code_verifier"].get<std::string>().size(), 43u);
  }
  EXPECT_EQ(auth.account.requests_to("desktop-enroll").size(), 2u);
}

TEST_F(ProBrowserSignInFlow, ACallbackThatFailsOrBringsAForeignCode) {
  const std::pair<std::string, std::string> cases[] = {
      // A code without state is taken; only the exchange, with this sign-in's verifier,
      // can tell that the service never issued it.
      {"?code=pkce-code-999",
       "That browser sign-in was already used or has ended. Choose Continue with Apple to start "
       "a new one."},
      {"?error=access_denied&error_description=cancelled", kNoAccount},
  };
  for (const auto& [query, text] : cases) {
    browser->rewrite_callback = [query](const std::string& url) {
      return url.substr(0, url.find('?')) + query;
    };
    auto answer = start().get();
    ASSERT_FALSE(answer) << query;
    EXPECT_EQ(answer.error(), text);
    EXPECT_EQ(browser->next_visit().page,
              page_of(text == kNoAccount ? kPageNotCompleted : kPageSignedIn));
  }
  EXPECT_FALSE(store->entry(kProCredentialService, kCredentialEntry));
}

TEST_F(ProBrowserSignInFlow, OtherRequestsKeepItWaitingUntilCancelled) {
  EXPECT_EQ(*cancel(), nullptr);  // nothing waiting
  browser->finish = false;
  auto answer = start();
  const auto authorize = last_authorize();
  const std::string other_state(authorize.state.size(), 'A');
  const std::string targets[] = {"/favicon.ico", "/callback",
                                 "/callback?code=abc&state=" + other_state};
  for (const auto& target : targets) {
    auto answer_text = answer_to_padded_request(authorize.port, target);
    ASSERT_TRUE(answer_text) << target << ": " << answer_text.error();
    EXPECT_EQ(*answer_text, callback_page(kPageCloseWindow)) << target;
  }
  EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);

  const auto cancelled_at = std::chrono::steady_clock::now();
  EXPECT_EQ(*cancel(), nullptr);
  ASSERT_EQ(answer.wait_for(2s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 1s);
  EXPECT_EQ(answer.get().error(), "Sign-in cancelled.");
  EXPECT_FALSE(visit(authorize.port, "/callback?code=late"));  // the listener is closed
}

TEST_F(ProBrowserSignInFlow, ASecondSignInCancelsTheFirst) {
  browser->finish = false;
  auto first = start();
  auto second = start();
  EXPECT_EQ(first.get().error(), "Sign-in cancelled.");

  // The second finishes in the browser as usual.
  http::Request authorize;
  authorize.url = browser->opened().back();
  auto redirect = http::send(authorize);
  ASSERT_TRUE(redirect);
  auto page = http::send(http::Request{.url = *redirect->header("location")});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->body, page_of(kPageSignedIn));
  EXPECT_TRUE(second.get());
}

TEST_F(ProBrowserSignInFlow, ASilentConnectionHoldsTheRealCallbackOnlyForTheReadLimit) {
  browser->finish = false;
  CallbackWaitLimits limits;
  limits.read = 400ms;
  auto answer = std::async(std::launch::async, [&] {
    return sign_in_with_apple({*store, *listeners, *browser}, limits);
  });
  while (browser->opened().empty()) std::this_thread::sleep_for(5ms);
  const auto authorize = last_authorize();

  auto silent = connect_to(authorize.port);
  ASSERT_TRUE(silent);

  http::Request go;
  go.url = browser->opened().back();
  auto redirect = http::send(go);
  ASSERT_TRUE(redirect);
  auto page =
      visit(authorize.port,
            redirect->header("location")->substr(redirect->header("location")->find("/callback")));
  ASSERT_TRUE(page) << page.error().detail;
  EXPECT_EQ(page->body, page_of(kPageSignedIn));
  EXPECT_TRUE(answer.get());

  std::string silent_page(4096, '\0');
  const auto got = ::recv(silent.get(), silent_page.data(), silent_page.size(), MSG_WAITALL);
  silent_page.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  EXPECT_TRUE(silent_page.ends_with(page_of(kPageCloseWindow))) << silent_page;
}

TEST_F(ProBrowserSignInFlow, FailuresBeforeTheWait) {
  auto opener = std::make_shared<platform::RecordingOpener>();
  opener->set_failure("no default browser");
  app.app.services.opener = opener;
  EXPECT_EQ(app.call(table, "ai_pro_sign_in_with_apple").error(),
            "open the system browser: no default browser");
  set_pro_config_document_for_tests(R"({"gatewayBaseUrl":"","functionsBaseUrl":"",
      "supabaseUrl":"","supabaseAnonKey":"","providerId":""})");
  EXPECT_EQ(app.call(table, "ai_pro_sign_in_with_apple").error(), "PRO_NOT_CONFIGURED");
}

}  // namespace
}  // namespace qm::pro
