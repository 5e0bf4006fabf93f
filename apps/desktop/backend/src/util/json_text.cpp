/*
 * Writes ordered JSON as compact text and lets JSON written beforehand be embedded in it. Such
 * text travels in a binary value marked by its subtype, and the writer copies it out unchanged.
 * Strings for both output kinds, std::string and JsonBytes, go through one escaping template;
 * ill-formed UTF-8 and value kinds not handled here go to the library's own dump.
 */
#include "util/json_text.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "util/utf8.h"

namespace qm {

namespace {

using nlohmann::ordered_json;

// Marks a binary value as JSON text written beforehand ('J').
constexpr std::uint8_t kPrewritten = 0x4A;

std::string library_text(const ordered_json& value) {
  // The -1 asks for no line breaks. The replace handler puts U+FFFD in place of ill-formed bytes,
  // where the default handler would throw.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void put(std::string& out, std::string_view text) {
  out.append(text);
}
void put(JsonBytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Appends the quoted string; false (with nothing appended) when it is not well-formed UTF-8.
template <class Out>
bool append_string(Out& out, std::string_view text) {
  if (!utf8::is_valid(text)) return false;
  out.push_back('"');
  // `run` is the start of the stretch not yet copied. Plain characters only advance `at`; the
  // stretch is copied in one go when an escape or the end is reached.
  std::size_t run = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c != '"' && c != '\\') {  // UTF-8 sequences pass as they are
      ++at;
      continue;
    }
    put(out, text.substr(run, at - run));
    switch (c) {
      case '"':
        put(out, "\\\"");
        break;
      case '\\':
        put(out, "\\\\");
        break;
      case '\b':
        put(out, "\\b");
        break;
      case '\f':
        put(out, "\\f");
        break;
      case '\n':
        put(out, "\\n");
        break;
      case '\r':
        put(out, "\\r");
        break;
      case '\t':
        put(out, "\\t");
        break;
      default: {
        static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
        put(out, "\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0F]);
      }
    }
    // The next stretch starts after the escaped character, which has been written already.
    run = ++at;
  }
  put(out, text.substr(run));
  out.push_back('"');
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
        // A refused key has appended nothing, so the library can write the whole quoted key
        // without doubling the opening quote.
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
    case ordered_json::value_t::binary:
      // The text is copied without being parsed, so it must be one complete JSON value or the
      // surrounding output is malformed. Binary values without the mark go to the library.
      if (auto text = prewritten_text(value)) {
        out.append(*text);
        break;
      }
      out += library_text(value);
      break;
    default:
      // Floating-point numbers, booleans and null end up here.
      out += library_text(value);
  }
}

}  // namespace

std::string json_text(const ordered_json& value) {
  std::string out;
  append_value(out, value);
  return out;
}

void append_json_string(JsonBytes& out, std::string_view text) {
  if (!append_string(out, text)) put(out, library_text(ordered_json(text)));
}

// Adds neither quotes, escapes nor commas; the caller keeps the surrounding JSON well-formed.
void append_json_raw(JsonBytes& out, std::string_view text) {
  put(out, text);
}

ordered_json prewritten_json(JsonBytes&& text) {
  return ordered_json::binary(std::move(text), kPrewritten);
}

std::optional<std::string_view> prewritten_text(const ordered_json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& bytes = value.get_binary();
  if (!bytes.has_subtype() || bytes.subtype() != kPrewritten) return std::nullopt;
  // The view points into the value's own buffer, so it must not outlive or be kept across a change
  // of that value.
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ordered_json expand_prewritten(ordered_json value) {
  // Looks at the outermost value only; marked values nested in an object or array stay as they
  // are. Text that is not valid JSON makes parse throw.
  if (auto text = prewritten_text(value)) return ordered_json::parse(*text);
  return value;
}

}  // namespace qm
