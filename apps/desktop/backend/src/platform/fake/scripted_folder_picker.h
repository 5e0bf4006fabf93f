#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/folder_picker.h"

namespace qm::platform {

// Answers each request with the next scripted answer (cancel when none is left) and
// records the requests. `while_open` runs while the picker counts as open.
class ScriptedFolderPicker : public FolderPicker {
 public:
  using Answer = Result<std::optional<std::filesystem::path>>;

  void push(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }

  Answer pick_folder(const FolderPickerRequest& request) override {
    Answer answer = std::optional<std::filesystem::path>();
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      if (!answers_.empty()) {
        answer = std::move(answers_.front());
        answers_.pop_front();
      }
    }
    if (while_open) while_open();
    return answer;
  }

  std::vector<FolderPickerRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  std::function<void()> while_open;

 private:
  mutable std::mutex mutex_;
  std::deque<Answer> answers_;
  std::vector<FolderPickerRequest> requests_;
};

}  // namespace qm::platform
