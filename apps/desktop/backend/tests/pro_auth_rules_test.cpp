#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "ai/pro/auth_input.h"
#include "ai/pro/auth_request.h"
#include "ai/pro/browser_sign_in.h"
#include "ai/pro/sign_in_callback.h"
#include "platform/linux/tcp_loopback_listener.h"

namespace qm::pro {
namespace {

constexpr const char* kBadEmail = "Enter a valid email address.";
constexpr const char* kBadCodeInput = "Enter the code from the email.";

TEST(ProAuthInput, EmailRule) {
  const std::string local(320 - 12, 'a');
  struct Case {
    std::string typed;
    std::string checked;  // empty: refused
  } cases[] = {
      {"  Me@Example.com\t", "Me@Example.com"},
      {"a@b@c.io", "a@b@c.io"},
      {local + "@example.com", local + "@example.com"},
      {local + "a@example.com", ""},
      {"@example.com", ""},
      {"example.com", ""},
      {"me@e.c", ""},
      {"me@exam", ""},
      {"m e@example.com", ""},
      {"me@exa\tmple.com", ""},
      {"me@exa\u3000mple.com", ""},
  };
  for (const auto& c : cases) {
    auto checked = check_email(c.typed);
    if (c.checked.empty()) {
      ASSERT_FALSE(checked) << c.typed;
      EXPECT_EQ(checked.error(), kBadEmail);
    } else {
      EXPECT_EQ(checked.value_or(""), c.checked) << c.typed;
    }
  }
}

TEST(ProAuthInput, PasswordIsCheckedAfterTheAddressAndKeptAsTyped) {
  EXPECT_EQ(check_password("bad", "").error(), kBadEmail);
  EXPECT_EQ(check_password("me@example.com", "").error(), "Enter your password.");
  auto login = check_password(" me@example.com ", "   ");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->email, "me@example.com");
  EXPECT_EQ(login->password, "   ");
}

TEST(ProAuthInput, CodeRule) {
  const std::pair<std::string, std::string> cases[] = {
      {"123-456", "123456"},
      {" 123 456 ", "123456"},
      {"1234567890", "1234567890"},
      {"12345", ""},
      {"12345678901", ""},
      {"12a456", ""},
      {"١٢٣٤٥٦", ""},
      {"", ""},
  };
  for (const auto& [typed, code] : cases) {
    auto normalized = normalize_email_code(typed);
    if (code.empty()) {
      ASSERT_FALSE(normalized) << typed;
      EXPECT_EQ(normalized.error(), kBadCodeInput);
    } else {
      EXPECT_EQ(normalized.value_or(""), code) << typed;
    }
  }
}

ServiceReply reply(std::uint16_t status, std::string body) {
  return {status, std::nullopt, std::move(body)};
}

TEST(ProAuthErrors, MapAuthError) {
  const std::pair<std::string, std::string> cases[] = {
      {"not json", std::string(kNoMatch)},
      {"[]", std::string(kNoMatch)},
      {"{}", std::string(kNoMatch)},
      {R"({"msg":"User ALREADY Registered"})",
       "That email already has an account. Sign in instead."},
      {R"({"message":"A user with this email address has already been registered"})",
       "That email already has an account. Sign in instead."},
      {R"({"msg":"Email not confirmed"})", std::string(kConfirmEmail)},
      {R"({"msg":"Token has expired or is invalid"})", std::string(kBadCode)},
      {R"({"error_code":"otp_expired"})", std::string(kBadCode)},
      {R"({"error_code":"otp_disabled","msg":" "})", std::string(kBadCode)},
      {R"({"error_code":"OTP_EXPIRED"})", std::string(kNoMatch)},
      {R"({"error_description":"Invalid login credentials","msg":"other"})", std::string(kNoMatch)},
      {R"({"error_description":" ","msg":7,"message":"  Password is Weak  "})",
       "PRO_AUTH: Password is Weak"},
  };
  for (const auto& [body, text] : cases) EXPECT_EQ(map_auth_error(reply(400, body)), text) << body;
}

TEST(ProAuthErrors, EmailSendingAndDuplicates) {
  EXPECT_EQ(email_send_error(reply(429, R"({"error_code":"over_email_send_rate_limit"})")),
            "The account service has sent too many emails for now. Try again in an hour, or "
            "sign in with Apple.");
  EXPECT_EQ(email_send_error(reply(400, R"({"msg":"Email rate limit exceeded"})")),
            email_send_error(reply(429, R"({"error_code":"over_email_send_rate_limit"})")));
  const std::string cannot =
      "The account service could not send an email to that address. Try again later, or sign "
      "in with Apple.";
  EXPECT_EQ(email_send_error(reply(200, R"({"msg":"Error sending confirmation email"})")), cannot);
  EXPECT_EQ(email_send_error(reply(400, R"({"error_code":"email_address_not_authorized"})")),
            cannot);
  EXPECT_EQ(email_send_error(reply(500, R"({"error_description":"error sending email"})")),
            std::nullopt);
  EXPECT_TRUE(is_duplicate_account_error(
      reply(500, R"({"msg":"Multiple accounts with the same email address"})")));
  EXPECT_FALSE(is_duplicate_account_error(reply(500, "multiple accounts with the same email")));
}

// The service's own words for these codes tell a person nothing they can act on.
TEST(ProAuthErrors, StaleSignInsAndExpiredTokensGetSentencesThatSayWhatToDo) {
  const std::string used =
      "That browser sign-in was already used or has ended. Choose Continue with Apple to start "
      "a new one.";
  const std::tuple<std::uint16_t, std::string, std::string> cases[] = {
      {404,
       R"({"code":404,"error_code":"flow_state_not_found","msg":"invalid flow state, no valid flow state found"})",
       used},
      {400, R"({"error_code":"flow_state_not_found"})", used},
      {400, R"({"code":400,"error_code":"flow_state_expired","msg":"flow state has expired"})",
       "That browser sign-in took too long and has expired. Choose Continue with Apple again and "
       "finish it in the browser within a few minutes."},
      {403,
       R"({"code":403,"error_code":"bad_code_verifier","msg":"code challenge does not match previously saved code verifier"})",
       "That browser sign-in belongs to an earlier attempt. Choose Continue with Apple again and "
       "finish it in the browser tab it opens."},
      {401,
       R"({"code":401,"error_code":"bad_jwt","msg":"invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"})",
       "Your sign-in expired before it could finish. Ask for a new code, or sign in again."},
      // Codes are compared exactly; an unknown one keeps the service's message.
      {400, R"({"error_code":"BAD_JWT","msg":"invalid JWT"})", "PRO_AUTH: invalid JWT"},
      {400, R"({"error_code":"weak_password","msg":"Password is weak"})",
       "PRO_AUTH: Password is weak"},
  };
  for (const auto& [status, body, text] : cases) {
    EXPECT_EQ(map_auth_error(reply(status, body)), text) << body;
    EXPECT_EQ(service_refusal(reply(status, body)), text) << body;
  }
}

TEST(ProAuthErrors, OnlyAnAuthRefusalOfA4xxCarriesItsMessage) {
  EXPECT_EQ(service_refusal(reply(404, R"({"error_code":"not_found","msg":"gone"})")),
            "PRO_AUTH: gone");
  EXPECT_EQ(service_refusal(reply(404, R"({"msg":"gone"})")), std::nullopt);
  EXPECT_EQ(service_refusal(reply(404, R"({"error_code":"x"})")), std::nullopt);
  EXPECT_EQ(service_refusal(reply(500, R"({"error_code":"x","msg":"down"})")), std::nullopt);
}

TEST(ProAuthErrors, AccessToken) {
  EXPECT_EQ(access_token_of(nlohmann::json{{"access_token", ""}}, "none").value_or("x"), "");
  EXPECT_EQ(access_token_of(nlohmann::json{{"access_token", " t "}}, "none").value_or(""), " t ");
  EXPECT_EQ(access_token_of(nlohmann::json{{"access_token", 5}}, "none").error(), "none");
  EXPECT_EQ(access_token_of(nlohmann::json::array(), "none").error(), "none");
}

TEST(ProBrowserSignIn, AuthorizeAddress) {
  platform::TcpLoopbackListeners listeners;
  const std::string verifier_bytes(32, '\x01');
  const std::string state_bytes(32, '\xfe');
  auto sign_in = prepare_browser_sign_in(listeners, "https://auth.example.com//", "apple",
                                         verifier_bytes, state_bytes);
  ASSERT_TRUE(sign_in) << sign_in.error();
  const auto port = *sign_in->listener->port();
  EXPECT_EQ(sign_in->code_verifier, "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE");
  EXPECT_EQ(sign_in->state, "_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v4");
  EXPECT_EQ(sign_in->authorize_url,
            "https://auth.example.com/auth/v1/authorize?provider=apple&redirect_to=http%3A%2F%2F"
            "127.0.0.1%3A" +
                std::to_string(port) +
                "%2Fcallback&code_challenge=" + code_challenge(sign_in->code_verifier) +
                "&code_challenge_method=s256&state=_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v7-_v4");
  EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWjVXcMk"),
            "mgXmXM2lBrX2opKV-1abWO9_bvujeKqj73Yv2lRauiY");
  EXPECT_EQ(percent_encode("a-Z_0.~ :/ä"), "a-Z_0.~%20%3A%2F%C3%A4");
}

