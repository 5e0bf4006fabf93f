/*
 * Checks the parts of a classification request and writes them as the exact JSON bytes to be
 * signed. Checks run from the challenge to the short fields to the capture, and the first failure
 * is returned before any JSON is built. Lengths are counted in UTF-16 units, although the texts
 * are UTF-8.
 */
#include "ai/pro/classification_payload.h"

#include <nlohmann/json.hpp>

#include "ai/parsing/text_rules.h"

namespace qm::pro {

namespace {

bool is_challenge_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Checks only length and the base64url alphabet; nothing is decoded, and "=" padding is refused.
bool is_challenge(std::string_view text) {
  if (text.size() != kChallengeLength) return false;
  for (char c : text)
    if (!is_challenge_byte(c)) return false;
  return true;
}

}  // namespace

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char byte : text) {
    // Each character is counted at its lead byte, so bytes of the form 10xxxxxx are skipped.
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte
    // A lead byte of the form 11110xxx starts a four-byte character, which needs a surrogate pair.
    // "aé😀" has 7 bytes and counts 1 + 1 + 2 = 4 units.
    units += (byte & 0xF8) == 0xF0 ? 2 : 1;
  }
  return units;
}

Status check_payload_field(std::string_view field, std::string_view value) {
  // Padding shows as a size difference after trimming: " en" has 3 bytes, its trimmed form 2, so
  // it is refused rather than silently corrected.
  if (value.empty() || ai::trim_text(value).size() != value.size())
    return fail("The Pro " + std::string(field) + " must not be empty or padded.");
  if (utf16_length(value) > kMaxPayloadFieldUnits)
    return fail("The Pro " + std::string(field) + " is too long.");
  return ok();
}

Result<std::string> build_classification_payload(std::string_view challenge,
                                                 std::string_view request_id,
                                                 std::string_view provider, std::string_view locale,
                                                 std::string_view time_zone,
                                                 std::string_view capture) {
  if (!is_challenge(challenge)) return fail("The AI host returned a malformed challenge.");
  const std::pair<std::string_view, std::string_view> fields[] = {{"request id", request_id},
                                                                  {"provider", provider},
                                                                  {"locale", locale},
                                                                  {"time zone", time_zone}};
  for (const auto& [name, value] : fields)
    if (auto checked = check_payload_field(name, value); !checked) return fail(checked.error());
  // Trimming serves only this test; the capture goes into the payload with its outer white space
  // kept.
  if (ai::trim_text(capture).empty()) return fail("Enter at least one task to classify.");
  if (utf16_length(capture) > kMaxPayloadCaptureUnits)
    return fail("AI classification input must stay under 8000 characters.");

  try {
    // The ordered type keeps members in the order of insertion, while plain json would sort them
    // by name. Moving a line below changes the signed bytes.
    nlohmann::ordered_json payload;
    payload["challenge"] = challenge;
    payload["requestId"] = request_id;
    payload["provider"] = provider;
    payload["locale"] = locale;
    payload["timeZone"] = time_zone;
    payload["schemaVersion"] = 2u;
    payload["promptVersion"] = 3u;
    payload["capture"] = capture;
    // Compact, characters other than quote, backslash and controls written as themselves.
    return payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
  } catch (const nlohmann::json::exception& e) {
    // The strict handler throws on invalid UTF-8 instead of replacing it, so such text ends here
    // as an error and is never altered before signing.
    return fail("serialise Pro classification payload: " + std::string(e.what()));
  }
}

}  // namespace qm::pro
