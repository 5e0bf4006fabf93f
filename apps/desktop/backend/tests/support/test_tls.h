#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qm::test {

// A certificate authority made for one test and a server certificate it signed for the
// given host names; files in a temporary folder.
struct TestTls {
  explicit TestTls(const std::vector<std::string>& hosts = {"localhost"});
  std::filesystem::path ca_cert() const { return dir.path() / "ca.pem"; }
  std::filesystem::path server_cert() const { return dir.path() / "server.pem"; }
  std::filesystem::path server_key() const { return dir.path() / "server.key"; }
  TempDir dir;
};

}  // namespace qm::test
