/*
 * Turns each open request into a kind and a target string in one log, and opens nothing. The
 * public open methods share one private path that locks, logs and then picks the answer. Reading
 * the log and setting the failure take the same lock, so requests may come from another thread.
 */
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/opener.h"

namespace qm::platform {

// Test double: records every request and answers `failure` when set.
class RecordingOpener final : public Opener {
 public:
  struct Call {
    std::string kind;
    std::string target;
  };

  Status open_folder(const std::filesystem::path& folder) override {
    return record("folder", folder);
  }
  Status reveal_file(const std::filesystem::path& file) override { return record("reveal", file); }
  Status open_text_file(const std::filesystem::path& file) override { return record("text", file); }
  // The text becomes a path on the way into record; on Linux string() gives it back unchanged.
  Status open_url(const std::string& url) override { return record("url", url); }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void set_failure(std::optional<std::string> failure) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
  }

 private:
  Status record(std::string kind, const std::filesystem::path& target) {
    std::lock_guard lock(mutex_);
    // Logged before the failure check, so refused requests are recorded too.
    calls_.push_back({std::move(kind), target.string()});
    if (failure_) return fail(*failure_);
    return ok();
  }

  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::optional<std::string> failure_;
};

}  // namespace qm::platform
