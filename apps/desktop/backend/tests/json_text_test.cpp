/*
 * Compares the project's own JSON writer byte for byte with the output of nlohmann's dump, first
 * on chosen edge cases and then on random values. The library is the reference, so the expected
 * text is mostly computed and not written out. JSON that was already serialized and travels inside
 * a value as tagged binary is the exception: it must come out unchanged, also when nested, and
 * still be parsed on request.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "util/json_text.h"

namespace qm {
namespace {

using nlohmann::ordered_json;

// The arguments ask for compact output, leave valid non-ASCII characters unescaped and replace
// broken UTF-8 with U+FFFD. The default handler would throw on the broken strings used below.
std::string library_text(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

TEST(JsonText, WritesWhatTheLibraryWrites) {
  // The length is given because the text holds a NUL, which would otherwise end it after "a".
  const std::string controls = std::string("a\0b", 3) + "\x01\x1f\x7f\b\f\n\r\t\"\\/";
  // The numbers reach both ends of the 64-bit range; the smallest is written as a subtraction
  // because its digits alone do not fit a signed literal. The strings cover broken UTF-8 of
  // several kinds, and the last entry has it in a key.
  const ordered_json cases[] = {
      nullptr,
      true,
      false,
      0,
      -12,
      18446744073709551615ULL,
      -9223372036854775807LL - 1,
      1.5,
      -0.0,
      1e300,
      "",
      controls,
      "caf\xC3\xA9 \xE2\x80\xA8 \xF0\x9F\x98\x80 \xEF\xBF\xBF",
      "bad \xC3 lead",
      "overlong \xC0\xAF and \xE0\x80\xAF",
      "surrogate \xED\xA0\x80 and high \xF4\x90\x80\x80",
      "cut at the end \xF0\x9F\x98",
      ordered_json::array(),
      ordered_json::object(),
      ordered_json::parse(R"({"z":1,"a":[true,null,{"k\n":"v\"","":[]}],"m":{}})"),
      ordered_json{{"files",
                    {{{"path", "Tasks/a.md"},
                      {"content", "---\nid: a\n---\n"},
                      {"mtimeMs", 1700000000000ULL},
                      {"contentHash", "ab"}}}},
                   {"errors", {"Tasks/b.md: bad \xFF"}}},
      ordered_json{{"key \xFF", 1}},
  };
  for (const auto& value : cases)
    EXPECT_EQ(json_text(value), library_text(value)) << library_text(value);
}

TEST(JsonText, AgreesWithTheLibraryOnRandomBytesAndNesting) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 random(20261217);
  const auto text = [&] {
    std::string bytes(random() % 24, '\0');
    // About half of the strings stay below 0x80 and test escaping alone. The others use all byte
    // values and are mostly broken UTF-8. Lengths run from 0 to 23.
    const bool ascii = random() % 2 == 0;
    for (auto& byte : bytes) {
      byte = static_cast<char>(ascii ? random() % 0x80 : random() % 0x100);
    }
    return bytes;
  };
  for (int round = 0; round < 2000; ++round) {
    ordered_json value = ordered_json::object();
    for (int i = 0; i < 4; ++i) {
      ordered_json list = ordered_json::array(
          {text(), static_cast<std::int64_t>(random()) - 99, random() % 2 == 0, nullptr});
      // Equal random keys just overwrite each other, so an object may hold fewer than four
      // entries.
      value[text()] = {{"list", list}, {"text", text()}};
    }
    ASSERT_EQ(json_text(value), library_text(value)) << library_text(value);
  }
}

TEST(JsonText, PrewrittenTextIsWrittenAsItIsAndParsedBack) {
  const std::string inner = R"({"b":[1,"x\n"],"a":null})";
  const ordered_json value = prewritten_json(JsonBytes(inner.begin(), inner.end()));
  EXPECT_EQ(prewritten_text(value), inner);
  EXPECT_EQ(json_text(value), inner);
  EXPECT_EQ(json_text(ordered_json{{"ok", value}}), R"({"ok":)" + inner + "}");
  EXPECT_EQ(json_text(expand_prewritten(value)), inner);  // key order kept
  // Other binary values are no text of ours.
  const ordered_json other = ordered_json::binary({'{', '}'}, 7);
  // The bytes look like JSON, but the binary subtype is a different one, so the value is written
  // as the library writes binary data.
  EXPECT_FALSE(prewritten_text(other));
  EXPECT_EQ(json_text(other), library_text(other));
  // An ordinary string that happens to hold JSON must not be taken for prewritten text either.
  EXPECT_FALSE(prewritten_text(ordered_json("{}")));
}

TEST(JsonText, AppendedStringsMatchTheLibrary) {
  for (const std::string& text :
       {std::string(), std::string("a\0\x1f\"\\ \xC3\xA9", 10), std::string("bad \xFF end")}) {
    JsonBytes out;
    append_json_string(out, text);
    EXPECT_EQ(std::string(out.begin(), out.end()), library_text(ordered_json(text)));
  }
}

}  // namespace
}  // namespace qm
