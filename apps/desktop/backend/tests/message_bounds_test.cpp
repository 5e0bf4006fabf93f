/*
 * Checks the size and depth limits a command message must meet before it runs, and the escaping of
 * input that is quoted back in messages. The bounds check only scans the text: unclosed or blank
 * input passes or fails by its depth and size, not as JSON.
 */
#include "util/message_bounds.h"

#include <gtest/gtest.h>

#include "util/quoted_input.h"

namespace qm {
namespace {

std::string nested(std::size_t levels, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (std::size_t i = 0; i < levels; ++i) text += open;
  for (std::size_t i = 0; i < levels; ++i) text += close;
  return text;
}

TEST(MessageBounds, DepthAndSizeTable) {
  const std::string too_deep =
      "Command message nests deeper than 32 levels, so the app did not run it.";
  const std::string too_large = "Command message is larger than 32 MB, so the app did not run it.";
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  };
  // Depth 32 is the last accepted. In the rows that start with an escaped backslash, the next
  // quote closes the string, so the outer bracket plus nested(31) makes 32 and nested(32) makes
  // 33.
  const Case cases[] = {
      {R"({"kind":"invoke","cmd":"vault_ensure","args":{"rootPath":"/v"}})", ""},
      {nested(32), ""},
      {nested(33), too_deep},
      {nested(200000, "{\"a\":", "}"), too_deep},
      {"[[[[" + std::string(40, '[') + "\"unclosed", too_deep},
      // Brackets inside strings, also after escaped quotes, do not count.
      {"{\"a\":\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}", ""},
      {"[\"\\\\\"," + nested(31) + "]", ""},
      {"[\"\\\\\"," + nested(32) + "]", too_deep},
      // Stray closers cannot buy depth back.
      {"]]]]" + nested(33), too_deep},
      {std::string(kMessageByteLimit, ' '), ""},
      {std::string(kMessageByteLimit + 1, ' '), too_large},
  };
  for (const auto& c : cases) {
    const auto checked = check_message_bounds(c.text);
    EXPECT_EQ(checked ? std::string() : checked.error(), c.error) << c.text.substr(0, 60);
  }
}

TEST(QuotedInput, EscapesControlCharactersOnly) {
  // The explicit length keeps the zero byte, where a plain literal would end.
  EXPECT_EQ(quoted_input(std::string("a\0b", 3)), "a\\u0000b");
  EXPECT_EQ(quoted_input("line\nnext\r\t\x1f\x7f"), "line\\u000anext\\u000d\\u0009\\u001f\\u007f");
  EXPECT_EQ(quoted_input("Tasks/caf\u00e9 \"x\" \\ 2025-03-01"),
            "Tasks/caf\u00e9 \"x\" \\ 2025-03-01");
  // Bytes that are not valid UTF-8 pass through unchanged.
  EXPECT_EQ(quoted_input("\xff\xfe"), "\xff\xfe");
}

}  // namespace
}  // namespace qm
