#include "ai/parsing/sorting_records.h"

namespace qm::ai {

namespace {

template <class T>
nlohmann::ordered_json list_json(const std::vector<T>& values) {
  auto out = nlohmann::ordered_json::array();
  for (const auto& value : values) out.push_back(to_json(value));
  return out;
}

}  // namespace

nlohmann::ordered_json to_json(const ClassifiedItem& item) {
  nlohmann::ordered_json out;
  out["title"] = item.title;
  out["quadrant"] = static_cast<unsigned>(item.quadrant);
  out["confidence"] = item.confidence;
  out["reason"] = item.reason;
  if (item.source_id) out["sourceId"] = static_cast<unsigned>(*item.source_id);
  if (item.source_text) out["sourceText"] = *item.source_text;
  return out;
}

nlohmann::ordered_json to_json(const ClassificationResult& result) {
  nlohmann::ordered_json out;
  out["provider"] = result.provider;
  out["label"] = result.label;
  out["model"] = result.model;
  out["items"] = list_json(result.items);
  return out;
}

nlohmann::ordered_json to_json(const StageTask& task) {
  nlohmann::ordered_json out;
  out["sourceText"] = task.source_text;
  out["title"] = task.title;
  return out;
}

nlohmann::ordered_json to_json(const TaskJudgement& judgement) {
  nlohmann::ordered_json out;
  out["id"] = static_cast<unsigned>(judgement.id);
  out["important"] = judgement.important;
  out["urgent"] = judgement.urgent;
  return out;
}

nlohmann::ordered_json to_json(const LocalStageResult& result) {
  nlohmann::ordered_json out;
  out["provider"] = result.provider;
  out["label"] = result.label;
  out["model"] = result.model;
  out["tasks"] = list_json(result.tasks);
  out["judgements"] = list_json(result.judgements);
  return out;
}

}  // namespace qm::ai
