/*
 * Sorts a capture on the hosted gateway in two requests tied together by a signature. The first
 * asks for a challenge for this computer's key id; the second sends a payload built from that
 * challenge, a fresh request id and the capture, signed with the stored device key. The capture's
 * scope, the configuration and the saved sign-in are checked before the first request. The reply
 * body is handed back whole, after its request id and model have been read from it.
 */
#include "ai/pro/hosted_classification.h"

#include <nlohmann/json.hpp>

#include "ai/parsing/text_rules.h"
#include "ai/pro/classification_payload.h"
#include "ai/pro/credential_entries.h"
#include "ai/pro/payload_locale.h"
#include "ai/pro/pro_config.h"
#include "ai/pro/pro_json.h"
#include "platform/credential_access.h"

namespace qm::pro {

namespace {

constexpr std::string_view kChallengeWhat = "request a Pro classification challenge";
constexpr std::string_view kClassifyWhat = "send the Pro classification request";

}  // namespace

std::string hosted_error_code(const ServiceReply& reply) {
  switch (reply.status) {
    case 400:
      return "PRO_INVALID_REQUEST";
    case 401:
      return "PRO_UNAUTHENTICATED";
    case 429:
      // A wait of 30 seconds gives "PRO_HOST_BUSY:30". The test is for a present value, so a wait
      // of 0 is still appended, and readers of the code must accept it with and without the
      // suffix.
      if (reply.retry_after_seconds)
        return "PRO_HOST_BUSY:" + std::to_string(*reply.retry_after_seconds);
      return "PRO_HOST_BUSY";
    default:
      return "PRO_HOST_UNAVAILABLE";
  }
}

std::string default_model(const std::optional<std::string>& model) {
  // Only a missing model gets the default; an empty string counts as present and is kept.
  return model.value_or("quillmark");
}

Result<HostedAnswer> classify_with_hosted_service(platform::CredentialStore* store,
                                                  std::string_view capture, bool whole_capture,
                                                  const std::optional<std::string>& locale,
                                                  const std::optional<std::string>& time_zone) {
  if (!whole_capture) return fail("Pro sorts a whole capture, not a numbered task list.");
  auto config = load_pro_config("PRO_NOT_CONFIGURED");
  if (!config) return fail(config.error());
  if (!store) return fail("open OS credential store: no credential store is available");
  platform::UnlockOnce action(*store);
  auto loaded = load_credential(action);
  if (!loaded) return fail(loaded.error());
  // A failed read and an empty store are different outcomes: the first is an error above, the
  // second means nobody is signed in. The reference below points into loaded, which must therefore
  // live until the payload is signed.
  if (!*loaded) return fail("PRO_NOT_SIGNED_IN");
  const auto& credential = **loaded;
  const std::string key_id = "desktop:" + credential.credential_id;
  auto client = hosted_client();
  if (!client) return fail(client.error());

  const nlohmann::json challenge_body = {{"keyId", key_id}, {"purpose", "classify"}};
  auto challenge_reply =
      send_gateway_request(*client, config->gatewayBaseUrl + "/v1/auth/challenge", challenge_body,
                           std::nullopt, kChallengeWhat);
  if (!challenge_reply) return fail(challenge_reply.error());
  if (challenge_reply->status != 200) return fail(hosted_error_code(*challenge_reply));
  // An unreadable reply and one without a challenge string both leave this empty and end in the
  // same message.
  std::optional<std::string> challenge;
  if (auto value = parse_reply_json(*challenge_reply))
    challenge = json_string_field(*value, "challenge");
  if (!challenge) return fail("The AI host did not return a challenge.");

  // Same form as a credential id: 16 random bytes, base64url, new for every request.
  const std::string request_id = new_credential_id();
  auto payload =
      build_classification_payload(*challenge, request_id, config->providerId,
                                   resolve_locale(locale), resolve_time_zone(time_zone), capture);
  if (!payload) return fail(payload.error());
  // The signature covers the payload text byte for byte, so the same string is signed and sent.
  // Serialising it again in between could change it and break the signature.
  const nlohmann::json classify_body = {
      {"desktopSignature", sign_with_device_key(credential.signing_key, *payload)},
      {"keyId", key_id},
      {"payload", *payload}};
  auto reply = send_gateway_request(*client, config->gatewayBaseUrl + "/v1/classify", classify_body,
                                    std::nullopt, kClassifyWhat);
  if (!reply) return fail(reply.error());
  if (reply->status != 200) return fail(hosted_error_code(*reply));
  const auto value = parse_reply_json(*reply);
  if (!value) return fail("The AI host returned an unreadable answer.");
  // A reply that names no request id is accepted; one that names a different id is refused.
  if (auto echoed = json_string_field(*value, "requestId"); echoed && *echoed != request_id)
    return fail("PRO_RESPONSE_MISMATCH");
  return HostedAnswer{std::move(reply->body), default_model(json_string_field(*value, "model"))};
}

}  // namespace qm::pro
