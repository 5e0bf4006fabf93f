#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::pro {

// Reads one environment variable: nothing when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_env(std::string_view name);

// The locale sent with a hosted classification: the argument trimmed when it is 1 to 64
// bytes, else the first usable of LC_ALL, LC_MESSAGES and LANG ("de_DE.UTF-8" gives
// "de-DE"; "C" and "POSIX" do not count), else "en-US".
std::string resolve_locale(const std::optional<std::string>& argument,
                           const EnvLookup& env = process_env);

// The time zone sent with a hosted classification: the argument trimmed when it reads as a
// zone name, else TZ when it does, else "UTC".
std::string resolve_time_zone(const std::optional<std::string>& argument,
                              const EnvLookup& env = process_env);

}  // namespace qm::pro
