/*
 * Runs the account commands (sign-up, password sign-in, email code, password reset, sign-out)
 * against a fake auth service and a memory credential store. A command checks its input, talks to
 * the auth service, and on success enrols the device with the access token it got, so that a
 * credential record is stored and a summary returned. The tests compare request bodies as text,
 * map service replies to the messages a user sees, and check what is stored afterwards. A failed
 * command must leave the stored sign-in as it was, and the token must show up neither in a summary
 * nor in the store.
 */
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ai/pro/auth_request.h"
#include "ai/pro/credential_entries.h"
#include "ai/pro/pro_commands.h"
#include "platform/fake/memory_credential_store.h"
#include "support/app_fixture.h"
#include "support/fake_auth_service.h"

namespace qm::pro {
namespace {

using nlohmann::json;
using test::FakeAuthService;

// These four texts are compared in full, so a change of wording in the commands has to be made
// here too.
constexpr const char* kConfirm = "Check your inbox and confirm your email address, then sign in.";
constexpr const char* kReach = "Could not reach the account service. Check your connection.";
constexpr const char* kNoAccount = "That email and password do not match an account.";
constexpr const char* kWrongCode =
    "That code is wrong or has expired. Use the code in the newest email, or ask for a new one.";

class ProSignIn : public ::testing::Test {
 protected:
  ProSignIn() {
    store = std::make_shared<platform::MemoryCredentialStore>();
    app.app.services.credentials = store;
    add_ai_pro_commands(table);
  }
  Result<json> call(std::string_view name, json args) {
    return app.call(table, name, std::move(args));
  }
  std::optional<std::string> stored() {
    return store->entry(kProCredentialService, kCredentialEntry);
  }
  std::string stored_email() {
    return parse_credential_record(*stored())->email.value_or("<none>");
  }

