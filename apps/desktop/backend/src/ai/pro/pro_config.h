#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace qm::pro {

// The hosted service's endpoints, compiled in from the build settings.
struct ProConfig {
  std::string gatewayBaseUrl;
  std::string functionsBaseUrl;
  std::string supabaseUrl;
  std::string supabaseAnonKey;
  std::string providerId;
};

// Reads a configuration document: the five texts trimmed, the gateway and functions
// addresses without trailing "/". Error: "parse Pro configuration: {e}".
Result<ProConfig> parse_pro_config(std::string_view document);

// The compiled-in document, parsed.
Result<ProConfig> parse_embedded_config();

// The addresses pass `is_service_url`, the key and provider id are not empty.
bool pro_config_usable(const ProConfig& config);

// The compiled-in configuration when it parses and is usable; a parse failure gives its own
// text, an unusable configuration `unusable_code` ("PRO_NOT_CONFIGURED" or "NOT_CONFIGURED").
Result<ProConfig> load_pro_config(std::string_view unusable_code);

// Whether `load_pro_config` would give a configuration.
bool pro_configured();

#ifdef QM_TEST_ENDPOINTS
// Test builds only: replaces the compiled-in document (nothing: back to the build's own).
void set_pro_config_document_for_tests(std::optional<std::string> document);
#endif

}  // namespace qm::pro
