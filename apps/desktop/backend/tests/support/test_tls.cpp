/*
 * Uses the openssl program to make a throwaway certificate authority and a server certificate
 * signed by it, as files in a temporary folder. The authority must exist before the last command
 * signs the server's request.
 */
#include "support/test_tls.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace qm::test {

namespace {

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("test TLS setup failed: " + command);
}

}  // namespace

// `hosts` must not be empty, since its first name becomes the certificate's subject.
TestTls::TestTls(const std::vector<std::string>& hosts) {
  const std::string d = dir.path().string();
  std::string names;
  for (const auto& host : hosts) names += (names.empty() ? "DNS:" : ",DNS:") + host;
  names += ",IP:127.0.0.1";
  {
    // The inner block closes the file, so its text is on disk before openssl reads it.
    std::ofstream ext(dir.path() / "ext.cnf");
    ext << "subjectAltName=" << names << "\nbasicConstraints=CA:FALSE\n";
  }
  run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj "
      "/CN=qm-test-ca"
      " -keyout '" +
      d + "/ca.key' -out '" + d + "/ca.pem'");
  run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=" + hosts.front() +
      " -keyout '" + d + "/server.key' -out '" + d + "/server.csr'");
  run("openssl x509 -req -in '" + d + "/server.csr' -CA '" + d + "/ca.pem' -CAkey '" + d +
      "/ca.key' -CAcreateserial -days 2 -extfile '" + d + "/ext.cnf' -out '" + d + "/server.pem'");
}

}  // namespace qm::test
