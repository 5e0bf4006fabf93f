#pragma once

#include <filesystem>
#include <string_view>

#include "util/result.h"

namespace qm::voice {

// The temporary file a download writes; deleted when dropped unless installed.
class PartFile {
 public:
  PartFile() = default;
  PartFile(PartFile&& other) noexcept;
  PartFile& operator=(PartFile&& other) noexcept;
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;
  ~PartFile();

  // Creates or truncates; the error is "create {path}: {cause}".
  static Result<PartFile> create(const std::filesystem::path& path);

  // Writes all of it (retried when interrupted); the error is the cause only.
  Status write(std::string_view bytes);

  // Flushes to the disk, closes and renames over `target` (the folder is synced too).
  // A failed rename leaves the file in place; the error is the cause only.
  Status install(const std::filesystem::path& target);

  // Closes and deletes the file now (a failure to delete is ignored).
  void discard();

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace qm::voice
