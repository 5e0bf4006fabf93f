#include "ai/pro/account_status.h"

#include "ai/pro/credential_entries.h"
#include "ai/pro/pro_json.h"
#include "ai/pro/sign_in_lock.h"
#include "ai/pro/sign_out.h"
#include "ai/pro/signed_body.h"

namespace qm::pro {

namespace {

constexpr std::string_view kNotRegistered = "Signed in, but this computer could not be registered.";

// The text of an enrolment reply that is not a success; nothing for status 200.
std::optional<std::string> enrolment_refusal(std::uint16_t status) {
  switch (status) {
    case 200:
      return std::nullopt;
    case 401:
      return "Check your inbox and confirm your email address, then sign in.";
    case 409:
      return "This account already has three signed-in computers. Sign out on one of them first.";
    case 429:
      return "Too many computers were signed in to this account today. Try again tomorrow.";
    default:
      return std::string(kNotRegistered);
  }
}

// Signs this computer out, enrols a new device key and stores the sign-in, under the
// sign-in lock from the first step to the last.
Status enroll_and_save(platform::CredentialStore& store, std::string_view access_token,
                       std::string_view email, const ProConfig& config,
                       const HostedClient& client) {
  SignInLock lock;
  if (auto signed_out = sign_out_device(store); !signed_out) return fail(signed_out.error());

  const auto key = new_device_key();
  auto key_pem = encode_device_key(key);
  if (!key_pem) return fail(key_pem.error());
  auto public_pem = encode_device_public_key(key);
  if (!public_pem) return fail(public_pem.error());
  const auto generated_id = new_credential_id();

  const nlohmann::json body = {{"accessToken", access_token},
                               {"credentialId", generated_id},
                               {"publicKeySpkiPem", *public_pem}};
  auto reply = send_functions_request(client, config, "desktop-enroll", body, std::nullopt,
                                      "enrol the Pro device credential");
  if (!reply) return fail("Could not reach the account service. Check your connection.");
  if (auto refused = enrolment_refusal(reply->status)) return fail(*refused);

  const auto value = parse_reply_json(*reply);
  if (!value) return fail(std::string(kNotRegistered));
  auto account_id = json_string_field(*value, "accountId");
  if (!account_id) return fail(std::string(kNotRegistered));
  auto settled_id = json_string_field(*value, "credentialId");

  CredentialRecord record{std::move(*key_pem), settled_id.value_or(generated_id),
                          std::move(account_id), std::string(email)};
  return save_credential(store, record);
}

}  // namespace

Result<AccountSummary> read_account_status(platform::CredentialStore& store) {
  auto loaded = load_credential(store);
  if (!loaded) return fail(loaded.error());
  if (!*loaded) return signed_out_summary();
  auto& credential = **loaded;
  auto config = load_pro_config("NOT_CONFIGURED");
  if (!config) return summary_with_error(credential.account_id, credential.email, "NOT_CONFIGURED");
  auto client = hosted_client();
  if (!client) return fail(client.error());
  const auto body = signed_device_body(credential.signing_key, credential.credential_id, "status");
  auto reply = send_functions_request(*client, *config, "account-status", body, std::nullopt,
                                      "read Pro account status");
  if (reply && reply->status == 200) {
    if (auto value = parse_reply_json(*reply))
      return summary_from_status(*value, credential.account_id, credential.email);
  }
  if (reply && (reply->status == 401 || reply->status == 403))
    return summary_with_error(credential.account_id, credential.email, "UNAUTHENTICATED");
  return summary_with_error(credential.account_id, credential.email, "NETWORK");
}

Result<AccountSummary> enroll_device(platform::CredentialStore& store,
                                     std::string_view access_token, std::string_view email,
                                     const ProConfig& config, const HostedClient& client) {
  if (auto saved = enroll_and_save(store, access_token, email, config, client); !saved)
    return fail(saved.error());
  return read_account_status(store);
}

}  // namespace qm::pro
