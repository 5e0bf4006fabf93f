/*
 * Keeps the chosen Quick Add shortcut in step with the key grab and the tray text. Start-up
 * registers the default, and later changes release the old keys, grab the new ones and rebuild the
 * state with its message for the page. The mutex covers the choice and its outcome together; the
 * registered flag is also atomic, so it can be read without the lock.
 */
#include "app/quick_add_shortcut.h"

#include "base/log.h"
#include "util/quoted_input.h"

namespace qm {

const ShortcutChoice* find_shortcut_choice(std::string_view choice) {
  for (const auto& entry : kShortcutChoices) {
    if (entry.choice == choice) return &entry;
  }
  // Null covers both "off" and an unknown choice, so callers must compare with kShortcutOff to
  // tell them apart.
  return nullptr;
}

platform::KeyCombo key_combo(const ShortcutChoice& choice) {
  return {std::string(choice.keysym), std::string(choice.label)};
}

nlohmann::ordered_json to_json(const QuickAddShortcutState& state) {
  nlohmann::ordered_json out;
  out["choice"] = state.choice;
  out["registered"] = state.registered;
  out["accelerator"] = state.accelerator;
  out["message"] = state.message;
  return out;
}

bool register_quick_add_shortcut(platform::GlobalShortcut& facility, const ShortcutChoice& choice) {
  auto grabbed = facility.grab(key_combo(choice));
  if (grabbed) return true;
  append_log_line("WARN", "Could not register " + std::string(choice.choice) +
                              " Quick Add shortcut: " + grabbed.error());
  return false;
}

bool QuickAddShortcut::register_default(platform::GlobalShortcut& facility) {
  std::lock_guard lock(mutex_);
  const bool registered = register_quick_add_shortcut(facility, *current_);
  registered_.store(registered);
  supported_ = facility.supported();
  return registered;
}

Result<QuickAddShortcutState> QuickAddShortcut::change(std::string_view choice,
                                                       platform::GlobalShortcut& facility,
                                                       platform::Tray* tray) {
  const ShortcutChoice* next = find_shortcut_choice(choice);
  if (next == nullptr && choice != kShortcutOff) {
    return fail("Unknown Quick Add shortcut: " + quoted_input(choice));
  }
  std::lock_guard lock(mutex_);
  const bool same = next == current_;
  // Nothing to do if the choice is already registered or still "off". A current choice whose grab
  // failed goes on, so sending "ctrl+shift+n" again retries it.
  if (same && (registered_.load() || next == nullptr)) return state_locked();
  if (!same && current_ != nullptr && registered_.load()) facility.release(key_combo(*current_));
  const bool registered = next != nullptr && register_quick_add_shortcut(facility, *next);
  registered_.store(registered);
  supported_ = facility.supported();
  // Stored even when the grab failed: the state then names the new choice with registered = false.
  current_ = next;
  if (tray != nullptr) {
    // Stays empty for "off" and after a failed grab, so the tray does not show keys that would do
    // nothing.
    std::optional<platform::KeyCombo> shown;
    if (registered) shown = key_combo(*next);
    (void)tray->set_quick_add_accelerator(shown);
  }
  return state_locked();
}

QuickAddShortcutState QuickAddShortcut::state() const {
  std::lock_guard lock(mutex_);
  return state_locked();
}

// The caller must hold mutex_. It is not recursive, so change() has to use this instead of
// state(), which would lock it a second time.
QuickAddShortcutState QuickAddShortcut::state_locked() const {
  QuickAddShortcutState state;
  if (current_ == nullptr) {
    state.choice = std::string(kShortcutOff);
    state.message = "Quick Add has no shortcut. Open it from the tray icon.";
    return state;
  }
  const std::string label(current_->label);
  state.choice = std::string(current_->choice);
  state.registered = registered_.load();
  state.accelerator = label;
  if (state.registered) {
    state.message = label + " opens Quick Add from any app.";
  } else if (!supported_) {
    state.message = "This desktop session does not let apps use global shortcuts, so " + label +
                    " will not open Quick Add here. Open Quick Add from the tray icon.";
  } else {
    state.message = "Another app already owns " + label +
                    ", so it will not open Quick Add here. Choose another shortcut, or open "
                    "Quick Add from the tray icon.";
  }
  return state;
}

}  // namespace qm
