#include <gtest/gtest.h>

#include "ai/parsing/sorting_records.h"

namespace qm::ai {
namespace {

TEST(AiSortingRecords, ClassificationKeysInDeclaredOrderOptionalKeysLeftOut) {
  ClassificationResult result{"gemini", "Gemini", "gemini-3.5-flash", {}};
  result.items.push_back({"Pay rent", 1, 0.9, "Due today.", 3, "pay rent today"});
  result.items.push_back({"Tidy desk", 4, 0.7, "Cloud provider classification.", {}, {}});
  EXPECT_EQ(to_json(result).dump(),
            R"j({"provider":"gemini","label":"Gemini","model":"gemini-3.5-flash","items":[)j"
            R"j({"title":"Pay rent","quadrant":1,"confidence":0.9,"reason":"Due today.",)j"
            R"j("sourceId":3,"sourceText":"pay rent today"},)j"
            R"j({"title":"Tidy desk","quadrant":4,"confidence":0.7,)j"
            R"j("reason":"Cloud provider classification."}]})j");
}

TEST(AiSortingRecords, StageResultsCarryBothListsAlways) {
  LocalStageResult split;
  split.model = "google/gemma-4-26b-a4b";
  split.tasks.push_back({"tomorrow pay the bill", "Pay the bill"});
  EXPECT_EQ(
      to_json(split).dump(),
      R"j({"provider":"local","label":"Local AI (LM Studio)","model":"google/gemma-4-26b-a4b",)j"
      R"j("tasks":[{"sourceText":"tomorrow pay the bill","title":"Pay the bill"}],)j"
      R"j("judgements":[]})j");
  LocalStageResult judge;
  judge.model = "m";
  judge.judgements.push_back({65535, true, false});
  EXPECT_EQ(to_json(judge).dump(),
            R"j({"provider":"local","label":"Local AI (LM Studio)","model":"m","tasks":[],)j"
            R"j("judgements":[{"id":65535,"important":true,"urgent":false}]})j");
}

}  // namespace
}  // namespace qm::ai
