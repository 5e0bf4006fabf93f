#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/child_process.h"

namespace qm::platform {

// Test double: records every run and answers with `answer` (exit code 0 and no output
// when unset).
class ScriptedChildProcesses final : public ChildProcesses {
 public:
  using Answer = std::function<std::expected<ChildExit, ChildError>(const ChildRun&)>;

  explicit ScriptedChildProcesses(Answer answer = {}) : answer_(std::move(answer)) {}

  std::expected<ChildExit, ChildError> run(const ChildRun& run) override {
    {
      std::lock_guard lock(mutex_);
      runs_.push_back(run);
    }
    if (answer_) return answer_(run);
    return ChildExit{};
  }

  std::vector<ChildRun> runs() const {
    std::lock_guard lock(mutex_);
    return runs_;
  }

 private:
  Answer answer_;
  mutable std::mutex mutex_;
  std::vector<ChildRun> runs_;
};

}  // namespace qm::platform
