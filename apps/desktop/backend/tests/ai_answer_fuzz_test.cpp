/*
 * Feeds damaged, random and very large model answers to the JSON cutter and the three answer
 * parsers. check_answer holds the shared rules: an accepted answer must keep its counts, lengths
 * and number ranges, and a refused one must carry a valid UTF-8 error. The random tests build
 * their input with mutated or random_text; the last two tests add exact expectations for size
 * limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ai/parsing/answer_parsers.h"
#include "ai/parsing/json_cut.h"
#include "util/utf8.h"

namespace qm::ai {
namespace {

// Model answers made up at random or mutated from good ones never crash the parsers, and
// whatever they accept is within its ranges.

constexpr std::string_view kGoodAnswer =
    "Here is the result:\n```json\n"
    R"({"items":[{"sourceId":1,"sourceText":"tomorrow pay the {rent}","title":"- Pay rent ]",)"
    R"("quadrant":"Q1","confidence":"0.9","reason":"Important: yes \u2014 money."},)"
    R"({"source_id":"+02","title":"Tidy [desk] {now}","quadrant":4,"confidence":85,"reason":""},)"
    R"({"id":3,"important":true,"urgent":false,"sourceText":"x\"}]"}]})"
    "\n```\nLet me know [1].";

// Besides JSON tokens and field names, the pieces hold a number too large for a double, an escaped
// lone surrogate, and bytes that are not valid UTF-8 by themselves, such as 0xFF.
constexpr std::string_view kPieces[] = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    "\\",
    ":",
    ",",
    " ",
    "\n",
    "0",
    "7",
    "-",
    "+",
    ".",
    "e",
    "1e999",
    "\"items\"",
    "\"title\"",
    "\"quadrant\"",
    "\"confidence\"",
    "\"reason\"",
    "\"sourceId\"",
    "\"sourceText\"",
    "\"id\"",
    "\"important\"",
    "\"urgent\"",
    "true",
    "null",
    "\"Q3\"",
    "\\u0000",
    "\\ud800",
    "\\u2014",
    "\xC3",
    "\xFF",
    "\x80",
    "\xE3\x80\x80",
    "\xF0\x9F\x98\x80",
    "```",
    "Sure",
    "\r\n",
    "\t",
    "[1]",
    "{\"items\":[",
    "]}",
};

std::string random_text(std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> length(0, 60);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::string text;
  // Up to 60 pieces are joined; a length of 0 gives the empty answer.
  for (std::size_t n = length(rng); n > 0; --n) text += kPieces[piece(rng)];
  return text;
}

std::string mutated(std::mt19937& rng, std::string text) {
  std::uniform_int_distribution<int> kind(0, 4);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int steps = std::uniform_int_distribution<int>(1, 4)(rng); steps > 0; --steps) {
    // Rebuilt at each step because the text's length changes. The upper bound is the length
    // itself, so a position may be the very end, which resize, insert and erase accept.
    std::uniform_int_distribution<std::size_t> at(0, text.size());
    const std::size_t pos = at(rng);
    switch (kind(rng)) {
      case 0:  // truncate
        text.resize(pos);
        break;
      case 1:  // insert a random byte
        text.insert(pos, 1, static_cast<char>(byte(rng)));
        break;
      case 2:  // insert a structural piece
        text.insert(
            pos,
            kPieces[std::uniform_int_distribution<std::size_t>(0, std::size(kPieces) - 1)(rng)]);
        break;
      case 3:  // delete a stretch
        text.erase(pos, std::uniform_int_distribution<std::size_t>(0, 12)(rng));
        break;
      default:  // duplicate a stretch
        // substr copies up to 16 bytes before the insertion, so the text can be inserted into
        // itself.
        text.insert(pos, text.substr(at(rng) % (text.size() + 1), 16));
        break;
    }
  }
  return text;
}

// Limits count Unicode scalars, not bytes, and text that is not valid UTF-8 fails whatever its
// length.
bool chars_within(std::string_view text, std::size_t low, std::size_t high) {
  if (!utf8::is_valid(text)) return false;
  const std::size_t count = utf8::scalar_count(text);
  return count >= low && count <= high;
}

// A failed ASSERT leaves only this function, so the random tests look at HasFatalFailure after
// each call to stop at the first bad answer.
void check_answer(const std::string& answer) {
  const auto cut = extract_json_text(answer);
  if (cut) {
    ASSERT_FALSE(cut->empty());
    // The cut must be an unchanged stretch of the answer, not a repaired copy.
    ASSERT_NE(answer.find(*cut), std::string::npos);
  }
  if (const auto items = parse_classification(answer)) {
    ASSERT_TRUE(cut);
    ASSERT_GE(items->size(), 1u);
    ASSERT_LE(items->size(), 50u);
    for (const auto& item : *items) {
      ASSERT_TRUE(chars_within(item.title, 1, 220));
      ASSERT_GE(item.quadrant, 1);
      ASSERT_LE(item.quadrant, 4);
      ASSERT_TRUE(std::isfinite(item.confidence));
      ASSERT_GE(item.confidence, 0.0);
      ASSERT_LE(item.confidence, 1.0);
      ASSERT_TRUE(chars_within(item.reason, 1, 220));
      if (item.source_id) {
        ASSERT_GE(*item.source_id, 1);
      }
      if (item.source_text) {
        ASSERT_TRUE(chars_within(*item.source_text, 1, 500));
      }
      // dump() throws on strings that are not valid UTF-8, so this also covers the text fields
      // that go into the JSON.
      ASSERT_NO_THROW(to_json(item).dump());
    }
  } else {
    ASSERT_FALSE(items.error().empty());
    ASSERT_TRUE(utf8::is_valid(items.error()));
    // Bounds the message in bytes, so a megabyte answer cannot be echoed whole into its error.
    ASSERT_LT(items.error().size(), 300u);
  }
  if (const auto tasks = parse_split_tasks(answer)) {
    ASSERT_GE(tasks->size(), 1u);
    ASSERT_LE(tasks->size(), 50u);
    for (const auto& task : *tasks) {
      ASSERT_TRUE(chars_within(task.source_text, 1, 500));
      // A split task may have an empty title, while a classified item needs at least one
      // character.
      ASSERT_TRUE(chars_within(task.title, 0, 220));
      ASSERT_NO_THROW(to_json(task).dump());
    }
  } else {
    ASSERT_TRUE(utf8::is_valid(tasks.error()));
  }
  if (const auto judgements = parse_judgements(answer)) {
    ASSERT_GE(judgements->size(), 1u);
    ASSERT_LE(judgements->size(), 50u);
    for (const auto& judgement : *judgements) ASSERT_GE(judgement.id, 1);
  } else {
    ASSERT_TRUE(utf8::is_valid(judgements.error()));
  }
}

TEST(AiAnswerFuzz, MutatedGoodAnswers) {
  // Confirms that the unmutated answer is accepted; otherwise the mutations would start from a
  // refused one.
  ASSERT_TRUE(parse_classification(kGoodAnswer));
  // The fixed seed repeats the generator's sequence on each run, so a failure can be met again.
  std::mt19937 rng(20260117);
  for (int i = 0; i < 4000; ++i) {
    const std::string answer = mutated(rng, std::string(kGoodAnswer));
    SCOPED_TRACE(answer);
    check_answer(answer);
    if (HasFatalFailure()) return;
  }
}

TEST(AiAnswerFuzz, RandomPieces) {
  std::mt19937 rng(7);
  for (int i = 0; i < 4000; ++i) {
    const std::string answer = random_text(rng);
    SCOPED_TRACE(answer);
    check_answer(answer);
    if (HasFatalFailure()) return;
  }
}

TEST(AiAnswerFuzz, HugeAndDeepAnswers) {
  constexpr std::size_t kMiB = 1 << 20;
  // Half a MiB of opening brackets and as many closing ones: balanced nesting 524288 levels deep,
  // which would exhaust the stack of a parser that recursed without a limit.
  const std::string deep = std::string(kMiB / 2, '[') + std::string(kMiB / 2, ']');
  const std::string cases[] = {
      std::string(kMiB, '['),
      std::string(kMiB, '{'),
      "{\"items\":" + deep + "}",
      "{\"items\":[{\"title\":\"" + std::string(kMiB, '[') + "\",\"quadrant\":2}]}",
      "{\"items\":[" + std::string(kMiB / 2, '{') + "]}",
      std::string(kMiB, ']') + "[",
      "{\"items\":[{\"title\":\"a\",\"quadrant\":1,\"confidence\":" + std::string(kMiB, '9') +
          "}]}",
  };
  for (const auto& answer : cases) {
    // Traces the first 40 bytes only, as a failure would otherwise print about a megabyte.
    SCOPED_TRACE(answer.substr(0, 40));
    check_answer(answer);
  }
  // Here the brackets sit inside a quoted title, so they are text and not nesting. The title is
  // cut to 220 characters, one byte each.
  const auto long_title = parse_classification(cases[3]);
  ASSERT_TRUE(long_title);
  EXPECT_EQ(long_title->front().title.size(), 220u);
  const auto huge_number = parse_classification(cases[6]);
  ASSERT_FALSE(huge_number);
  EXPECT_TRUE(huge_number.error().starts_with(
      "AI returned invalid classification JSON: number out of range at line 1, column "));
}

TEST(AiAnswerFuzz, ManyEntriesCostOnlyTheirParse) {
  std::string answer = "{\"items\":[";
  for (int i = 0; i < 20000; ++i) {
    answer += (i ? "," : "") + std::string(R"({"title":"t","quadrant":3})");
  }
  answer += "]}";
  const auto items = parse_classification(answer);
  ASSERT_TRUE(items);
  // Of the 20000 valid entries 50 are returned; the surplus is dropped without an error.
  EXPECT_EQ(items->size(), 50u);
}

}  // namespace
}  // namespace qm::ai
