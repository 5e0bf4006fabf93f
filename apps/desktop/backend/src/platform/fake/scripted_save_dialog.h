#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/save_dialog.h"

namespace qm::platform {

// Answers each request with the next scripted answer (cancel when none is left) and
// records the requests.
class ScriptedSaveDialog : public SaveDialog {
 public:
  using Answer = Result<std::optional<std::filesystem::path>>;

  void push(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }

  Answer choose_save_path(const SaveDialogRequest& request) override {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (answers_.empty()) return std::optional<std::filesystem::path>();
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
  }

  std::vector<SaveDialogRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Answer> answers_;
  std::vector<SaveDialogRequest> requests_;
};

}  // namespace qm::platform
