/*
 * Follows a model's raw answer on its way to a list of items. extract_json_text cuts the JSON out
 * of surrounding prose, parse_strict_json reads JSON text and says where it breaks, and
 * parse_items_array goes from the whole answer to the array. Each step returns either a value or
 * an error text, and the tables hold both.
 */
#include <gtest/gtest.h>

#include "ai/parsing/answer_json.h"
#include "ai/parsing/json_cut.h"

namespace qm::ai {
namespace {

// The first { or [ decides which closer is looked for, and nothing between the two is parsed. In
// "See [1]. {"items":[]}" the opener is [, so the cut runs to the last ] and loses the final
// brace; turning down such a cut is left to the parser.
TEST(AiJsonCut, CutsFromFirstOpenerToLastCloserOfItsKind) {
  struct Case {
    std::string name;
    std::string answer;
    std::string cut;  // empty: the error below
    std::string_view error;
  };
  // An opener with no closer of its kind is incomplete, while a last closer that stands before the
  // opener is malformed. The blank answer holds U+2003: if trimming did not count it as white
  // space, the error would be the one for no JSON.
  const Case cases[] = {
      {"bare object", R"({"items":[]})", R"({"items":[]})", ""},
      {"prose around", "Sure! Here you go: {\"a\":1} Hope it helps.", R"({"a":1})", ""},
      {"fenced block", "Result:\n```json\n{\"items\":[{\"x\":\"}\"}]}\n```\n",
       R"({"items":[{"x":"}"}]})", ""},
      {"bare list", "  [1, 2]  ", "[1, 2]", ""},
      {"bracket before brace", "See [1]. {\"items\":[]}", "[1]. {\"items\":[]", ""},
      {"brace closer after list", "{\"a\":[1]} trailing ]", "{\"a\":[1]}", ""},
      {"braces inside strings are not matched", R"({"t":"{"} and {"u":"}"})",
       R"({"t":"{"} and {"u":"}"})", ""},
      {"trim uses Unicode white space", "\xE3\x80\x80{}\xC2\xA0", "{}", ""},
      {"empty", "", "", "AI returned an empty classification response."},
      {"white space only", " \n\t\xE2\x80\x83", "",
       "AI returned an empty classification response."},
      {"no JSON", "I cannot help with that.", "", "AI response did not contain JSON."},
      {"no closer", "{\"items\": [", "", "AI response JSON was incomplete."},
      {"list without closer", "[[[[", "", "AI response JSON was incomplete."},
      {"closer before opener", "} then {", "", "AI response JSON was malformed."},
      {"invalid UTF-8 around", "\xFF\xFE{\"a\":1}\xC3", "{\"a\":1}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cut = extract_json_text(c.answer);
    if (c.error.empty()) {
      ASSERT_TRUE(cut) << cut.error();
      EXPECT_EQ(*cut, c.cut);
    } else {
      ASSERT_FALSE(cut);
      EXPECT_EQ(cut.error(), c.error);
    }
  }
}

// Columns count from 1 and point at the character that broke the rule: in {"a":1,} the closing
// brace is the eighth. For 1e999 it is the last digit, as the number is judged only once it has
// been read whole.
TEST(AiJsonCut, StrictReaderNamesFaultLineAndColumn) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{\"a\":1,}",
       "syntax error while parsing object key - unexpected '}'; expected string "
       "literal at line 1, column 8"},
      {"{\"a\":\n  tru}", "syntax error while parsing value - invalid literal at line 2, column 6"},
      {"[1] x",
       "syntax error while parsing value - invalid literal; expected end of input at line 1, "
       "column 5"},
      {"[1e999]", "number out of range at line 1, column 6"},
      {"[\"a\xFF\"]",
       "syntax error while parsing value - invalid string: ill-formed UTF-8 byte "
       "at line 1, column 4"},
      {"{/*c*/}",
       "syntax error while parsing object key - invalid literal; expected string literal at line "
       "1, column 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_strict_json(c.text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), c.error);
  }
  EXPECT_TRUE(parse_strict_json(" {\"a\": [1, 2.5, \"x\", null, true]} \n"));
}

TEST(AiJsonCut, FaultNeverQuotesTheAnswer) {
  // The lead byte C3 needs a continuation byte but gets ], so the fault turns up only after
  // 100,000 characters of the string have been read.
  const std::string long_string = "[\"" + std::string(100000, 'x') + "\xC3";
  const auto parsed = parse_strict_json(long_string + "]");
  ASSERT_FALSE(parsed);
  EXPECT_LT(parsed.error().size(), 200u);
  EXPECT_EQ(parsed.error().find("xxxx"), std::string::npos);
}

TEST(AiJsonCut, ItemsListShapes) {
  struct Case {
    std::string answer;
    std::string items;  // empty: error
    std::string_view error;
  };
  // Both an object with an items array and a bare list are accepted. Items that are an object or
  // null give the same error as a missing key. Text after the list is cut away, so ["a"] "b"
  // yields ["a"].
  const Case cases[] = {
      {R"({"items":[1,2],"note":"x"})", "[1,2]", ""},
      {R"([{"title":"a"}])", R"([{"title":"a"}])", ""},
      {R"({"items":[]})", "[]", ""},
      {R"({"tasks":[1]})", "", "AI JSON must include an items array."},
      {R"({"items":{"a":1}})", "", "AI JSON must include an items array."},
      {R"({"items":null})", "", "AI JSON must include an items array."},
      {R"(["a"] "b")", R"(["a"])", ""},
      {"[1,]", "", "AI returned invalid JSON: syntax error while parsing value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto items = parse_items_array(c.answer);
    // An empty list is written as [] in the table, so an empty string is free to mark the error
    // cases.
    if (c.items.empty()) {
      ASSERT_FALSE(items);
      // Compared by its start, since the parser's message goes on after this text.
      EXPECT_TRUE(items.error().starts_with(c.error)) << items.error();
    } else {
      ASSERT_TRUE(items) << items.error();
      EXPECT_EQ(items->dump(), c.items);
    }
  }
}

}  // namespace
}  // namespace qm::ai
