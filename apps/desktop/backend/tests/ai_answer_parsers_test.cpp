#include <gtest/gtest.h>

#include "ai/parsing/answer_fields.h"
#include "ai/parsing/answer_parsers.h"

namespace qm::ai {
namespace {

using nlohmann::json;

constexpr std::string_view kNoClassifications =
    "AI did not return any usable task classifications.";
constexpr std::string_view kDefaultReason = "Cloud provider classification.";

// An answer whose items list holds `entries`.
std::string answer_with(const json& entries) {
  return json{{"items", entries}}.dump();
}

json valid_entry(int n) {
  return {{"title", "Task " + std::to_string(n)},
          {"quadrant", 2},
          {"confidence", 0.5},
          {"reason", "r"}};
}

// Classifies one entry; no value when it was dropped.
std::optional<ClassifiedItem> classify_one(json entry) {
  auto items = parse_classification(answer_with(json::array({std::move(entry)})));
  if (!items) return std::nullopt;
  EXPECT_EQ(items->size(), 1u);
  return items->front();
}

json with(json entry, const std::string& key, json value) {
  entry[key] = std::move(value);
  return entry;
}

json without(json entry, const std::string& key) {
  entry.erase(key);
  return entry;
}

TEST(AiClassificationAnswer, AnswerShapes) {
  const std::string list =
      R"([{"title":"Pay rent","quadrant":1,"confidence":0.9,"reason":"Due."}])";
  const std::string object = R"({"items":)" + list + "}";
  struct Case {
    std::string name;
    std::string answer;
    std::string_view error;  // empty: one item "Pay rent"
  };
  const Case cases[] = {
      {"bare object", object, ""},
      {"bare list", list, ""},
      {"fenced with prose", "Here it is:\n```json\n" + object + "\n```\nDone.", ""},
      {"footnote before object", "Sorted [1]:\n" + object,
       "AI returned invalid classification JSON: "},
      {"closer before opener", "} {\"items\":[", "AI response JSON was malformed."},
      {"no items list", R"({"tasks":[]})", "AI classification JSON must include an items array."},
      {"empty list", R"({"items":[]})", kNoClassifications},
      {"empty answer", "  ", "AI returned an empty classification response."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto items = parse_classification(c.answer);
    if (c.error.empty()) {
      ASSERT_TRUE(items) << items.error();
      ASSERT_EQ(items->size(), 1u);
      EXPECT_EQ(items->front().title, "Pay rent");
    } else {
      ASSERT_FALSE(items);
      EXPECT_TRUE(items.error().starts_with(c.error)) << items.error();
      if (c.error.ends_with(": ")) {
        EXPECT_NE(items.error().find(" at line "), std::string::npos);
      }
    }
  }
}

TEST(AiClassificationAnswer, AtMostFiftyEntriesAreLookedAt) {
  json sixty = json::array();
  for (int i = 1; i <= 60; ++i) sixty.push_back(valid_entry(i));
  const auto items = parse_classification(answer_with(sixty));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 50u);
  EXPECT_EQ(items->back().title, "Task 50");

  json late = json::array();
  for (int i = 1; i <= 50; ++i) late.push_back(with(valid_entry(i), "quadrant", 0));
  for (int i = 51; i <= 60; ++i) late.push_back(valid_entry(i));
  const auto none = parse_classification(answer_with(late));
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), kNoClassifications);

  json mixed = json::array({"text", 3, nullptr, json::array(), valid_entry(1)});
  const auto kept = parse_classification(answer_with(mixed));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 1u);
}

