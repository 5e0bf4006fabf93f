/*
 * Turns raw settings into a LocalAiConfig with defaults filled in. The address is completed first
 * and parsed afterwards; then each rule can refuse it with its own text, and only an accepted
 * address is rewritten to its final form.
 */
#include "ai/local_runtime/local_ai_config.h"

#include "ai/parsing/text_rules.h"
#include "base/url.h"

namespace qm::ai {

namespace {

// Absent and blank text both give the fallback.
std::string trimmed_or(const std::optional<std::string>& text, std::string_view fallback) {
  const std::string_view value = text ? trim_text(*text) : std::string_view();
  return std::string(value.empty() ? fallback : value);
}

void drop_trailing_slashes(std::string& text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
}

}  // namespace

Result<LocalAiConfig> local_ai_config(const std::optional<std::string>& model,
                                      const std::optional<std::string>& base_url,
                                      const std::optional<std::string>& runtime_mode) {
  LocalAiConfig config;
  config.model = trimmed_or(model, kDefaultLocalModel);

  std::string address = trimmed_or(base_url, kDefaultLocalBaseUrl);
  // Slashes go first, so an address ending in ":1234/v1/" does not get a second "/v1", and one
  // ending in ":1234/" becomes ":1234/v1".
  drop_trailing_slashes(address);
  if (!(address.size() >= 3 && address.ends_with("/v1"))) address += "/v1";
  const auto url = parse_url(address);
  if (!url) return fail("Local AI server URL is invalid: " + url.error());
  if (url->scheme != "http" && url->scheme != "https")
    return fail("Local AI server URL must use http or https.");
  if (!is_loopback_host(*url))
    return fail(
        "Local AI server URL must point to this computer, such as http://127.0.0.1:1234/v1.");
  if (url->has_user || url->has_password || url->has_query || url->has_fragment)
    return fail("Local AI server URL must be a plain address, such as http://127.0.0.1:1234/v1.");
  std::string text = url->text;
  // Any letter case of the name is caught. With the literal address, requests no longer depend on
  // how the name resolves.
  if (ascii_lower(*url->host) == "localhost") {
    auto pinned = replace_url_host(text, "127.0.0.1");
    if (!pinned) return fail("Local AI server URL is invalid: " + pinned.error());
    text = std::move(*pinned);
  }
  // The client appends "/chat/completions", so a slash left here would be doubled.
  drop_trailing_slashes(text);
  config.base_url = std::move(text);

  const std::string_view mode = runtime_mode ? trim_text(*runtime_mode) : std::string_view();
  // The match is exact: absent, blank, "Manual" or unknown text all select "lmstudio".
  config.runtime_mode = mode == "manual" ? "manual" : "lmstudio";
  return config;
}

}  // namespace qm::ai
