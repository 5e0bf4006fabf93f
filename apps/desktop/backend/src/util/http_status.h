#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The standard reason phrase of an HTTP status code ("Too Many Requests"), if it has one.
std::optional<std::string_view> http_reason_phrase(long status);

// The code and its phrase ("429 Too Many Requests"), or "{code} <unknown status code>".
std::string http_status_text(long status);

}  // namespace qm
