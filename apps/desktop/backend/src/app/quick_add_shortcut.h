#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/global_shortcut.h"
#include "platform/key_combo.h"
#include "platform/tray.h"
#include "util/result.h"

namespace qm {

struct ShortcutChoice {
  std::string_view choice;  // as the page sends it
  std::string_view label;   // "Ctrl+Shift+N"
  std::string_view keysym;  // X keysym name
};

inline constexpr std::string_view kDefaultShortcut = "ctrl+shift+n";
inline constexpr std::string_view kShortcutOff = "off";

inline constexpr std::array<ShortcutChoice, 3> kShortcutChoices = {{
    {"ctrl+shift+n", "Ctrl+Shift+N", "n"},
    {"ctrl+shift+space", "Ctrl+Shift+Space", "space"},
    {"ctrl+shift+f9", "Ctrl+Shift+F9", "F9"},
}};

// Exact match of a registrable choice ("off" is not one).
const ShortcutChoice* find_shortcut_choice(std::string_view choice);
platform::KeyCombo key_combo(const ShortcutChoice& choice);

struct QuickAddShortcutState {
  std::string choice;
  bool registered = false;
  std::string accelerator;
  std::string message;
};

nlohmann::ordered_json to_json(const QuickAddShortcutState& state);

// Grabs the choice; on failure writes the WARN line and answers false.
bool register_quick_add_shortcut(platform::GlobalShortcut& facility, const ShortcutChoice& choice);

// The current Quick Add shortcut and whether it is registered.
class QuickAddShortcut {
 public:
  // Start-up: registers the default choice and remembers the outcome.
  bool register_default(platform::GlobalShortcut& facility);

  // Changes the choice; `tray` (may be null) gets the new accelerator text.
  Result<QuickAddShortcutState> change(std::string_view choice, platform::GlobalShortcut& facility,
                                       platform::Tray* tray);

  QuickAddShortcutState state() const;
  bool registered() const { return registered_.load(); }

 private:
  QuickAddShortcutState state_locked() const;

  mutable std::mutex mutex_;
  const ShortcutChoice* current_ = &kShortcutChoices[0];  // null for "off"
  std::atomic<bool> registered_{false};
  bool supported_ = true;  // whether the last attempt could grab keys at all
};

}  // namespace qm
