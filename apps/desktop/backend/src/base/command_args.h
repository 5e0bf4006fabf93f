#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/tray_labels.h"
#include "util/result.h"

namespace qm {

enum class ArgKind { Text, OptionalText, Boolean, Number, TextList, TrayLabels };

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
};

// Arguments already checked against a command's list; the accessors cannot fail.
class Args {
 public:
  Args() = default;
  explicit Args(nlohmann::json values) : values_(std::move(values)) {}

  std::string text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  bool boolean(std::string_view key) const;
  double number(std::string_view key) const;
  std::vector<std::string> texts(std::string_view key) const;
  TrayLabels tray_labels(std::string_view key) const;

 private:
  const nlohmann::json& at(std::string_view key) const;
  nlohmann::json values_ = nlohmann::json::object();
};

// Reads the arguments in list order; the first that fails ends the reading with
// "invalid args `{key}` for command `{name}`: {detail}".
Result<Args> read_args(std::string_view command, std::span<const ArgSpec> specs,
                       const nlohmann::json& raw);

// "invalid type: {found}, expected {expected}" — never includes the value itself,
// which may be a secret such as an API key.
std::string type_mismatch(const nlohmann::json& found, std::string_view expected);

}  // namespace qm
