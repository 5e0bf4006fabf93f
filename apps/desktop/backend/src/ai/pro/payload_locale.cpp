/*
 * Picks the locale and time zone for a hosted classification, trying the caller's argument, then
 * the environment, then a fixed default. Both resolvers therefore return a non-empty string and
 * need no error path. The environment is read through a lookup the caller can replace.
 */
#include "ai/pro/payload_locale.h"

#include <cstdlib>

#include "ai/parsing/text_rules.h"
#include "util/utf8.h"

namespace qm::pro {

namespace {

constexpr std::size_t kMaxLength = 64;

// An environment value that is set and valid UTF-8.
std::optional<std::string> unicode_env(const EnvLookup& env, std::string_view name) {
  auto value = env(name);
  if (!value || !utf8::is_valid(*value)) return std::nullopt;
  return value;
}

// "de_DE.UTF-8@euro" -> "de-DE"; nothing for C, POSIX, empty or over-long values.
std::optional<std::string> locale_from_env(std::string_view value) {
  std::string name(value.substr(0, value.find_first_of(".@")));
  for (char& c : name)
    if (c == '_') c = '-';
  // The checks run after the cut, so "C.UTF-8" becomes "C" and is refused like a plain "C".
  if (name.empty() || name == "C" || name == "POSIX" || name.size() > kMaxLength)
    return std::nullopt;
  return name;
}

bool is_zone_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '/' || c == '_';
}

// A zone name such as Europe/Berlin or Etc/GMT+5, or UTC in any letter case.
bool is_zone_name(std::string_view text) {
  if (text.empty() || text.size() > kMaxLength) return false;
  // Short names such as "CET" are refused here, and the resolver moves on to its next source.
  if (text.find('/') == std::string_view::npos && ai::ascii_lower(text) != "utc") return false;
  for (char c : text)
    if (!is_zone_byte(c)) return false;
  return true;
}

}  // namespace

std::optional<std::string> process_env(std::string_view name) {
  // getenv needs a null-terminated name, which a string_view does not promise, hence the temporary
  // string.
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string resolve_locale(const std::optional<std::string>& argument, const EnvLookup& env) {
  if (argument) {
    const auto trimmed = ai::trim_text(*argument);
    // An over-long argument is passed over, not shortened.
    if (!trimmed.empty() && trimmed.size() <= kMaxLength) return std::string(trimmed);
  }
  for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = unicode_env(env, name);
    if (!value) continue;
    // An unusable value does not end the search: with LC_ALL=C and LANG=de_DE.UTF-8 the result is
    // "de-DE".
    if (auto locale = locale_from_env(*value)) return *locale;
  }
  return "en-US";
}

std::string resolve_time_zone(const std::optional<std::string>& argument, const EnvLookup& env) {
  if (argument) {
    const auto trimmed = ai::trim_text(*argument);
    if (is_zone_name(trimmed)) return std::string(trimmed);
  }
  if (const auto value = unicode_env(env, "TZ")) {
    const auto trimmed = ai::trim_text(*value);
    if (is_zone_name(trimmed)) return std::string(trimmed);
  }
  return "UTC";
}

}  // namespace qm::pro