TEST(ProBrowserSignIn, FormDecode) {
  const std::pair<std::string, std::string> cases[] = {
      {"a+b", "a b"}, {"%41%4a%4A", "AJJ"}, {"x%4", "x%4"}, {"%zz%", "%zz%"}, {"%FF", "\uFFFD"},
  };
  for (const auto& [text, decoded] : cases) EXPECT_EQ(form_decode(text), decoded) << text;
}

TEST(ProBrowserSignIn, CallbackRequests) {
  using Kind = CallbackOutcome::Kind;
  const std::string state = "S";
  struct Case {
    std::string line;
    std::optional<Kind> kind;  // none: not a callback
    std::string code;
  } cases[] = {
      {"GET /favicon.ico HTTP/1.1", std::nullopt, ""},
      {"GET /callback HTTP/1.1", std::nullopt, ""},
      {"GET /Callback?code=1 HTTP/1.1", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"GET /callback?code=abc HTTP/1.1", Kind::Code, "abc"},
      {"  GET \t /callback?code=a%2Bb+c&state=S  HTTP/1.1", Kind::Code, "a+b c"},
      {"GET /callback?code=1&code=2&state=S HTTP/1.1", Kind::Code, "2"},
      {"GET /callback?code=abc&state=T HTTP/1.1", Kind::KeepWaiting, ""},
      {"GET /callback?code=abc&state=SS HTTP/1.1", Kind::KeepWaiting, ""},
      {"GET /callback?state=S&error=access_denied&code=abc HTTP/1.1", Kind::NotCompleted, ""},
      {"GET /callback?error_description=x HTTP/1.1", Kind::NotCompleted, ""},
      {"GET /callback?code=&state=S HTTP/1.1", Kind::NotCompleted, ""},
      {"GET /callback?code= HTTP/1.1", Kind::KeepWaiting, ""},
      {"GET /callback?code HTTP/1.1", Kind::KeepWaiting, ""},
      {"GET /callback?%63ode=abc HTTP/1.1", Kind::KeepWaiting, ""},
  };
  for (const auto& c : cases) {
    const auto query = parse_callback_request(c.line);
    ASSERT_EQ(query.has_value(), c.kind.has_value()) << c.line;
    if (!query) continue;
    const auto outcome = callback_outcome(*query, state);
    EXPECT_EQ(outcome.kind, *c.kind) << c.line;
    EXPECT_EQ(outcome.code, c.code) << c.line;
  }
}

TEST(ProBrowserSignIn, AnswerPage) {
  const std::string body =
      R"(<!doctype html><meta charset="utf-8"><title>Quillmark AI</title><body style="font-family:system-ui;padding:3rem;text-align:center"><p>You can close this window.</p></body>)";
  EXPECT_EQ(callback_page(kPageCloseWindow),
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                std::to_string(body.size()) +
                "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace
}  // namespace qm::pro
