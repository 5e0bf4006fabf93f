#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::updater {

// A semantic version: MAJOR.MINOR.PATCH, optional "-pre.release" and "+build".
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::string build;

  std::string text() const;
};

// Reads a version after removing one leading "v"; nothing when it is not a valid one.
std::optional<SemanticVersion> parse_version(std::string_view text);

// Precedence: below zero when a comes first; build metadata does not count.
int compare_versions(const SemanticVersion& a, const SemanticVersion& b);

// The same release: equal precedence and the same build metadata.
bool same_release(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace qm::updater
