/*
 * Adds a duplicate-member check to JSON parsing and offers small helpers for writing compact JSON
 * and reading text members. A document is parsed twice: once for its value, then through
 * DuplicateFinder, whose own tree is thrown away.
 */
#include "ai/pro/pro_json.h"

#include <set>
#include <vector>

#include "ai/parsing/answer_json.h"
#include "ai/parsing/text_rules.h"

namespace qm::pro {

using nlohmann::json;

namespace {

// Walks the events of a document that already parsed and notes a member named twice.
class DuplicateFinder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The false turns exceptions off in the base parser.
  explicit DuplicateFinder(json& root) : json_sax_dom_parser(root, false) {}

  bool start_object(std::size_t size) {
    // One set per open object: {"a":{"a":1}} passes, while {"a":1,"a":2} is a duplicate.
    seen_.emplace_back();
    return json_sax_dom_parser::start_object(size);
  }
  bool end_object() {
    seen_.pop_back();
    return json_sax_dom_parser::end_object();
  }
  bool key(json::string_t& name) {
    if (!seen_.back().insert(name).second) {
      duplicate_ = name;
      // Returning false stops the walk, so the first duplicate is the one reported.
      return false;
    }
    return json_sax_dom_parser::key(name);
  }
  const std::optional<std::string>& duplicate() const { return duplicate_; }

 private:
  std::vector<std::set<std::string>> seen_;
  std::optional<std::string> duplicate_;
};

}  // namespace

Result<json> parse_json_unique_members(std::string_view text) {
  auto value = ai::parse_strict_json(text);
  if (!value) return value;
  json scratch;
  DuplicateFinder finder(scratch);
  // The result is ignored because the text already parsed; only a duplicate matters here.
  json::sax_parse(text, &finder, json::input_format_t::json, false, false);
  if (finder.duplicate()) return fail("duplicate member `" + *finder.duplicate() + "`");
  return value;
}

// Invalid UTF-8 inside a text is written as U+FFFD; the default handler would throw instead.
std::string compact_json(const json& value) {
  // nlohmann's objects are ordered maps of std::string, whose comparison is byte order.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<std::string> json_string_field(const json& value, std::string_view name) {
  if (!value.is_object()) return std::nullopt;
  const auto member = value.find(name);
  if (member == value.end() || !member->is_string()) return std::nullopt;
  const auto trimmed = ai::trim_text(member->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace qm::pro
