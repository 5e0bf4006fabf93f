#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::ai {

inline constexpr std::size_t kMaxCaptureLines = 50;
inline constexpr std::size_t kMaxCaptureChars = 8000;

// The capture's non-empty trimmed lines joined by one line feed, or the limit's sentence:
// no line, more than 50 lines, or more than 8000 characters after joining (checked in
// that order). Only a line feed splits; a CR before it goes with the trimming.
Result<std::string> prepare_capture_text(std::string_view text);

}  // namespace qm::ai