  // Declared first and so destroyed last: the app and the command table are gone before the
  // service they talk to. Its account member is the fake account service that records enrolments
  // and revokes.
  FakeAuthService auth;
  std::shared_ptr<platform::MemoryCredentialStore> store;
  test::AppFixture app;
  CommandTable table;
};

TEST_F(ProSignIn, SignUpAsksForTheCodeWhichSignsIn) {
  auto signed_up = call("ai_pro_sign_up", {{"email", " New@Example.com "}, {"password", "  "}});
  // A sign-up that worked is still answered as an error, because nobody is signed in until the
  // mailed code is entered.
  ASSERT_FALSE(signed_up);
  EXPECT_EQ(signed_up.error(), kConfirm);
  EXPECT_FALSE(stored());
  // The email is trimmed, but a password made of blanks is sent as typed.
  EXPECT_EQ(auth.calls_to("signup").at(0).body, R"({"email":"New@Example.com","password":"  "})");

  auto refused = call("ai_pro_sign_in", {{"email", "New@Example.com"}, {"password", "  "}});
  EXPECT_EQ(refused.error(), kConfirm);
  // The dash passes the input check, so this code reaches the service and is refused there.
  auto wrong =
      call("ai_pro_verify_email_code", {{"email", "New@Example.com"}, {"code", "000-000"}});
  EXPECT_EQ(wrong.error(), kWrongCode);

  const auto code = *auth.mailed_code("New@Example.com");
  // Typed as two groups of three with a blank between them; the request body below carries the
  // code without the blank.
  auto summary =
      call("ai_pro_verify_email_code",
           {{"email", "New@Example.com"}, {"code", code.substr(0, 3) + " " + code.substr(3)}});
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(auth.calls_to("verify").back().body,
            R"({"email":"New@Example.com","token":")" + code + R"(","type":"email"})");
  EXPECT_EQ((*summary)["signedIn"], true);
  EXPECT_EQ((*summary)["email"], "New@Example.com");
  EXPECT_EQ(summary->dump().find(test::FakeAccountService::kAccessToken), std::string::npos);
  EXPECT_EQ(stored()->find(test::FakeAccountService::kAccessToken), std::string::npos);

  auto again = call("ai_pro_sign_up", {{"email", "New@Example.com"}, {"password", "x"}});
  EXPECT_EQ(again.error(), "That email already has an account. Sign in instead.");
}

TEST_F(ProSignIn, PasswordSignInReplacesTheStoredSignInOnlyOnSuccess) {
  auth.add_user("me@example.com", "secret-1");
  auth.add_user("you@example.com", "secret-2");
  ASSERT_TRUE(call("ai_pro_sign_in", {{"email", "me@example.com"}, {"password", "secret-1"}}));
  // The whole encoded record is kept, so the comparison after the failed attempt would notice a
  // change in any part of it.
  const auto first = *stored();
  EXPECT_EQ(call("ai_pro_sign_in", {{"email", "you@example.com"}, {"password", "nope"}}).error(),
            kNoAccount);
  EXPECT_EQ(*stored(), first);
  auto summary = call("ai_pro_sign_in", {{"email", "you@example.com"}, {"password", "secret-2"}});
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(stored_email(), "you@example.com");
  // Only the successful switch revokes a device: the one enrolled for the first account.
  EXPECT_EQ(auth.account.requests_to("desktop-revoke").size(), 1u);
}

TEST_F(ProSignIn, SignInsSentAtOnceLeaveOneEnrolledDevice) {
  auth.add_user("me@example.com", "secret-1");
  ASSERT_TRUE(call("ai_pro_sign_in", {{"email", "me@example.com"}, {"password", "secret-1"}}));
  std::vector<std::future<Result<json>>> answers;
  for (int i = 0; i < 3; ++i)
    answers.push_back(std::async(std::launch::async, [this] {
      return call("ai_pro_sign_in", {{"email", "me@example.com"}, {"password", "secret-1"}});
    }));
  for (auto& answer : answers) {
    auto summary = answer.get();
    ASSERT_TRUE(summary) << summary.error();
  }
  // Four enrolments, each revoking the one before: the last one is stored and the only
  // device left, and it was the last enrolled.
  const auto enrolments = auth.account.requests_to("desktop-enroll");
  ASSERT_EQ(enrolments.size(), 4u);
  std::vector<std::string> live;
  // A device counts as live when it was enrolled and has not been revoked since. Four enrolments
  // less three revokes leave one.
  for (const auto& seen : enrolments)
    if (auth.account.enrolled(seen.credential_id) && !auth.account.revoked(seen.credential_id))
      live.push_back(seen.credential_id);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], enrolments.back().credential_id);
  EXPECT_EQ(parse_credential_record(*stored())->credentialId, live[0]);
  EXPECT_EQ(auth.account.requests_to("desktop-revoke").size(), 3u);
  // An entry here would mean that a revoke had failed and been put off.
  EXPECT_FALSE(store->entry(kProCredentialService, kPendingRevokesEntry));
  // A sign-out waits for nothing else now, and revokes the last device.
  ASSERT_TRUE(call("ai_pro_sign_out", json::object()));
  EXPECT_TRUE(auth.account.revoked(live[0]));
  EXPECT_FALSE(stored());
}

TEST_F(ProSignIn, InputAndArgumentFailuresSendNothing) {
  // The checks run in a fixed order: "me@x" is reported although the code "1" next to it is bad
  // too. A domain without a dot is refused, as is a code of five digits or one with a letter in
  // it. In the last row the argument has the wrong type, and the message names both the argument
  // and the command.
  const std::tuple<std::string, json, std::string> cases[] = {
      {"ai_pro_sign_in", {{"email", "bad"}, {"password", ""}}, "Enter a valid email address."},
      {"ai_pro_sign_up", {{"email", "me@example.com"}, {"password", ""}}, "Enter your password."},
      {"ai_pro_verify_email_code",
       {{"email", "me@example.com"}, {"code", "12345"}},
       "Enter the code from the email."},
      {"ai_pro_reset_password",
       {{"email", "me@x"}, {"code", "1"}, {"password", ""}},
       "Enter a valid email address."},
      {"ai_pro_reset_password",
       {{"email", "me@example.com"}, {"code", "12a456"}, {"password", "p"}},
       "Enter the code from the email."},
      {"ai_pro_send_password_reset", {{"email", "@example.com"}}, "Enter a valid email address."},
      {"ai_pro_sign_in",
       {{"password", "p"}, {"email", 5}},
       "invalid args `email` for command `ai_pro_sign_in`: invalid type: integer, expected a "
       "string"},
  };
  for (const auto& [name, args, text] : cases) {
    auto answer = call(name, args);
    ASSERT_FALSE(answer) << name;
    EXPECT_EQ(answer.error(), text) << name;
  }
  // One check after the loop covers all the rows, since the fake's record is never cleared between
  // them.
  EXPECT_TRUE(auth.calls().empty());
}

