/*
 * Turns a model's answer into typed records for classification, splitting and judging. The three
 * public parsers share `read_entries`, which gets the items list, runs a reader on each entry up
 * to a cap and collects what it returns. A reader returns nothing for an entry it can't use, and
 * that entry is skipped. Fields are picked and checked by the `answer_fields` functions, so ranges
 * and length limits are applied there.
 */
#include "ai/parsing/answer_parsers.h"

#include <algorithm>

#include "ai/parsing/answer_fields.h"
#include "ai/parsing/answer_json.h"

namespace qm::ai {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxEntries = 50;
constexpr std::size_t kMaxReasonChars = 220;
constexpr std::size_t kMaxSourceChars = 500;
constexpr std::string_view kDefaultReason = "Cloud provider classification.";

// Calls `read` on each of the first 50 entries and keeps what it gives.
template <class Record, class Read>
Result<std::vector<Record>> read_entries(std::string_view answer, const AnswerTexts& texts,
                                         std::string_view nothing_usable, Read read) {
  auto items = read_items_list(answer, texts);
  if (!items) return fail(items.error());
  std::vector<Record> records;
  // The cap counts entries looked at, not records kept: if the first 50 of 60 are unusable, the
  // answer fails even when the last 10 are good.
  const std::size_t count = std::min(items->size(), kMaxEntries);
  for (std::size_t i = 0; i < count; ++i) {
    if (auto record = read((*items)[i])) records.push_back(std::move(*record));
  }
  if (records.empty()) return fail(std::string(nothing_usable));
  return records;
}

std::optional<ClassifiedItem> read_classified_item(const json& entry) {
  const json& title_value = field(entry, "title");
  // Title and quadrant are the required fields; a problem with the others leads to a default or an
  // empty optional, not to a lost item.
  if (!title_value.is_string()) return std::nullopt;
  ClassifiedItem item;
  item.title = clean_title(title_value.get_ref<const std::string&>());
  // Checked after cleaning, since a title made up of marks, such as "---", is empty by then.
  if (item.title.empty()) return std::nullopt;
  const auto quadrant = read_quadrant(field(entry, "quadrant"));
  if (!quadrant) return std::nullopt;
  item.quadrant = *quadrant;
  item.confidence = read_confidence(field(entry, "confidence"));
  item.reason = read_bounded_text(field(entry, "reason"), kMaxReasonChars)
                    .value_or(std::string(kDefaultReason));
  // Both spellings of the key are accepted, the camel case one first. An id outside 1 to 65535
  // leaves the field empty.
  item.source_id = read_line_number(field(entry, "sourceId", "source_id"));
  item.source_text = read_bounded_text(field(entry, "sourceText", "source_text"), kMaxSourceChars);
  return item;
}

std::optional<StageTask> read_stage_task(const json& entry) {
  // Here the source text is the required field, because the title can be made from it.
  auto source = read_bounded_text(field(entry, "sourceText", "source_text"), kMaxSourceChars);
  if (!source) return std::nullopt;
  const json& title_value = field(entry, "title");
  std::string title;
  if (title_value.is_string()) title = clean_title(title_value.get_ref<const std::string&>());
  // Covers a title that is missing, not a text, or empty after cleaning: source text "- Buy milk"
  // alone gives the title "Buy milk". It must run before `source` is moved from below.
  if (title.empty()) title = clean_title(*source);
  return StageTask{std::move(*source), std::move(title)};
}

std::optional<TaskJudgement> read_judgement(const json& entry) {
  const auto id = read_line_number(field(entry, "id"));
  const json& important = field(entry, "important");
  const json& urgent = field(entry, "urgent");
  // The flags must be real JSON booleans. The text "true" or the number 1 drops the entry, so a
  // doubtful flag is not taken as false.
  if (!id || !important.is_boolean() || !urgent.is_boolean()) return std::nullopt;
  return TaskJudgement{*id, important.get<bool>(), urgent.get<bool>()};
}

}  // namespace

Result<std::vector<ClassifiedItem>> parse_classification(std::string_view answer) {
  return read_entries<ClassifiedItem>(answer, kClassificationTexts,
                                      "AI did not return any usable task classifications.",
                                      read_classified_item);
}

Result<std::vector<StageTask>> parse_split_tasks(std::string_view answer) {
  return read_entries<StageTask>(answer, kStageTexts, "Local AI found no tasks in the note.",
                                 read_stage_task);
}

Result<std::vector<TaskJudgement>> parse_judgements(std::string_view answer) {
  return read_entries<TaskJudgement>(answer, kStageTexts, "Local AI did not sort any of the tasks.",
                                     read_judgement);
}

}  // namespace qm::ai
