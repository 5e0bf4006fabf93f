/*
 * Recovers a forgotten password in two separate steps. send_password_reset asks the service to
 * mail a code; reset_password trades that code for an access token, which first sets the new
 * password and then enrols this computer. Nothing is kept here between the two steps, so the
 * address must be given again with the code.
 */
#include "ai/pro/password_reset.h"

#include "ai/pro/account_status.h"
#include "ai/pro/auth_input.h"
#include "ai/pro/auth_request.h"
#include "ai/pro/pro_json.h"

namespace qm::pro {

namespace {

using nlohmann::json;

// The PUT of the new password, authorised by the recovery's access token. Success, or the
// user message of its reply.
Status set_new_password(const ProConfig& config, const HostedClient& client,
                        std::string_view access_token, std::string_view password) {
  http::Request request;
  request.method = "PUT";
  request.url = auth_url(config, "user");
  request.total_timeout = client.total_timeout;
  request.headers = {{"apikey", config.supabaseAnonKey},
                     {"Authorization", "Bearer " + std::string(access_token)},
                     {"content-type", "application/json"}};
  request.body = compact_json(json{{"password", password}});
  auto reply = send_and_read(std::move(request), "set the new password");
  // The transport error's own detail is dropped for the general message.
  if (!reply) return fail(std::string(kCouldNotReach));
  switch (reply->status) {
    case 200:
    case 201:
      return ok();
    case 400:
    case 422:
      return fail(map_auth_error(*reply));
    case 429:
      return fail(std::string(kTooManyAttempts));
    default:
      // Other statuses use the refusal text when service_refusal finds one; the rest read as a
      // service that could not be reached.
      if (auto refused = service_refusal(*reply)) return fail(*refused);
      return fail(std::string(kCouldNotReach));
  }
}

}  // namespace

Status send_password_reset(std::string_view email) {
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  if (!config) return fail(config.error());
  auto checked = check_email(email);
  if (!checked) return fail(checked.error());
  auto client = hosted_client();
  if (!client) return fail(client.error());
  (void)post_auth_request(*config, *client, "recover", json{{"email", *checked}});
  // A request that never got through also ends here as success, so this result says only that an
  // attempt was made.
  return ok();
}

Result<AccountSummary> reset_password(platform::CredentialStore& store, std::string_view email,
                                      std::string_view code, std::string_view password) {
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  if (!config) return fail(config.error());
  // The new password is checked before the code is sent, so a password refused here leaves the
  // code unspent.
  auto login = check_password(email, password);
  if (!login) return fail(login.error());
  auto token = normalize_email_code(code);
  if (!token) return fail(token.error());
  auto client = hosted_client();
  if (!client) return fail(client.error());
  const json body = {{"email", login->email}, {"token", *token}, {"type", "recovery"}};
  auto reply = post_auth_request(*config, *client, "verify", body);
  if (!reply) return fail(reply.error());
  auto access_token = access_token_of(*reply, kBadCode);
  if (!access_token) return fail(access_token.error());
  if (auto set = set_new_password(*config, *client, *access_token, login->password); !set)
    return fail(set.error());
  // The password has already changed at this point, so an enrolment error does not mean the old
  // one still works.
  return enroll_device(store, *access_token, login->email, *config, *client);
}

}  // namespace qm::pro
