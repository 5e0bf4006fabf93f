#pragma once

#ifdef QM_TEST_ENDPOINTS

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/http_client.h"
#include "util/result.h"
#include "voice/speech_model_pin.h"

namespace qm {

// Test builds only: where network clients go instead of the real hosts, read from the file
// given with "--test-endpoints FILE". A JSON object with any of:
//   "caFile": absolute path of a PEM file with the CA certificates to trust
//   "connectTo": ["host:port:127.0.0.1:port", ...]  (loopback targets only)
//   "proConfig": the hosted configuration document (an object)
//   "speechModel": {"url", "sha256", "cdnSuffix", "size"}
// Unknown members are refused, so a typo never falls back to a real host.
struct TestEndpoints {
  http::TestOverrides overrides;
  std::optional<std::string> pro_config_document;
  std::optional<voice::SpeechModelPin> speech_model;
};

Result<TestEndpoints> parse_test_endpoints(std::string_view document);

Result<TestEndpoints> read_test_endpoints(const std::filesystem::path& file);

// Installs them process-wide.
void apply_test_endpoints(const TestEndpoints& endpoints);

// Reads "--test-endpoints FILE" (or "--test-endpoints=FILE") from the program arguments and
// applies the file. No such option: nothing changes. A bad option or file is an error, and
// the caller must not start.
Status apply_test_endpoints_option(const std::vector<std::string>& args);

}  // namespace qm

#endif