TEST_F(ProSignIn, ReplyMappings) {
  // The body can outrank the status: a 200 with an error message is a failure, and a known
  // error_code picks its own text, even on a 429. Other messages on a 403 or 409 are trimmed and
  // passed on behind "PRO_AUTH: ". A 200 without a usable token reads as a wrong password. A 204,
  // 302, 404 or 500 reads as unreachable whatever its msg says, except for the 500 about two
  // accounts.
  const std::tuple<int, std::string, std::string> cases[] = {
      {429, R"({"msg":"slow down"})", "Too many attempts. Wait a minute and try again."},
      {429, R"({"error_code":"over_email_send_rate_limit"})",
       "The account service has sent too many emails for now. Try again in an hour, or sign in "
       "with Apple."},
      {200, R"({"msg":"Error sending magic link email"})",
       "The account service could not send an email to that address. Try again later, or sign in "
       "with Apple."},
      {400, R"({"error_code":"email_not_confirmed","msg":"Email not confirmed"})", kConfirm},
      {401, R"({"error_code":"otp_expired"})", kWrongCode},
      {403, R"({"msg":"  Signups not allowed for this instance "})",
       "PRO_AUTH: Signups not allowed for this instance"},
      {422, "", kNoAccount},
      {200, "not json", kNoAccount},
      {200, R"({"access_token":7})", kNoAccount},
      {204, "", kReach},
      {302, "", kReach},
      {404, "<html>not here</html>", kReach},
      {404, R"({"msg":"not here"})", kReach},
      {500, R"({"error_code":"unexpected_failure","msg":"Database error"})", kReach},
      {500, R"({"msg":"Multiple accounts with the same email address in the same linking domain"})",
       "This email is on two accounts, so sign-in is blocked. If you first signed up on iPhone "
       "with Apple's Hide My Email, use Continue with Apple here. Otherwise contact support so "
       "the accounts can be merged."},
      {409, R"({"error_code":"conflict","msg":"Conflict on the account"})",
       "PRO_AUTH: Conflict on the account"},
  };
  for (const auto& [status, body, text] : cases) {
    // The script is keyed by the path with its query. The Location header is sent with each row,
    // though only the 302 gives it a meaning.
    auth.script("token?grant_type=password",
                FakeAuthService::Scripted{status, body, {{"Location", "https://else.test/"}}});
    auto answer = call("ai_pro_sign_in", {{"email", "me@example.com"}, {"password", "p"}});
    ASSERT_FALSE(answer) << status << body;
    EXPECT_EQ(answer.error(), text) << status << body;
  }
  // Checked after the loop, so it holds for the whole table: no reply in it led to a stored
  // credential.
  EXPECT_FALSE(stored());
  auth.set_offline(true);
  EXPECT_EQ(call("ai_pro_sign_in", {{"email", "me@example.com"}, {"password", "p"}}).error(),
            kReach);
}

TEST_F(ProSignIn, TheAuthAddressHasOneSlashBeforeAuth) {
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  ASSERT_TRUE(config);
  // Adds slashes to the end of the configured address, which must not end up in the joined one.
  config->supabaseUrl += "//";
  const auto url = auth_url(*config, "token?grant_type=password");
  // Looks for "//auth" and not for "//", which the scheme of the address contains anyway.
  EXPECT_EQ(url.find("//auth"), std::string::npos) << url;
  EXPECT_TRUE(url.ends_with("/auth/v1/token?grant_type=password")) << url;
}

TEST_F(ProSignIn, PasswordResetSignsInWithTheNewPassword) {
  auth.add_user("me@example.com", "old-password");
  ASSERT_TRUE(call("ai_pro_send_password_reset", {{"email", " me@example.com "}}));
  EXPECT_EQ(auth.calls_to("recover").at(0).body, R"({"email":"me@example.com"})");
  const auto code = *auth.mailed_code("me@example.com");
  // A dash between the digits is dropped like the blank in the sign-up test, while the blanks
  // around the new password are part of it and must reach the service.
  auto summary = call("ai_pro_reset_password", {{"email", "me@example.com"},
                                                {"code", code.substr(0, 3) + "-" + code.substr(3)},
                                                {"password", " new password "}});
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(auth.password_of("me@example.com"), " new password ");
  // The type is "recovery" here, where confirming a sign-up sends "email".
  EXPECT_EQ(auth.calls_to("verify").at(0).body,
            R"({"email":"me@example.com","token":")" + code + R"(","type":"recovery"})");
  // The password change is authorised by the token that verifying the code returned, so verify has
  // to come before user.
  EXPECT_EQ(auth.calls_to("user").at(0).authorization,
            std::string("Bearer ") + test::FakeAccountService::kAccessToken);
  EXPECT_EQ(stored_email(), "me@example.com");
  EXPECT_EQ(summary->dump().find(test::FakeAccountService::kAccessToken), std::string::npos);
}

