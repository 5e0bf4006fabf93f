#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::updater {

// The hidden siblings an update keeps beside the program file, named after it.
struct UpdateFiles {
  std::filesystem::path kept;       // the previous program, until the new one has come up
  std::filesystem::path confirmed;  // written by the new version once its page has loaded
  std::filesystem::path undone;     // the version that was taken back, for the next start
  // The version whose previous one could not be put back; it stays with the kept copy.
  std::filesystem::path not_undone;
};

UpdateFiles update_files_of(const std::filesystem::path& target);

// A mkdtemp/mkstemp pattern for a hidden sibling: ".<program><purpose>-XXXXXX".
std::string sibling_pattern(const std::filesystem::path& target, std::string_view purpose);

}  // namespace qm::updater
