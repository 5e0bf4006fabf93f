/*
 * Checks the raw JSON arguments of a command against its declared list and hands the body an Args
 * object with typed accessors. read_args walks the list, check_value judges each value by kind,
 * and only listed keys are copied. The accessors lean on that check: they return neutral values
 * for absent keys and convert list items without testing them again.
 */
#include "base/command_args.h"

#include <array>

namespace qm {

using nlohmann::json;

namespace {

std::string_view json_kind(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean";
    case json::value_t::string:
      return "string";
    // Signed and unsigned integers share one name, so the sign of a number does not change the
    // error text.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer";
    case json::value_t::number_float:
      return "floating point number";
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

// The order matters: it is the order of the array form and must match the field pointers in
// Args::tray_labels.
constexpr std::array<std::string_view, 4> kTrayKeys = {"quickAdd", "showApp", "hide", "quit"};

// Checks one value against its kind; answers the detail text on failure.
std::optional<std::string> check_value(const json& value, ArgKind kind) {
  switch (kind) {
    case ArgKind::Text:
      if (!value.is_string()) return type_mismatch(value, "a string");
      return std::nullopt;
    case ArgKind::OptionalText:
      if (!value.is_string() && !value.is_null()) return type_mismatch(value, "a string or null");
      return std::nullopt;
    case ArgKind::Boolean:
      if (!value.is_boolean()) return type_mismatch(value, "a boolean");
      return std::nullopt;
    case ArgKind::Number:
      if (!value.is_number()) return type_mismatch(value, "a number");
      return std::nullopt;
    case ArgKind::TextList:
      if (!value.is_array()) return type_mismatch(value, "a sequence of strings");
      // The first item that is not a string ends the check, and the error names that item's type,
      // not the list's. An empty list passes.
      for (const auto& item : value) {
        if (!item.is_string()) return type_mismatch(item, "a string");
      }
      return std::nullopt;
    case ArgKind::TrayLabels:
      if (value.is_array()) {
        // The array form is positional and must be complete: three items give "invalid length 3,
        // expected an array of 4 strings".
        if (value.size() != kTrayKeys.size()) {
          return "invalid length " + std::to_string(value.size()) +
                 ", expected an array of 4 strings";
        }
        for (const auto& item : value) {
          if (!item.is_string()) return type_mismatch(item, "a string");
        }
        return std::nullopt;
      }
      if (!value.is_object()) return type_mismatch(value, "struct TrayLabels");
      // The object form needs all four keys; extra keys are not looked at.
      for (auto key : kTrayKeys) {
        const auto found = value.find(std::string(key));
        if (found == value.end()) return "missing field `" + std::string(key) + "`";
        if (!found->is_string()) return type_mismatch(*found, "a string");
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::string type_mismatch(const json& found, std::string_view expected) {
  // A number 5 where text is wanted gives "invalid type: integer, expected a string".
  return "invalid type: " + std::string(json_kind(found)) + ", expected " + std::string(expected);
}

Result<Args> read_args(std::string_view command, std::span<const ArgSpec> specs, const json& raw) {
  json values = json::object();
  for (const auto& spec : specs) {
    auto error = [&](const std::string& detail) {
      return fail("invalid args `" + std::string(spec.key) + "` for command `" +
                  std::string(command) + "`: " + detail);
    };
    // Tested inside the loop, so a command with an empty list accepts any payload. Null passes
    // here and is then treated as an object with no keys.
    if (!raw.is_object() && !raw.is_null()) {
      return error("command " + std::string(command) + " expected a value for key " +
                   std::string(spec.key) + " but the IPC call used a bytes payload");
    }
    const auto found = raw.is_object() ? raw.find(std::string(spec.key)) : raw.end();
    const bool absent = !raw.is_object() || found == raw.end();
    if (absent) {
      // A missing optional key is simply not stored; optional_text then answers nothing, just as
      // it does for an explicit null.
      if (spec.kind == ArgKind::OptionalText) continue;
      return error("command " + std::string(command) + " missing required key " +
                   std::string(spec.key));
    }
    if (auto detail = check_value(*found, spec.kind)) return error(*detail);
    // Copying key by key drops whatever the caller sent beyond the declared list.
    values[std::string(spec.key)] = *found;
  }
  return Args(std::move(values));
}

const json& Args::at(std::string_view key) const {
  // Static because at returns a reference, which must still be valid after the call when the key
  // is absent.
  static const json null_value;
  const auto found = values_.find(std::string(key));
  return found == values_.end() ? null_value : *found;
}

std::string Args::text(std::string_view key) const {
  const auto& value = at(key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

std::optional<std::string> Args::optional_text(std::string_view key) const {
  const auto& value = at(key);
  // Covers both a stored null and a key that was never stored.
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

bool Args::boolean(std::string_view key) const {
  const auto& value = at(key);
  return value.is_boolean() && value.get<bool>();
}

double Args::number(std::string_view key) const {
  const auto& value = at(key);
  return value.is_number() ? value.get<double>() : 0.0;
}

std::vector<std::string> Args::texts(std::string_view key) const {
  const auto& value = at(key);
  std::vector<std::string> out;
  if (value.is_array()) {
    // The conversion throws on an item that is not a string, so it relies on the key having been
    // declared as TextList.
    for (const auto& item : value) out.push_back(item.get<std::string>());
  }
  return out;
}

TrayLabels Args::tray_labels(std::string_view key) const {
  const auto& value = at(key);
  TrayLabels labels;
  std::array<std::string*, 4> fields = {&labels.quick_add, &labels.show_app, &labels.hide,
                                        &labels.quit};
  // Index i ties kTrayKeys to the fields: the array form reads position i, the object form reads
  // key i. An absent value leaves the labels as constructed.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (value.is_array()) {
      *fields[i] = value.at(i).get<std::string>();
    } else if (value.is_object()) {
      *fields[i] = value.at(std::string(kTrayKeys[i])).get<std::string>();
    }
  }
  return labels;
}

}  // namespace qm