TEST_F(ProSignIn, SendingAResetNeverTellsWhetherTheAccountExists) {
  auth.add_user("me@example.com", "pw");
  // An unknown address, a rate limit and a lost connection each give the same null answer as
  // success, so the reply cannot be used to find out who has an account.
  EXPECT_EQ(*call("ai_pro_send_password_reset", {{"email", "nobody@example.com"}}), nullptr);
  auth.script("recover", FakeAuthService::Scripted{429, R"({"msg":"slow"})", {}});
  EXPECT_EQ(*call("ai_pro_send_password_reset", {{"email", "me@example.com"}}), nullptr);
  auth.set_offline(true);
  EXPECT_EQ(*call("ai_pro_send_password_reset", {{"email", "me@example.com"}}), nullptr);
}

TEST_F(ProSignIn, ResetFailures) {
  auth.add_user("me@example.com", "old-password");
  // With both flags set, the fake verifies the code but refuses the password change, asking for an
  // AAL2 session.
  auth.add_user("mfa@example.com", "old-password", true, true);
  // Asks for a fresh code on each call and reads it from the fake's mail, so a row does not depend
  // on a code that an earlier one has used.
  auto reset = [&](const std::string& email, const std::string& password) {
    EXPECT_TRUE(call("ai_pro_send_password_reset", {{"email", email}}));
    return call("ai_pro_reset_password",
                {{"email", email}, {"code", *auth.mailed_code(email)}, {"password", password}});
  };
  // Five characters pass the command's own check; the minimum of six comes from the service, hence
  // the PRO_AUTH prefix.
  EXPECT_EQ(reset("me@example.com", "short").error(),
            "PRO_AUTH: Password should be at least 6 characters.");
  EXPECT_EQ(reset("mfa@example.com", "new-password").error(),
            "PRO_AUTH: AAL2 session is required to update email or password when MFA is enabled.");
  EXPECT_EQ(call("ai_pro_reset_password",
                 {{"email", "me@example.com"}, {"code", "999999"}, {"password", "new-password"}})
                .error(),
            kWrongCode);

  // A verify reply without a token counts as a wrong code. For user, a 401 is an expired sign-in
  // only if the body says so; a bare one reads as unreachable. A 403 with a message does too,
  // although the same status at password sign-in passes its message on.
  const std::tuple<std::string, int, std::string, std::string> cases[] = {
      {"verify", 200, R"({"user":{}})", kWrongCode},
      {"user", 401, "", kReach},
      {"user", 401,
       R"({"code":401,"error_code":"bad_jwt","msg":"invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"})",
       "Your sign-in expired before it could finish. Ask for a new code, or sign in again."},
      {"user", 403, R"({"msg":"forbidden"})", kReach},
      {"user", 429, "", "Too many attempts. Wait a minute and try again."},
      {"user", 500, "", kReach},
  };
  for (const auto& [path, status, body, text] : cases) {
    auth.script(path, FakeAuthService::Scripted{status, body, {}});
    EXPECT_EQ(reset("me@example.com", "new-password").error(), text) << path << status;
    // Takes the script away again, so that the next row's verify is answered by the fake itself
    // and its user step is reached.
    auth.script(path, std::nullopt);
  }
  // After all these failures the old password still stands and no device has been enrolled.
  EXPECT_EQ(auth.password_of("me@example.com"), "old-password");
  EXPECT_FALSE(stored());

  // For the password change a 201 is accepted as success, even with no body.
  auth.script("user", FakeAuthService::Scripted{201, "", {}});
  EXPECT_TRUE(reset("me@example.com", "new-password"));
}

}  // namespace
}  // namespace qm::pro
