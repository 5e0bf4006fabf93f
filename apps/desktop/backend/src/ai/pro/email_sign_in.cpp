/*
 * Turns an e-mail address with a password or a mailed code into a signed-in account. The entry
 * points check the configuration, then the input, then the HTTP client, so input that fails its
 * check is refused before a request goes out. They all end in finish_auth_sign_in, which posts the
 * auth call, takes the access token from the reply and hands it to enroll_device with the store.
 * The first failing step ends the chain and its error text is passed on.
 */
#include "ai/pro/email_sign_in.h"

#include "ai/pro/account_status.h"
#include "ai/pro/auth_input.h"
#include "ai/pro/auth_request.h"

namespace qm::pro {

namespace {

using nlohmann::json;

Result<AccountSummary> password_call(platform::CredentialStore& store, std::string_view email,
                                     std::string_view password, std::string_view path,
                                     std::string_view no_token) {
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  if (!config) return fail(config.error());
  auto login = check_password(email, password);
  if (!login) return fail(login.error());
  auto client = hosted_client();
  if (!client) return fail(client.error());
  // The values check_password returned are sent, not the raw arguments, and the device is enrolled
  // under that same address.
  const json body = {{"email", login->email}, {"password", login->password}};
  return finish_auth_sign_in(store, *config, *client, path, body, no_token, login->email);
}

}  // namespace

Result<AccountSummary> sign_up(platform::CredentialStore& store, std::string_view email,
                               std::string_view password) {
  return password_call(store, email, password, "signup", kConfirmEmail);
}

Result<AccountSummary> sign_in_with_password(platform::CredentialStore& store,
                                             std::string_view email, std::string_view password) {
  return password_call(store, email, password, "token?grant_type=password", kNoMatch);
}

Result<AccountSummary> verify_email_code(platform::CredentialStore& store, std::string_view email,
                                         std::string_view code) {
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  if (!config) return fail(config.error());
  auto checked = check_email(email);
  if (!checked) return fail(checked.error());
  auto token = normalize_email_code(code);
  if (!token) return fail(token.error());
  auto client = hosted_client();
  if (!client) return fail(client.error());
  // The type "email" sets this apart from the "recovery" code that a password reset sends to the
  // same "verify" path.
  const json body = {{"email", *checked}, {"token", *token}, {"type", "email"}};
  return finish_auth_sign_in(store, *config, *client, "verify", body, kBadCode, *checked);
}

Result<AccountSummary> finish_auth_sign_in(platform::CredentialStore& store,
                                           const ProConfig& config, const HostedClient& client,
                                           std::string_view path, const json& body,
                                           std::string_view no_token, std::string_view email) {
  auto reply = post_auth_request(config, client, path, body);
  if (!reply) return fail(reply.error());
  // A call that failed has already returned its own error, so no_token matters only for a reply
  // that did arrive.
  auto access_token = access_token_of(*reply, no_token);
  if (!access_token) return fail(access_token.error());
  return enroll_device(store, *access_token, email, config, client);
}

}  // namespace qm::pro
