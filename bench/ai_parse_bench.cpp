// Answer-parsing benchmarks, each a ratio to a baseline measured in the same run:
//   ai-parse: parse_classification of a 50-item answer wrapped in 20 KB of prose against
//             nlohmann::json parsing the bare JSON part alone (goal at most 3x)
//   ai-cut-linear: extract_json_text of an answer 10x longer in every part against the
//             original answer (goal at most 12x)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "ai/parsing/answer_parsers.h"
#include "ai/parsing/json_cut.h"

namespace {

double seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fastest of many runs of each, the two taking turns so that both see the same load.
std::pair<double, double> fastest_pair(int runs, const std::function<void()>& ours,
                                       const std::function<void()>& baseline) {
  double best_ours = 1e30;
  double best_baseline = 1e30;
  for (int i = 0; i < runs; ++i) {
    best_ours = std::min(best_ours, seconds(ours));
    best_baseline = std::min(best_baseline, seconds(baseline));
  }
  return {best_ours, best_baseline};
}

std::string prose(std::size_t bytes) {
  const std::string sentence =
      "Sure, I sorted the capture into the four quadrants and explained each choice briefly. ";
  std::string text;
  while (text.size() < bytes) text += sentence;
  text.resize(bytes);
  return text;
}

std::string items_json(int count) {
  std::string json = "{\"items\":[";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) json += ',';
    json += R"({"sourceId":)" + std::to_string(i) +
            R"(,"sourceText":"tomorrow call the service about the boiler maintenance",)"
            R"("title":"Call boiler service","quadrant":2,"confidence":0.82,)"
            R"("reason":"Important: yes \u2014 maintenance risk. Urgent: no \u2014 no deadline."})";
  }
  return json + "]}";
}

std::string wrapped(const std::string& json, std::size_t prose_bytes) {
  return prose(prose_bytes / 2) + "\n```json\n" + json + "\n```\n" + prose(prose_bytes / 2);
}

volatile std::size_t sink = 0;

}  // namespace

int main() {
  constexpr int kLoops = 400;
  const std::string bare = items_json(50);
  const std::string answer = wrapped(bare, 20 * 1024);

  auto [ours, baseline] = fastest_pair(
      31,
      [&] {
        for (int i = 0; i < kLoops; ++i) sink = sink + qm::ai::parse_classification(answer)->size();
      },
      [&] {
        for (int i = 0; i < kLoops; ++i) sink = sink + nlohmann::json::parse(bare).size();
      });
  ours /= kLoops;
  baseline /= kLoops;
  std::printf("ai-parse: %.2fx (ours %.3f ms, nlohmann on the bare JSON %.3f ms; goal <= 3x)\n",
              ours / baseline, ours * 1e3, baseline * 1e3);

  const std::string longer = wrapped(items_json(500), 200 * 1024);
  auto [long_cut, short_cut] = fastest_pair(
      31,
      [&] {
        for (int i = 0; i < kLoops; ++i) sink = sink + qm::ai::extract_json_text(longer)->size();
      },
      [&] {
        for (int i = 0; i < kLoops; ++i) sink = sink + qm::ai::extract_json_text(answer)->size();
      });
  std::printf(
      "ai-cut-linear: %.2fx for a %.1fx longer answer (%.3f ms against %.3f ms; goal <= 12x)\n",
      long_cut / short_cut, static_cast<double>(longer.size()) / answer.size(),
      long_cut / kLoops * 1e3, short_cut / kLoops * 1e3);
  return 0;
}
