#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::voice {

// The model's language code for a voice language id such as "en-US", or the language error.
Result<std::string> whisper_language_code(std::string_view language_id);

// The id between double quotes, with quotes, backslashes and unprintable characters escaped.
std::string quoted_language_id(std::string_view language_id);

}  // namespace qm::voice
