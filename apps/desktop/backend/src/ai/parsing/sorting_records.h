#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace qm::ai {

// One sorted task. Written with its keys in field order; the two optional keys are left
// out when absent, never written as null.
struct ClassifiedItem {
  std::string title;                       // 1 to 220 characters
  std::uint8_t quadrant = 4;               // 1 to 4
  double confidence = 0.7;                 // 0.0 to 1.0
  std::string reason;                      // 1 to 220 characters
  std::optional<std::uint16_t> source_id;  // 1 to 65535
  std::optional<std::string> source_text;  // 1 to 500 characters
};

// The answer of a classification.
struct ClassificationResult {
  std::string provider;
  std::string label;
  std::string model;
  std::vector<ClassifiedItem> items;
};

// One task of the Local AI split stage.
struct StageTask {
  std::string source_text;  // 1 to 500 characters
  std::string title;        // at most 220 characters
};

// One answer of the Local AI judge stage.
struct TaskJudgement {
  std::uint16_t id = 0;  // 1 to 65535: the number of the judged task line
  bool important = false;
  bool urgent = false;
};

// The answer of a Local AI stage: tasks after a split, judgements after a judge.
struct LocalStageResult {
  std::string provider = "local";
  std::string label = "Local AI (LM Studio)";
  std::string model;
  std::vector<StageTask> tasks;
  std::vector<TaskJudgement> judgements;
};

nlohmann::ordered_json to_json(const ClassifiedItem& item);
nlohmann::ordered_json to_json(const ClassificationResult& result);
nlohmann::ordered_json to_json(const StageTask& task);
nlohmann::ordered_json to_json(const TaskJudgement& judgement);
nlohmann::ordered_json to_json(const LocalStageResult& result);

}  // namespace qm::ai
