/*
 * Stands in for system-wide key grabs with sets of keysyms, so a combo's label plays no part. A
 * grab is logged first, then refused or added to `grabbed`; release takes it out again.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/global_shortcut.h"

namespace qm::platform {

// Test double: combinations in `held_elsewhere` cannot be grabbed; records every call.
class FakeGlobalShortcut final : public GlobalShortcut {
 public:
  Status grab(const KeyCombo& combo) override {
    calls.push_back("grab " + combo.keysym);
    // Checked before `held_elsewhere`, so an unsupported system gives this text even for a held
    // key.
    if (!is_supported) return fail("no X11 display");
    if (held_elsewhere.count(combo.keysym) != 0) return fail("held by another program");
    grabbed.insert(combo.keysym);
    return ok();
  }
  void release(const KeyCombo& combo) override {
    calls.push_back("release " + combo.keysym);
    grabbed.erase(combo.keysym);
  }
  bool supported() const override { return is_supported; }

  std::set<std::string> held_elsewhere;
  std::set<std::string> grabbed;
  std::vector<std::string> calls;
  bool is_supported = true;
};

}  // namespace qm::platform
