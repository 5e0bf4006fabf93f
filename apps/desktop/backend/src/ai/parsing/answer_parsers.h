#pragma once

#include <string_view>
#include <vector>

#include "ai/parsing/sorting_records.h"
#include "util/result.h"

namespace qm::ai {

// Model answers are read leniently and checked strictly: the JSON is cut out of the text, at
// most the first 50 entries are looked at, unusable entries are dropped without a word, and
// an answer with nothing usable fails with one sentence. Every item is within its ranges.

// 1 to 50 sorted tasks from the answer to a classification prompt (any provider).
Result<std::vector<ClassifiedItem>> parse_classification(std::string_view answer);

// 1 to 50 tasks from the answer to the Local AI split prompt.
Result<std::vector<StageTask>> parse_split_tasks(std::string_view answer);

// 1 to 50 judgements from the answer to the Local AI judge prompt.
Result<std::vector<TaskJudgement>> parse_judgements(std::string_view answer);

}  // namespace qm::ai
