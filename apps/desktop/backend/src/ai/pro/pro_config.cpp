/*
 * Turns the embedded JSON document into a ProConfig and decides whether that can be used.
 * load_pro_config runs the whole path: fetch the text, parse it, then check the values. Parsing
 * and usability stay separate, so a document with an empty key parses well and only fails the
 * later check. Nothing is cached, so a caller gets a fresh parse; in test builds a mutex guards
 * the replacement document.
 */
#include "ai/pro/pro_config.h"

#include <array>
#include <mutex>
#include <nlohmann/json.hpp>

#include "ai/parsing/text_rules.h"
#include "ai/pro/pro_json.h"
#include "ai/pro/service_url.h"

namespace qm::pro {

// Generated from config/pro_config.json.in at configure time.
extern const char kEmbeddedProConfig[];

namespace {

#ifdef QM_TEST_ENDPOINTS
std::mutex test_document_mutex;
std::optional<std::string> test_document;
#endif

// Returns a copy, since a test may replace its document as soon as the lock is released.
std::string embedded_document() {
#ifdef QM_TEST_ENDPOINTS
  std::lock_guard lock(test_document_mutex);
  if (test_document) return *test_document;
#endif
  return kEmbeddedProConfig;
}

std::string_view without_trailing_slashes(std::string_view text) {
  while (text.ends_with('/')) text.remove_suffix(1);
  return text;
}

Result<std::string> read_member(const nlohmann::json& document, std::string_view key) {
  const auto member = document.find(key);
  if (member == document.end()) return fail("missing member `" + std::string(key) + "`");
  if (!member->is_string()) return fail("member `" + std::string(key) + "` is not a text");
  return std::string(ai::trim_text(member->get_ref<const std::string&>()));
}

Result<ProConfig> read_config(std::string_view text) {
  auto document = parse_json_unique_members(text);
  if (!document) return fail(document.error());
  if (!document->is_object()) return fail("the document is not an object");
  ProConfig config;
  // Members are read in this order and the first bad one ends the read, so with several faults the
  // error names the earliest.
  const std::array<std::pair<std::string_view, std::string*>, 5> members = {{
      {"gatewayBaseUrl", &config.gatewayBaseUrl},
      {"functionsBaseUrl", &config.functionsBaseUrl},
      {"supabaseUrl", &config.supabaseUrl},
      {"supabaseAnonKey", &config.supabaseAnonKey},
      {"providerId", &config.providerId},
  }};
  for (const auto& [key, target] : members) {
    auto value = read_member(*document, key);
    if (!value) return fail(value.error());
    *target = std::move(*value);
  }
  // Trimming lets a path be joined with one "/": "host/api//" becomes "host/api". supabaseUrl
  // keeps its slashes.
  config.gatewayBaseUrl = std::string(without_trailing_slashes(config.gatewayBaseUrl));
  config.functionsBaseUrl = std::string(without_trailing_slashes(config.functionsBaseUrl));
  return config;
}

}  // namespace

Result<ProConfig> parse_pro_config(std::string_view document) {
  auto config = read_config(document);
  if (!config) return fail("parse Pro configuration: " + config.error());
  return config;
}

Result<ProConfig> parse_embedded_config() {
  return parse_pro_config(embedded_document());
}

bool pro_config_usable(const ProConfig& config) {
  return is_service_url(config.gatewayBaseUrl) && is_service_url(config.functionsBaseUrl) &&
         is_service_url(config.supabaseUrl) && !config.supabaseAnonKey.empty() &&
         !config.providerId.empty();
}

Result<ProConfig> load_pro_config(std::string_view unusable_code) {
  auto config = parse_embedded_config();
  if (!config) return config;
  // The caller's code stands alone here, without the parse prefix, so it can be compared as a
  // whole.
  if (!pro_config_usable(*config)) return fail(std::string(unusable_code));
  return config;
}

bool pro_configured() {
  return load_pro_config("NOT_CONFIGURED").has_value();
}

#ifdef QM_TEST_ENDPOINTS
void set_pro_config_document_for_tests(std::optional<std::string> document) {
  std::lock_guard lock(test_document_mutex);
  test_document = std::move(document);
}
#endif

}  // namespace qm::pro
