#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/credential_store.h"

namespace qm::platform {

// Test double: entries in memory; each operation can be told to fail with a text. The store
// can be locked: a call that may unlock then counts one prompt and is answered as the test
// chose (unlocked, or dismissed and still locked); a read that may not unlock finds an
// existing entry locked.
class MemoryCredentialStore final : public CredentialStore {
 public:
  enum class Op { Read, Write, Remove };
  static constexpr std::string_view kLockedText = "the test keyring is locked";

  CredentialResult<std::optional<std::string>> read(std::string_view service,
                                                    std::string_view account,
                                                    Unlock unlock) override {
    std::lock_guard lock(mutex_);
    ++reads_;
    last_unlock_ = unlock;
    if (auto failure = failure_for(Op::Read)) return std::unexpected(CredentialError{*failure});
    const auto found = entries_.find(key(service, account));
    if (found == entries_.end()) return std::optional<std::string>();
    if (locked_ && (unlock == Unlock::Never || !prompt())) return locked();
    return std::optional<std::string>(found->second);
  }
  CredentialResult<void> write(std::string_view service, std::string_view account,
                               std::string_view secret) override {
    std::lock_guard lock(mutex_);
    if (auto failure = failure_for(Op::Write)) return std::unexpected(CredentialError{*failure});
    if (locked_ && !prompt()) return locked();
    entries_[key(service, account)] = std::string(secret);
    return {};
  }
  CredentialResult<void> remove(std::string_view service, std::string_view account) override {
    std::lock_guard lock(mutex_);
    if (auto failure = failure_for(Op::Remove)) return std::unexpected(CredentialError{*failure});
    if (locked_ && entries_.contains(key(service, account)) && !prompt()) return locked();
    entries_.erase(key(service, account));
    return {};
  }

  // Every later call of `op` fails with `text`; nullopt clears it. With `after`, that many
  // calls succeed first.
  void set_failure(Op op, std::optional<std::string> text, int after = 0) {
    std::lock_guard lock(mutex_);
    failures_[op] = {std::move(text), after};
  }
  // Locks the store; `unlock_on_prompt` says how the person answers each prompt.
  void lock(bool unlock_on_prompt) {
    std::lock_guard lock(mutex_);
    locked_ = true;
    unlock_on_prompt_ = unlock_on_prompt;
  }
  bool is_locked() const {
    std::lock_guard lock(mutex_);
    return locked_;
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
  int prompts() const {
    std::lock_guard lock(mutex_);
    return prompts_;
  }
  std::optional<Unlock> last_unlock() const {
    std::lock_guard lock(mutex_);
    return last_unlock_;
  }

 private:
  static std::pair<std::string, std::string> key(std::string_view service,
                                                 std::string_view account) {
    return {std::string(service), std::string(account)};
  }
  static std::unexpected<CredentialError> locked() {
    return std::unexpected(CredentialError{std::string(kLockedText), true});
  }
  // One unlock prompt; true when the person unlocked the store.
  bool prompt() {
    ++prompts_;
    if (unlock_on_prompt_) locked_ = false;
    return unlock_on_prompt_;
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
  int prompts_ = 0;
  bool locked_ = false;
  bool unlock_on_prompt_ = false;
  std::optional<Unlock> last_unlock_;
};

}  // namespace qm::platform
