/*
 * Drives the installed minisign program through the shell, keeping the key pair, the comment and
 * the last signature in one temporary folder that goes away with the object.
 */
#include "support/minisign_cli.h"

#include <cstdlib>
#include <stdexcept>

#include "support/minisign_signer.h"

namespace qm::test {

namespace {

void run(const std::string& command) {
  // Empty standard input keeps a prompt from blocking the test.
  if (std::system((command + " </dev/null >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("minisign failed (is it installed? scripts/install-deps): " + command);
  }
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace

MinisignCli::MinisignCli() {
  // `-W` makes a key without a password, so signing needs no input.
  run("minisign -G -W -p " + quoted(dir_.path() / "key.pub") + " -s " +
      quoted(dir_.path() / "key.sec"));
}

std::string MinisignCli::public_key_setting() const {
  return encode_base64(read_file(dir_.path() / "key.pub"));
}

std::string MinisignCli::sign(const std::filesystem::path& file, const std::string& trusted_comment,
                              bool legacy) const {
  const auto out = dir_.path() / "last.minisig";
  // The comment travels through a file, so quotes or dollar signs in it are not interpreted by the
  // shell.
  write_file(dir_.path() / "comment", trusted_comment);
  run(std::string("minisign -S") + (legacy ? " -l" : "") + " -s " +
      quoted(dir_.path() / "key.sec") + " -m " + quoted(file) + " -x " + quoted(out) +
      " -t \"$(cat " + quoted(dir_.path() / "comment") + ")\"");
  return encode_base64(read_file(out));
}

}  // namespace qm::test
