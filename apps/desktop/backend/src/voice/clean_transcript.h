#pragma once

#include <string>
#include <string_view>

namespace qm::voice {

// Drops bracketed parts ("[MUSIC]", "(laughs)") and collapses white space to single blanks.
std::string clean_transcript(std::string_view text);

}  // namespace qm::voice
