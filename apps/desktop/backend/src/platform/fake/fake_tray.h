/*
 * Holds the tray's texts as plain values for a test to read back. An item that fails keeps its
 * earlier text, and the other items can still be set.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/tray.h"

namespace qm::platform {

// Test double: keeps the texts; `fail_on` makes setting that item fail.
class FakeTray final : public Tray {
 public:
  Status set_label(TrayItem item, const std::string& text) override {
    if (fail_on && *fail_on == item) return fail("menu item is gone");
    labels[item] = text;
    return ok();
  }
  Status set_quick_add_accelerator(const std::optional<KeyCombo>& combo) override {
    // Keeps just the label, such as "Ctrl+Shift+N"; nullopt clears the earlier one.
    accelerator = combo ? std::optional<std::string>(combo->label) : std::nullopt;
    return ok();
  }
  bool host_available() const override { return host; }

  std::map<TrayItem, std::string> labels;
  std::optional<std::string> accelerator;
  std::optional<TrayItem> fail_on;
  bool host = true;
};

}  // namespace qm::platform
