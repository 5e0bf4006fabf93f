#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/credential_store.h"

namespace qm::platform {

// Test double: entries in memory; each operation can be told to fail with a text.
class MemoryCredentialStore final : public CredentialStore {
 public:
  enum class Op { Read, Write, Remove };

  Result<std::optional<std::string>> read(std::string_view service,
                                          std::string_view account) override {
    std::lock_guard lock(mutex_);
    ++reads_;
    if (auto failure = failure_for(Op::Read)) return fail(*failure);
    const auto found = entries_.find(key(service, account));
    if (found == entries_.end()) return std::optional<std::string>();
    return std::optional<std::string>(found->second);
  }
  Status write(std::string_view service, std::string_view account,
               std::string_view secret) override {
    std::lock_guard lock(mutex_);
    if (auto failure = failure_for(Op::Write)) return fail(*failure);
    entries_[key(service, account)] = std::string(secret);
    return ok();
  }
  Status remove(std::string_view service, std::string_view account) override {
    std::lock_guard lock(mutex_);
    if (auto failure = failure_for(Op::Remove)) return fail(*failure);
    entries_.erase(key(service, account));
    return ok();
  }

  // Every later call of `op` fails with `text`; nullopt clears it. With `after`, that many
  // calls succeed first.
  void set_failure(Op op, std::optional<std::string> text, int after = 0) {
    std::lock_guard lock(mutex_);
    failures_[op] = {std::move(text), after};
  }
  std::optional<std::string> entry(std::string_view service, std::string_view account) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key(service, account));
    if (found == entries_.end()) return std::nullopt;
    return found->second;
  }
  int reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
  }

 private:
  static std::pair<std::string, std::string> key(std::string_view service,
                                                 std::string_view account) {
    return {std::string(service), std::string(account)};
  }
  std::optional<std::string> failure_for(Op op) {
    auto found = failures_.find(op);
    if (found == failures_.end() || !found->second.first) return std::nullopt;
    if (found->second.second > 0) {
      --found->second.second;
      return std::nullopt;
    }
    return found->second.first;
  }

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::string> entries_;
  std::map<Op, std::pair<std::optional<std::string>, int>> failures_;
  int reads_ = 0;
};

}  // namespace qm::platform