TEST(AiClassificationAnswer, Quadrants) {
  struct Case {
    json value;
    int quadrant;  // 0: dropped
  };
  const Case cases[] = {
      {3, 3},
      {"3", 3},
      {"  Q3 ", 3},
      {"Urgent & Not Important", 3},
      {"delegate", 3},
      {"DO FIRST", 1},
      {"urgent important", 1},
      {"q1", 1},
      {"urgent & important", 1},
      {"Schedule", 2},
      {"not urgent important", 2},
      {"not urgent & important", 2},
      {"eliminate", 4},
      {"not urgent not important", 4},
      {"not urgent & not important", 4},
      {"\xE3\x80\x80q4\xC2\xA0", 4},
      {3.0, 0},
      {"III", 0},
      {"urgent and not important", 0},
      {"urgent-not important", 0},
      {"urgent  not important", 0},
      {"quadrant 3", 0},
      {0, 0},
      {5, 0},
      {-1, 0},
      {true, 0},
      {nullptr, 0},
      {json::array({3}), 0},
      {"3.0", 0},
      {"Q 3", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const auto item = classify_one(with(valid_entry(1), "quadrant", c.value));
    if (c.quadrant == 0) {
      EXPECT_FALSE(item);
    } else {
      ASSERT_TRUE(item);
      EXPECT_EQ(item->quadrant, c.quadrant);
    }
  }
  EXPECT_FALSE(classify_one(without(valid_entry(1), "quadrant")));
  EXPECT_FALSE(parse_classification(R"({"items":[{"title":"a","quadrant":3e0}]})"));
  EXPECT_FALSE(parse_classification(R"({"items":[{"title":"a","quadrant":-0}]})"));
}

TEST(AiClassificationAnswer, Confidence) {
  struct Case {
    json value;
    double confidence;
  };
  const Case cases[] = {
      {0.42, 0.42},
      {85, 1.0},
      {-0.2, 0.0},
      {1, 1.0},
      {"0.35", 0.35},
      {"high", 0.7},
      {"0.35 ", 0.7},
      {" 0.35", 0.7},
      {"85%", 0.7},
      {"", 0.7},
      {nullptr, 0.7},
      {true, 0.7},
      {json::object(), 0.7},
      {"inf", 0.7},
      {"-infinity", 0.7},
      {"NaN", 0.7},
      {"1e999", 0.7},
      {"1e-999", 0.0},
      {"+.5", 0.5},
      {"5.", 1.0},
      {"-5", 0.0},
      {"0x1p-2", 0.7},
      {"1e", 0.7},
      {".", 0.7},
      {"1_0", 0.7},
      {"9.9e-1", 0.99},
      {"0.000000000000000000000000000000001e-320", 0.0},
      {"12345678901234567890123456789", 1.0},
      {18446744073709551615ull, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const auto item = classify_one(with(valid_entry(1), "confidence", c.value));
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->confidence, c.confidence);
  }
  const auto missing = classify_one(without(valid_entry(1), "confidence"));
  ASSERT_TRUE(missing);
  EXPECT_DOUBLE_EQ(missing->confidence, 0.7);
}

TEST(AiClassificationAnswer, TitlesAndReasons) {
  struct Case {
    json title;
    std::string cleaned;  // empty: dropped
  };
  const Case cases[] = {
      {"  Pay rent ", "Pay rent"},
      {"- - Pay rent", "- Pay rent"},
      {"-- * Pay rent", "* Pay rent"},
      {"**- Pay rent", "- Pay rent"},
      {"--**Pay rent", "Pay rent"},
      {"\xE3\x80\x80-\xE3\x80\x80Pay\xC2\xA0", "Pay"},
      {std::string(300, 'a'), std::string(220, 'a')},
      {"-*", ""},
      {"   ", ""},
      {3, ""},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.dump());
    const auto item = classify_one(with(valid_entry(1), "title", c.title));
    if (c.cleaned.empty()) {
      EXPECT_FALSE(item);
    } else {
      ASSERT_TRUE(item);
      EXPECT_EQ(item->title, c.cleaned);
    }
  }
  std::string long_title;
  for (int i = 0; i < 300; ++i) long_title += "\xC3\xA9";
  EXPECT_EQ(clean_title(long_title).size(), 440u);

  struct ReasonCase {
    json reason;
    std::string kept;
  };
  const ReasonCase reasons[] = {
      {"  Due today. ", "Due today."},
      {"", std::string(kDefaultReason)},
      {" \t\xE2\x80\x83", std::string(kDefaultReason)},
      {7, std::string(kDefaultReason)},
      {nullptr, std::string(kDefaultReason)},
      {std::string(300, 'r'), std::string(220, 'r')},
  };
  for (const auto& c : reasons) {
    SCOPED_TRACE(c.reason.dump());
    const auto item = classify_one(with(valid_entry(1), "reason", c.reason));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->reason, c.kept);
  }
  EXPECT_EQ(classify_one(without(valid_entry(1), "reason"))->reason, kDefaultReason);
}

