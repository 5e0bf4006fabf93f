#pragma once

#include <filesystem>
#include <string>

#include "util/result.h"

namespace qm::platform {

// Hands folders, files and web addresses to the desktop's own programs.
// Errors are the cause in plain words with what to do (no program for that kind of
// target, one that cannot start); callers add their "open {path}: " prefix.
class Opener {
 public:
  virtual ~Opener() = default;
  virtual Status open_folder(const std::filesystem::path& folder) = 0;
  virtual Status reveal_file(const std::filesystem::path& file) = 0;
  virtual Status open_text_file(const std::filesystem::path& file) = 0;
  virtual Status open_url(const std::string& url) = 0;
};

}  // namespace qm::platform
