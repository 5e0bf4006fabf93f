/*
 * Gets the list of items out of a model's free-form answer. The JSON part is cut from the text,
 * read strictly into a tree, and reduced to either the bare array or the `items` array of an
 * object. A SAX reader derived from the library's DOM builder records the fault and its position,
 * so that errors can be worded without quoting the answer. Callers choose the wording through
 * `AnswerTexts`.
 */
#include "ai/parsing/answer_json.h"

#include <string>

#include "ai/parsing/json_cut.h"
#include "util/utf8_lossy.h"

namespace qm::ai {

namespace {

using nlohmann::json;

struct ReaderFault {
  std::string description;
  std::size_t line = 0;
  std::size_t column = 0;
};

// The reader's fault without its "[json.exception...]" tag, its position (given apart) and
// the token it last read (answer text that could be long or malformed).
std::string fault_description(const nlohmann::detail::exception& ex, const std::string& token) {
  // Fault 406 is a number too large for a double. The library's message quotes that number, so a
  // fixed text is used instead.
  if (ex.id == 406) return "number out of range";
  std::string text = ex.what();
  if (const auto tag_end = text.find("] "); tag_end != std::string::npos)
    text.erase(0, tag_end + 2);
  if (text.starts_with("parse error")) {
    if (const auto colon = text.find(": "); colon != std::string::npos) text.erase(0, colon + 2);
  }
  const std::string last_read = "; last read: '" + token + "'";
  if (const auto at = text.find(last_read); at != std::string::npos)
    text.erase(at, last_read.size());
  return utf8::to_valid(text);
}

// Builds the tree like the library's own reader, keeping the fault and where it happened.
class FaultKeepingReader : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The false turns off the base class's exceptions: a fault is marked as an error and stops the
  // parse by returning false.
  explicit FaultKeepingReader(json& root) : json_sax_dom_parser(root, false) {}

  template <class Exception>
  bool parse_error(nlohmann::detail::position_t position, const std::string& token,
                   const Exception& ex) {
    // The library's position also converts to a plain offset, but this overload is the exact match
    // and keeps line and column. Lines are counted from 0, hence the + 1.
    fault_ = {fault_description(ex, token), position.lines_read + 1,
              position.chars_read_current_line};
    return json_sax_dom_parser::parse_error(position.chars_read_total, token, ex);
  }

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    fault_ = {fault_description(ex, token), 1, position};
    return json_sax_dom_parser::parse_error(position, token, ex);
  }

  const ReaderFault& fault() const { return fault_; }

 private:
  ReaderFault fault_;
};

}  // namespace

Result<json> parse_strict_json(std::string_view text) {
  json root;
  FaultKeepingReader reader(root);
  bool parsed = false;
  try {
    // The last two arguments demand that nothing follows the value and that comments are errors.
    parsed = json::sax_parse(text, &reader, json::input_format_t::json, true, false);
  } catch (const json::exception& ex) {
    return fail(fault_description(ex, {}));
  }
  if (!parsed || reader.is_errored()) {
    const auto& fault = reader.fault();
    return fail(fault.description + " at line " + std::to_string(fault.line) + ", column " +
                std::to_string(fault.column));
  }
  return root;
}

Result<json> read_items_list(std::string_view answer, const AnswerTexts& texts) {
  auto cut = extract_json_text(answer);
  if (!cut) return fail(cut.error());
  auto root = parse_strict_json(*cut);
  if (!root) return fail(std::string(texts.invalid_json) + root.error());
  if (root->is_array()) return std::move(*root);
  if (root->is_object()) {
    const auto items = root->find("items");
    if (items != root->end() && items->is_array()) return std::move(*items);
  }
  return fail(std::string(texts.missing_items));
}

Result<json> parse_items_array(std::string_view answer) {
  return read_items_list(answer, kStageTexts);
}

}  // namespace qm::ai