TEST(AiClassificationAnswer, SourceNumbersAndTexts) {
  struct Case {
    json entry_part;
    std::optional<std::uint16_t> source_id;
  };
  const Case cases[] = {
      {{{"sourceId", 4}}, 4},
      {{{"sourceId", 65535}}, 65535},
      {{{"sourceId", "+07"}}, 7},
      {{{"sourceId", "0007"}}, 7},
      {{{"source_id", 9}}, 9},
      {{{"sourceId", nullptr}, {"source_id", 4}}, std::nullopt},
      {{{"sourceId", 0}}, std::nullopt},
      {{{"sourceId", 70000}}, std::nullopt},
      {{{"sourceId", -1}}, std::nullopt},
      {{{"sourceId", "7 "}}, std::nullopt},
      {{{"sourceId", "seven"}}, std::nullopt},
      {{{"sourceId", "-7"}}, std::nullopt},
      {{{"sourceId", "+"}}, std::nullopt},
      {{{"sourceId", "++7"}}, std::nullopt},
      {{{"sourceId", "99999999999999999999999"}}, std::nullopt},
      {{{"sourceId", 7.0}}, std::nullopt},
      {{{"sourceId", true}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry_part.dump());
    json entry = valid_entry(1);
    entry.update(c.entry_part);
    const auto item = classify_one(entry);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->source_id, c.source_id);
  }

  struct TextCase {
    json entry_part;
    std::optional<std::string> source_text;
  };
  const TextCase texts[] = {
      {{{"sourceText", "  tomorrow pay rent "}}, "tomorrow pay rent"},
      {{{"source_text", "pay rent"}}, "pay rent"},
      {{{"sourceText", nullptr}, {"source_text", "pay rent"}}, std::nullopt},
      {{{"sourceText", " "}}, std::nullopt},
      {{{"sourceText", 5}}, std::nullopt},
      {{{"sourceText", std::string(600, 's')}}, std::string(500, 's')},
  };
  for (const auto& c : texts) {
    SCOPED_TRACE(c.entry_part.dump());
    json entry = valid_entry(1);
    entry.update(c.entry_part);
    const auto item = classify_one(entry);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->source_text, c.source_text);
  }
}

TEST(AiClassificationAnswer, DuplicatesAndUncheckedNumbersPassThrough) {
  json entries = json::array();
  entries.push_back(with(valid_entry(1), "sourceId", 2));
  entries.push_back(with(valid_entry(1), "sourceId", 2));
  entries.push_back(with(valid_entry(2), "sourceId", 900));
  const auto items = parse_classification(answer_with(entries));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 3u);
  EXPECT_EQ(items->at(2).source_id, 900);
}

