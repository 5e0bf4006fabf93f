#include <gtest/gtest.h>

#include "ai/parsing/capture_text.h"

namespace qm::ai {
namespace {

constexpr std::string_view kNoLines = "Enter at least one task to classify.";
constexpr std::string_view kTooManyLines = "Classify at most 50 task lines at once.";
constexpr std::string_view kTooLong = "AI classification input must stay under 8000 characters.";

std::string lines(std::size_t count, std::string_view separator) {
  std::string text;
  for (std::size_t i = 1; i <= count; ++i) {
    if (i > 1) text += separator;
    text += "task " + std::to_string(i);
  }
  return text;
}

std::string repeat(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(AiCaptureText, LimitsAndTheirOrder) {
  struct Case {
    std::string name;
    std::string text;
    std::string_view error;  // empty: passes
  };
  const Case cases[] = {
      {"empty", "", kNoLines},
      {"blanks tabs and breaks", " \t\n\r\n  \n\t", kNoLines},
      {"ideographic spaces only", "\xE3\x80\x80\xE3\x80\x80", kNoLines},
      {"50 lines", lines(50, "\n"), ""},
      {"50 lines with blank lines between", lines(50, "\n \n\n"), ""},
      {"51 lines", lines(51, "\n"), kTooManyLines},
      {"51 long lines report the count", lines(51, repeat("x", 200) + "\n"), kTooManyLines},
      {"8000 characters", repeat("a", 8000), ""},
      {"8001 characters", repeat("a", 8001), kTooLong},
      {"4000 + LF + 4000", repeat("a", 4000) + "\n" + repeat("b", 4000), kTooLong},
      {"8000 two-byte characters", repeat("\xC3\xA9", 8000), ""},
      {"8000 four-byte characters", repeat("\xF0\x9F\x98\x80", 8000), ""},
      {"8001 three-byte characters", repeat("\xE2\x82\xAC", 8001), kTooLong},
      {"8000 after trimming", "  \xE3\x80\x80" + repeat("a", 8000) + " \t", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepared = prepare_capture_text(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(prepared) << prepared.error();
    } else {
      ASSERT_FALSE(prepared);
      EXPECT_EQ(prepared.error(), c.error);
    }
  }
}

TEST(AiCaptureText, LinesAreTrimmedAndJoinedByOneLineFeed) {
  struct Case {
    std::string text;
    std::string prepared;
  };
  const Case cases[] = {
      {"  buy milk  \n\n\tcall mum\n", "buy milk\ncall mum"},
      {"buy milk\r\ncall mum\r\n", "buy milk\ncall mum"},
      {"a\rb\nc", "a\rb\nc"},  // a lone CR does not split
      {"inner   spacing\tkept", "inner   spacing\tkept"},
      {"one\n\xE3\x80\x80\xE3\x80\x80\ntwo", "one\ntwo"},
      {"\xC2\xA0x\xE2\x80\xAF\n\xC2\x85y\xE2\x80\xA8", "x\ny"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto prepared = prepare_capture_text(c.text);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(*prepared, c.prepared);
  }
}

TEST(AiCaptureText, CrLfCaptureEqualsLfCapture) {
  EXPECT_EQ(prepare_capture_text(lines(50, "\r\n")), prepare_capture_text(lines(50, "\n")));
}

}  // namespace
}  // namespace qm::ai
