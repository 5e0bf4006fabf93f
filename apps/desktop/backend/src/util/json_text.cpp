#include "util/json_text.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "util/utf8.h"

namespace qm {

namespace {

using nlohmann::ordered_json;

std::string library_text(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Appends the quoted string; false (with nothing appended) when it is not well-formed UTF-8.
bool append_string(std::string& out, std::string_view text) {
  if (!utf8::is_valid(text)) return false;
  out += '"';
  std::size_t run = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c != '"' && c != '\\') {  // UTF-8 sequences pass as they are
      ++at;
      continue;
    }
    out.append(text.substr(run, at - run));
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
      }
    }
    run = ++at;
  }
  out.append(text.substr(run));
  out += '"';
  return true;
}

void append_value(std::string& out, const ordered_json& value) {
  switch (value.type()) {
    case ordered_json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        if (!append_string(out, key)) out += library_text(ordered_json(key));
        out += ':';
        append_value(out, item);
      }
      out += '}';
      break;
    }
    case ordered_json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        append_value(out, item);
      }
      out += ']';
      break;
    }
    case ordered_json::value_t::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      break;
    case ordered_json::value_t::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      break;
    case ordered_json::value_t::string:
      if (!append_string(out, value.get_ref<const std::string&>())) out += library_text(value);
      break;
    default:
      out += library_text(value);
  }
}

}  // namespace

std::string json_text(const ordered_json& value) {
  std::string out;
  append_value(out, value);
  return out;
}

}  // namespace qm
