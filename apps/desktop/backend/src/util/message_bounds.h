#pragma once

#include <cstddef>
#include <string_view>

#include "util/result.h"

namespace qm {

// Bounds of one command message (from the page, or one qm-call line). JSON values are
// copied and written recursively, so a message is checked on its raw text before it is
// parsed; the largest real message is an export of the whole task list.
inline constexpr std::size_t kMessageByteLimit = 32u * 1024 * 1024;
inline constexpr std::size_t kMessageDepthLimit = 32;

// Fails with a whole-sentence text when the text is larger than kMessageByteLimit bytes or
// opens more than kMessageDepthLimit arrays and objects inside each other.
Status check_message_bounds(std::string_view text);

std::string message_too_large_text();

}  // namespace qm
