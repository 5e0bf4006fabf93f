/*
 * Pins the prompts sent to the models, the way user text is filled into them, and the requests
 * built from them. The stored templates are checked first, by size, by full wording or by chosen
 * lines, and fill_placeholder and the prompt builders after that. The later tests check the cloud,
 * local, split and judgement requests, each of which joins a system prompt, an output schema and,
 * where set, a token limit. Lengths in the first table come back as plain numbers further down, so
 * a change to a prompt's wording has to be carried through several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/parsing/output_schemas.h"
#include "ai/parsing/prompt_requests.h"
#include "ai/parsing/prompt_store.h"
#include "util/utf8.h"

namespace qm::ai {
namespace {

// Counts line feeds, so a last line without one is not counted.
std::size_t line_count(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The size check has to come first: with a tail longer than the text the subtraction would wrap
// round to a huge offset and substr would throw.
bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The count is in pieces, not bytes: a two-byte character repeated 11997 times takes 23994 bytes.
std::string repeat(std::string_view piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// The lengths are Unicode characters, not bytes. Any edit to a template shows up here first, even
// in the long prompts that are not written out in full below.
TEST(AiPrompts, LengthsLinesAndEndings) {
  struct Case {
    PromptId id;
    std::size_t chars;
    std::size_t lines;
    std::string_view tail;
  };
  // Each tail takes in the closing line feed, and for the user prompts also the blank line, the
  // label and the placeholder that the input replaces.
  const Case cases[] = {
      {PromptId::CAPTURE_SYSTEM_PROMPT, 448, 1, "not urgent and not important.\n"},
      {PromptId::CAPTURE_USER_PROMPT, 7279, 78, "\n\nCapture:\n{input}\n"},
      {PromptId::CANDIDATES_SYSTEM_PROMPT, 297, 1, "not urgent and not important.\n"},
      {PromptId::CANDIDATES_USER_PROMPT, 3454, 33, "\n\nCapture:\n{input}\n"},
      {PromptId::SPLIT_SYSTEM_PROMPT, 67, 1, "JSON only.\n"},
      {PromptId::SPLIT_USER_PROMPT, 1113, 15, "\n\nNote:\n{input}\n"},
      {PromptId::JUDGEMENT_SYSTEM_PROMPT, 63, 1, "JSON only.\n"},
      {PromptId::JUDGEMENT_USER_PROMPT, 1354, 19, "\n\nTasks:\n{tasks}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const auto& text = prompt_text(c.id);
    EXPECT_TRUE(utf8::is_valid(text));
    EXPECT_EQ(utf8::scalar_count(text), c.chars);
    EXPECT_EQ(line_count(text), c.lines);
    EXPECT_TRUE(ends_with(text, c.tail));
    // line_count sees line feeds only, so a text with CRLF endings would still pass that check.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Together with the tails above, this holds each prompt to exactly one line feed at its end.
    EXPECT_FALSE(ends_with(text, "\n\n"));
    // The em dash of the reason format is the only character outside ASCII.
    const std::size_t dashes = c.id == PromptId::CAPTURE_USER_PROMPT ? 4 : 0;
    // An em dash is one character but three bytes, so each adds two: the capture prompt takes 7279
    // + 2 * 4 = 7287 bytes. Any further character outside ASCII would make the byte size too large
    // and fail here.
    EXPECT_EQ(text.size(), c.chars + 2 * dashes);
  }
}

// The system prompts and the two shorter user prompts are compared whole. Adjacent literals join
// without a separator, so the space at the end of a piece is part of the prompt.
TEST(AiPrompts, ShortPromptsWordForWord) {
  EXPECT_EQ(prompt_text(PromptId::CAPTURE_SYSTEM_PROMPT),
            "You extract actionable personal tasks from rough, unsegmented captures and classify "
            "them into the Quillmark matrix. The capture has not been split into tasks for you; "
            "finding the boundaries is part of the job. Quote the exact source words for each "
            "task. Return only valid JSON. Do not include markdown, prose, or extra keys. "
            "Quadrants: 1=urgent and important, 2=not urgent and important, 3=urgent and not "
            "important, 4=not urgent and not important.\n");
  EXPECT_EQ(prompt_text(PromptId::CANDIDATES_SYSTEM_PROMPT),
            "You extract actionable personal tasks from rough captures and classify them into "
            "the Quillmark matrix. Return only valid JSON. Do not include markdown, prose, or "
            "extra keys. Quadrants: 1=urgent and important, 2=not urgent and important, 3=urgent "
            "and not important, 4=not urgent and not important.\n");
  EXPECT_EQ(prompt_text(PromptId::SPLIT_SYSTEM_PROMPT),
            "You split a messy note into separate tasks. Answer with JSON only.\n");
  EXPECT_EQ(prompt_text(PromptId::JUDGEMENT_SYSTEM_PROMPT),
            "You sort tasks on the Quillmark matrix. Answer with JSON only.\n");
  // {input} is still in place, as prompt_text returns the unfilled template. The sample answer
  // follows the rule for shared time phrases: "tomorrow" stands once in the note but in front of
  // both tasks that it covers.
  EXPECT_EQ(
      prompt_text(PromptId::SPLIT_USER_PROMPT),
      "List every separate thing the person needs to do in the note below.\n"
      "\n"
      "- One task per action: \"pay the bill and send Tova the slides\" is two tasks.\n"
      "- A list of things to buy or pack is one task.\n"
      "- sourceText: the words from the note for that task. When a time phrase like "
      "\"tomorrow\" covers several tasks, put it in front of each one.\n"
      "- title: the person's own words for the task, without filler like \"I need to\" and "
      "without the time words. Keep details like what to buy or who it is for.\n"
      "- Skip greetings, feelings and comments.\n"
      "\n"
      "Example note:\n"
      "ok tomorrow pay the electricity bill and send Tova the slides she's waiting for. at some "
      "point buy milk, eggs and bread lol. also want to plan next year's budget\n"
      "Example answer:\n"
      R"({"items":[{"sourceText":"tomorrow pay the electricity bill","title":"Pay the electricity bill"},)"
      R"({"sourceText":"tomorrow send Tova the slides she's waiting for","title":"Send Tova the slides she's waiting for"},)"
      R"({"sourceText":"at some point buy milk, eggs and bread","title":"Buy milk, eggs and bread"},)"
      R"({"sourceText":"plan next year's budget","title":"Plan next year's budget"}]})"
      "\n"
      "\n"
      "Note:\n"
      "{input}\n");
  // {urgentThrough} occurs three times, and {today} and {tasks} once each, so filling has to
  // replace every occurrence and not just the first.
  EXPECT_EQ(
      prompt_text(PromptId::JUDGEMENT_USER_PROMPT),
      "Today is {today}. A task is urgent when it is due within the next 3 days: from now until "
      "{urgentThrough}.\n"
      "\n"
      "For each task, answer two questions:\n"
      "- important: does it matter for health, money, legal duties, work or school, family, or "
      "long-term goals? Chores, errands, shopping and small logistics are not important. "
      "Booking, packing or buying things for an important event is still an errand.\n"
      "- urgent: is it due within the next 3 days (in minutes or hours, shortly, today, "
      "tomorrow, or any day up to {urgentThrough}), or does it have to happen now or asap? Only "
      "a task with no timeframe, or one later than {urgentThrough}, is not urgent.\n"
      "\n"
      "Examples, with today as the date:\n"
      "- \"today book a meeting room for the board review\": important false, urgent true\n"
      "- \"today finish the slides for the board review\": important true, urgent true\n"
      "- \"today join the weekly team call\": important false, urgent true\n"
      "- \"replace the smoke alarm battery today, it keeps beeping\": important true, urgent "
      "true\n"
      "- \"cancel the gym membership I never use\": important true, urgent false\n"
      "- \"next month renew the car insurance\": important true, urgent false\n"
      "- \"pack the charger for tomorrow's trip\": important false, urgent true\n"
      "- \"have a shower in a few minutes\": important false, urgent true\n"
      "- \"reply to the newsletter emails sometime\": important false, urgent false\n"
      "\n"
      "Tasks:\n"
      "{tasks}\n");
}

// Spot checks on the two prompts that are too long to repeat. As the lines are found by number, a
// line added or removed higher up shifts those after it and fails here.
TEST(AiPrompts, LongPromptsHoldTheirFixedLines) {
  struct Case {
    PromptId id;
    std::size_t line;  // 1-based
    std::string_view text;
  };
  const Case cases[] = {
      {PromptId::CAPTURE_USER_PROMPT, 1,
       "Find every actionable personal task in the capture below, then classify each one."},
      {PromptId::CAPTURE_USER_PROMPT, 16, "Classify with two independent yes/no decisions."},
      {PromptId::CAPTURE_USER_PROMPT, 53, "- important no + urgent no = quadrant 4."},
      {PromptId::CAPTURE_USER_PROMPT, 55, "Calibration anchors:"},
      {PromptId::CAPTURE_USER_PROMPT, 67, "Confidence and reason:"},
      {PromptId::CAPTURE_USER_PROMPT, 71,
       "- Write reason as: \"Important: yes/no \xE2\x80\x94 brief evidence. Urgent: yes/no "
       "\xE2\x80\x94 brief evidence.\" Do not output step-by-step analysis."},
      {PromptId::CAPTURE_USER_PROMPT, 75,
       R"({"items":[{"sourceId":1,"sourceText":"exact words from the capture","title":"Task title",)"
       R"("quadrant":1,"confidence":0.0,"reason":"Important: yes )"
       "\xE2\x80\x94 evidence. Urgent: yes \xE2\x80\x94 evidence.\"}]}"},
      {PromptId::CANDIDATES_USER_PROMPT, 1,
       "Convert numbered candidate captures into clean Quillmark tasks."},
      {PromptId::CANDIDATES_USER_PROMPT, 13,
       "- Use quadrant 1 for urgent and important: deadlines, active health risk, "
       "client/vendor/blocker, legal/financial/admin obligation due soon."},
      {PromptId::CANDIDATES_USER_PROMPT, 19,
       "- Doctor/checkup/dentist booking with no immediate symptom or deadline is quadrant 2, "
       "not quadrant 1."},
      {PromptId::CANDIDATES_USER_PROMPT, 30,
       R"(Return this exact JSON shape: {"items":[{"sourceId":1,"title":"Task title","quadrant":1,)"
       R"("confidence":0.0,"reason":"brief reason"}]}.)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string_view text = prompt_text(c.id);
    for (std::size_t i = 1; i < c.line; ++i) text.remove_prefix(text.find('\n') + 1);
    // The line feed is left out, so the expected texts carry none.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.text);
  }
}

// The scan goes on after the inserted value and never looks at it again. That keeps a placeholder
// typed by the user as plain text, and stops a value that contains its own placeholder from
// growing without end.
TEST(AiPrompts, FillingIsOnePassLeftToRight) {
  struct Case {
    std::string_view text, placeholder, value, filled;
  };
  // Removing the inner {input} from {in{input}put} leaves a new {input}, which stays because it
  // was formed behind the scan. In the same way \r\r\n becomes \r\n: the first \r is copied, and
  // only the pair after it is replaced.
  const Case cases[] = {
      {"a {input} b {input}", "{input}", "X", "a X b X"},
      {"{input}", "{input}", "{input}{input}", "{input}{input}"},
      {"{in{input}put}", "{input}", "", "{input}"},
      {"none here", "{input}", "X", "none here"},
      {"x\r\ny\r\r\n", "\r\n", "\n", "x\ny\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fill_placeholder(c.text, c.placeholder, c.value), c.filled);
  }
  const std::string prompt = capture_user_prompt("do {input} now");
  EXPECT_TRUE(ends_with(prompt, "Capture:\ndo {input} now\n"));
  // The first {input} in the finished prompt is the user's own, 12 bytes before the end, which
  // shows that none of the template's is left over.
  EXPECT_EQ(prompt.find("{input}"), prompt.size() - std::string_view("{input} now\n").size());
  EXPECT_TRUE(ends_with(candidates_user_prompt("1. a\n2. b"), "Capture:\n1. a\n2. b\n"));
}

// The match is exact: another letter case, a space on either side, an empty value and no value at
// all each lead to the candidates form.
TEST(AiPrompts, WholeCaptureOnlyForAtomizeExactly) {
  EXPECT_TRUE(whole_capture_requested("atomize"));
  // The type is spelled out for each entry so that a missing value can stand in the same list as
  // the strings.
  for (std::optional<std::string_view> value :
       {std::optional<std::string_view>("Atomize"), std::optional<std::string_view>(" atomize"),
        std::optional<std::string_view>("atomize "), std::optional<std::string_view>(""),
        std::optional<std::string_view>("lines"), std::optional<std::string_view>()}) {
    EXPECT_FALSE(whole_capture_requested(value));
    // Ties the switch to its effect: a refused value gets the candidates limit of 1200 and not the
    // 4000 of a whole capture.
    EXPECT_EQ(cloud_classification_prompt(whole_capture_requested(value)).max_output_tokens, 1200u);
  }
}

// The flag picks the system prompt and the schema together, for cloud and local requests alike.
// The two must stay paired, as the capture schema requires a sourceText that the candidates schema
// does not have.
TEST(AiPrompts, ClassificationRequests) {
  const auto whole = cloud_classification_prompt(true);
  EXPECT_EQ(whole.system_prompt, prompt_text(PromptId::CAPTURE_SYSTEM_PROMPT));
  EXPECT_EQ(whole.max_output_tokens, 4000u);
  EXPECT_EQ(whole.output_schema, capture_output_schema());
  const auto candidates = cloud_classification_prompt(false);
  EXPECT_EQ(candidates.system_prompt, prompt_text(PromptId::CANDIDATES_SYSTEM_PROMPT));
  EXPECT_EQ(candidates.output_schema, candidates_output_schema());

  // Takes a user prompt that is already filled in and passes it on unchanged, final line feed
  // included.
  const auto local = local_classification_request("the prompt\n", true);
  EXPECT_EQ(local.user_prompt, "the prompt\n");
  // A local request sets no token limit, unlike the cloud ones.
  EXPECT_FALSE(local.max_output_tokens);
  // The full length from the first table. That prompt is plain ASCII, so bytes and characters
  // agree, and its line feed is still there.
  EXPECT_EQ(local.system_prompt.size(), 448u);
  EXPECT_TRUE(ends_with(local.system_prompt, "\n"));
  EXPECT_EQ(local.output_schema, capture_output_schema());
  EXPECT_EQ(local.schema_name, "quillmark_task_classification");
  const auto local_candidates = local_classification_request("p", false);
  EXPECT_EQ(local_candidates.system_prompt, prompt_text(PromptId::CANDIDATES_SYSTEM_PROMPT));
  EXPECT_EQ(local_candidates.output_schema, candidates_output_schema());
  EXPECT_EQ(local_candidates.schema_name, "quillmark_task_classification");
}

// Unlike the classification requests, this one sends its system prompt without the final line
// feed, which makes 66 bytes out of the stored 67. The user prompt keeps its own, and an {input}
// inside the note stays as typed.
TEST(AiPrompts, SplitRequest) {
  const auto request = split_request("buy milk\n{input}");
  EXPECT_EQ(request.system_prompt,
            "You split a messy note into separate tasks. Answer with JSON only.");
  EXPECT_EQ(request.system_prompt.size(), 66u);
  EXPECT_TRUE(ends_with(request.user_prompt, "Note:\nbuy milk\n{input}\n"));
  EXPECT_EQ(request.max_output_tokens, 3000u);
  EXPECT_EQ(request.output_schema, split_output_schema());
  EXPECT_EQ(request.schema_name, "quillmark_task_split");
}

// Faults in the tasks are reported before faults in the dates, so a call with both gets the
// message about the tasks. The cases with two faults hold that order.
TEST(AiPrompts, JudgementRequestChecksInOrder) {
  constexpr std::string_view kNoTasks = "There are no tasks to sort.";
  constexpr std::string_view kTooMany = "Sort at most 50 tasks at once.";
  constexpr std::string_view kTooLong = "The tasks to sort must stay under 12000 characters.";
  constexpr std::string_view kDates = "Sorting needs today's date and the last urgent day.";
  std::string fifty;
  std::string spaced;
  for (int i = 1; i <= 50; ++i) {
    fifty += (i > 1 ? "\n" : "") + std::to_string(i) + ". task";
    // Blank lines count towards the limit of 50: 50 tasks with 49 blank lines between them make
    // 99.
    spaced += (i > 1 ? "\n\n" : "") + std::to_string(i) + ". task";
  }
  struct Case {
    std::string name, tasks, today, through;
    std::string_view error;
  };
  // The "1. " in front takes 3 characters, so 11997 more make exactly 12000, which still passes.
  // The limit counts characters: the two-byte case is 23997 bytes long and passes too. The dates
  // are free text of 1 to 60 characters, as "Monday" shows. They are trimmed before the check for
  // line breaks, so a break at the end is accepted and one inside is not.
  const Case cases[] = {
      {"empty list", " \n\t ", "2026-01-01", "2026-01-04", kNoTasks},
      {"empty list before bad dates", "", "", "", kNoTasks},
      {"50 lines", fifty, "Monday", "Thursday", ""},
      {"50 lines with blank lines are 99", spaced, "Monday", "Thursday", kTooMany},
      {"12000 characters", "1. " + repeat("x", 11997), "d", "d", ""},
      {"12001 characters", "1. " + repeat("x", 11998), "d", "d", kTooLong},
      {"12000 two-byte characters", "1. " + repeat("\xC3\xA9", 11997), "d", "d", ""},
      {"too long before bad dates", "1. " + repeat("x", 11998), "", "", kTooLong},
      {"today 60", "1. a", repeat("t", 60), "d", ""},
      {"today 61", "1. a", repeat("t", 61), "d", kDates},
      {"today inner line break", "1. a", "Mon\nday", "d", kDates},
      {"today line break at end", "1. a", "Monday\n", "d", ""},
      {"today blank", "1. a", " \t", "d", kDates},
      {"through 61", "1. a", "d", repeat("t", 61), kDates},
      {"through missing", "1. a", "d", "", kDates},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = judgement_request(c.tasks, c.today, c.through);
    if (c.error.empty()) {
      EXPECT_TRUE(request) << request.error();
    } else {
      ASSERT_FALSE(request);
      EXPECT_EQ(request.error(), c.error);
    }
  }
}

// The order is {today}, then {urgentThrough}, then {tasks}. A placeholder in the today value is
// therefore filled by the second pass, which gives "Monday Thursday", while those in the tasks
// come in last and stay as typed. Any other order would let the text of a task be rewritten.
TEST(AiPrompts, JudgementRequestFillsThreePassesInOrder) {
  const auto request = judgement_request("\n1. call {today} about {urgentThrough}\n2. b\n\n",
                                         " Monday {urgentThrough} ", "Thursday\n");
  ASSERT_TRUE(request);
  // The line feed at the end of the stored prompt is trimmed off, as in the split request.
  EXPECT_EQ(request->system_prompt,
            "You sort tasks on the Quillmark matrix. Answer with JSON only.");
  EXPECT_EQ(request->max_output_tokens, 1500u);
  EXPECT_EQ(request->schema_name, "quillmark_task_judgement");
  EXPECT_EQ(request->output_schema, judgement_output_schema());
  const auto& prompt = request->user_prompt;
  EXPECT_TRUE(
      prompt.starts_with("Today is Monday Thursday. A task is urgent when it is due "
                         "within the next 3 days: from now until Thursday.\n"));
  // The blank lines around the tasks are trimmed away, and the one line feed at the end belongs to
  // the template.
  EXPECT_TRUE(ends_with(prompt, "Tasks:\n1. call {today} about {urgentThrough}\n2. b\n"));
  // With the opening sentence checked above, this line and the next cover all three places where
  // the last urgent day is filled in.
  EXPECT_NE(prompt.find("any day up to Thursday), "), std::string::npos);
  EXPECT_NE(prompt.find("one later than Thursday, is not urgent."), std::string::npos);
}

TEST(AiPrompts, SchemasStateTypesAndRequiredKeysOnly) {
  // Object keys come out sorted, so confidence leads the properties, but required is an array and
  // keeps the order it was built in.
  EXPECT_EQ(
      capture_output_schema().dump(),
      R"({"properties":{"items":{"items":{"properties":{"confidence":{"type":"number"},)"
      R"("quadrant":{"type":"integer"},"reason":{"type":"string"},"sourceId":{"type":"integer"},)"
      R"("sourceText":{"type":"string"},"title":{"type":"string"}},"required":["sourceId",)"
      R"("sourceText","title","quadrant","confidence","reason"],"type":"object"},"type":"array"}},)"
      R"("required":["items"],"type":"object"})");
  struct Case {
    nlohmann::json schema;
    nlohmann::json required;
    nlohmann::json types;
  };
  // The two lists run in parallel: the type at each position belongs to the required key at the
  // same position.
  const Case cases[] = {
      {candidates_output_schema(),
       {"sourceId", "title", "quadrant", "confidence", "reason"},
       {"integer", "string", "integer", "number", "string"}},
      {split_output_schema(), {"sourceText", "title"}, {"string", "string"}},
      {judgement_output_schema(), {"id", "important", "urgent"}, {"integer", "boolean", "boolean"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema.dump());
    EXPECT_EQ(c.schema["required"], nlohmann::json::array({"items"}));
    // The exact sizes here and below rule out extra members. The list holds just type and items,
    // and an item just type, properties and required, so a limit such as the range 1 to 4 for
    // quadrant is stated in the prompt and not in the schema.
    EXPECT_EQ(c.schema["properties"].size(), 1u);
    const auto& item = c.schema["properties"]["items"]["items"];
    EXPECT_EQ(c.schema["properties"]["items"].size(), 2u);
    EXPECT_EQ(item["type"], "object");
    EXPECT_EQ(item.size(), 3u);
    EXPECT_EQ(item["required"], c.required);
    // The item may hold no property beyond the required ones, and a wrong count ends the test
    // before the loop pairs keys with types.
    ASSERT_EQ(item["properties"].size(), c.required.size());
    for (std::size_t i = 0; i < c.required.size(); ++i) {
      // The double braces build an object with the single key type, so a property with any further
      // member would not be equal.
      EXPECT_EQ(item["properties"][c.required[i].get<std::string>()],
                nlohmann::json({{"type", c.types[i]}}));
    }
  }
}

}  // namespace
}  // namespace qm::ai
