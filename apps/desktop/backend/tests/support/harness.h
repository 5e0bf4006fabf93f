#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

// Runs qm-call with the given input lines under the given HOME; answers its output lines.
std::vector<std::string> run_qm_call(const std::vector<std::string>& input,
                                     const std::filesystem::path& home);

}  // namespace qm::test
