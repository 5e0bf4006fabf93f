#pragma once

#include <string_view>

namespace qm::ai {

// The bytes of one prompt file of the compiled-in configuration (config/prompts), by its
// file name; empty when there is no such file. Generated at build time.
std::string_view compiled_prompt_source(std::string_view file_name);

}  // namespace qm::ai
