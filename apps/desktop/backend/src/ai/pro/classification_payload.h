#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::pro {

inline constexpr std::size_t kChallengeLength = 43;
inline constexpr std::size_t kMaxPayloadFieldUnits = 128;
inline constexpr std::size_t kMaxPayloadCaptureUnits = 8000;

// Number of UTF-16 code units of valid UTF-8 text (a character above U+FFFF counts 2).
std::size_t utf16_length(std::string_view text);

// A short payload text must be neither empty nor padded and at most 128 UTF-16 units long.
// `field` names it in the error ("request id", "provider", "locale", "time zone").
Status check_payload_field(std::string_view field, std::string_view value);

// The signed classification payload: compact JSON whose members come in a fixed order
// (challenge, requestId, provider, locale, timeZone, schemaVersion, promptVersion, capture).
// The signature covers exactly these bytes.
Result<std::string> build_classification_payload(std::string_view challenge,
                                                 std::string_view request_id,
                                                 std::string_view provider, std::string_view locale,
                                                 std::string_view time_zone,
                                                 std::string_view capture);

}  // namespace qm::pro
