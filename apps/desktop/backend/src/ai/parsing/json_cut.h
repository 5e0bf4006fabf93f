#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::ai {

// The JSON part of a model's answer: from the first "{" or "[" (whichever comes first) to
// the last closer of the same kind, both included. A cut by position, not by matching
// brackets; whatever lies between goes to the JSON reader unchanged. Linear in the answer.
Result<std::string> extract_json_text(std::string_view answer);

}  // namespace qm::ai
