#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace qm::test {

// A key pair made by Debian's minisign for one test, signing as the release side does;
// settings and signatures come base64-encoded whole, as the feed and the build carry them.
class MinisignCli {
 public:
  MinisignCli();
  std::string public_key_setting() const;
  // Signs the file (prehashed "ED", or legacy "Ed") with this trusted comment.
  std::string sign(const std::filesystem::path& file, const std::string& trusted_comment,
                   bool legacy = false) const;

 private:
  TempDir dir_;
};

}  // namespace qm::test