TEST(AiSplitAnswer, Entries) {
  struct Case {
    json entry;
    std::optional<StageTask> task;
  };
  const Case cases[] = {
      {{{"sourceText", " tomorrow pay the bill "}, {"title", "- Pay the bill"}},
       StageTask{"tomorrow pay the bill", "Pay the bill"}},
      {{{"source_text", "buy milk"}, {"title", "Buy milk"}}, StageTask{"buy milk", "Buy milk"}},
      {{{"sourceText", "- buy milk"}}, StageTask{"- buy milk", "buy milk"}},
      {{{"sourceText", "buy milk"}, {"title", "  -* "}}, StageTask{"buy milk", "buy milk"}},
      {{{"sourceText", "buy milk"}, {"title", 4}}, StageTask{"buy milk", "buy milk"}},
      {{{"sourceText", "-*-"}}, StageTask{"-*-", "-"}},
      {{{"sourceText", "--"}}, StageTask{"--", ""}},
      {{{"sourceText", std::string(600, 'w')}},
       StageTask{std::string(500, 'w'), std::string(220, 'w')}},
      {{{"sourceText", nullptr}, {"source_text", "x"}, {"title", "X"}}, std::nullopt},
      {{{"sourceText", "  "}, {"title", "X"}}, std::nullopt},
      {{{"title", "X"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.dump());
    const auto tasks = parse_split_tasks(answer_with(json::array({c.entry})));
    if (!c.task) {
      ASSERT_FALSE(tasks);
      EXPECT_EQ(tasks.error(), "Local AI found no tasks in the note.");
    } else {
      ASSERT_TRUE(tasks) << tasks.error();
      ASSERT_EQ(tasks->size(), 1u);
      EXPECT_EQ(tasks->front().source_text, c.task->source_text);
      EXPECT_EQ(tasks->front().title, c.task->title);
    }
  }
}

TEST(AiJudgementAnswer, Entries) {
  struct Case {
    json entry;
    std::optional<std::uint16_t> id;  // none: dropped
  };
  const Case cases[] = {
      {{{"id", 1}, {"important", true}, {"urgent", false}}, 1},
      {{{"id", "+07"}, {"important", false}, {"urgent", true}}, 7},
      {{{"id", 65535}, {"important", false}, {"urgent", false}}, 65535},
      {{{"id", 65536}, {"important", false}, {"urgent", false}}, std::nullopt},
      {{{"id", 0}, {"important", false}, {"urgent", false}}, std::nullopt},
      {{{"id", 1.0}, {"important", false}, {"urgent", false}}, std::nullopt},
      {{{"id", 1}, {"important", "true"}, {"urgent", false}}, std::nullopt},
      {{{"id", 1}, {"important", true}, {"urgent", 1}}, std::nullopt},
      {{{"id", 1}, {"important", true}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.dump());
    const auto judgements = parse_judgements(answer_with(json::array({c.entry})));
    if (!c.id) {
      ASSERT_FALSE(judgements);
      EXPECT_EQ(judgements.error(), "Local AI did not sort any of the tasks.");
    } else {
      ASSERT_TRUE(judgements) << judgements.error();
      EXPECT_EQ(judgements->front().id, *c.id);
      EXPECT_EQ(judgements->front().important, c.entry["important"].get<bool>());
      EXPECT_EQ(judgements->front().urgent, c.entry["urgent"].get<bool>());
    }
  }
}

TEST(AiJudgementAnswer, StageFailureTexts) {
  struct Case {
    std::string answer;
    std::string_view split_error, judge_error;
  };
  const Case cases[] = {
      {"", "AI returned an empty classification response.",
       "AI returned an empty classification response."},
      {"no json", "AI response did not contain JSON.", "AI response did not contain JSON."},
      {"{\"items\":[}", "AI returned invalid JSON: ", "AI returned invalid JSON: "},
      {"{\"list\":[]}", "AI JSON must include an items array.",
       "AI JSON must include an items array."},
      {"[]", "Local AI found no tasks in the note.", "Local AI did not sort any of the tasks."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto tasks = parse_split_tasks(c.answer);
    const auto judgements = parse_judgements(c.answer);
    ASSERT_FALSE(tasks);
    ASSERT_FALSE(judgements);
    EXPECT_TRUE(tasks.error().starts_with(c.split_error)) << tasks.error();
    EXPECT_TRUE(judgements.error().starts_with(c.judge_error)) << judgements.error();
  }
}

TEST(AiJudgementAnswer, DuplicateIdsPassThroughAndFiftyAreLookedAt) {
  json entries = json::array();
  for (int i = 0; i < 60; ++i)
    entries.push_back({{"id", 3}, {"important", true}, {"urgent", true}});
  const auto judgements = parse_judgements(answer_with(entries));
  ASSERT_TRUE(judgements);
  EXPECT_EQ(judgements->size(), 50u);
}

}  // namespace
}  // namespace qm::ai
