#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusNodeInfo GDBusNodeInfo;
typedef struct _GVariant GVariant;

namespace qm::platform::gui {

// One plain menu item: its text and the key shown with Ctrl+Shift beside it ("n", "F9").
struct MenuEntry {
  std::string label;
  std::optional<std::string> shortcut_key;
};

// A flat menu exported over com.canonical.dbusmenu on a connection the caller opened, so it
// answers as soon as it exists. Item ids are the entry index + 1; 0 is the root.
// UI thread only; calls are served on the thread-default main context of its creation.
class DbusMenu {
 public:
  using Activated = std::function<void(std::size_t index)>;

  static Result<std::unique_ptr<DbusMenu>> export_on(GDBusConnection* bus, const std::string& path,
                                                     std::vector<MenuEntry> entries,
                                                     Activated on_activated);
  ~DbusMenu();
  DbusMenu(const DbusMenu&) = delete;
  DbusMenu& operator=(const DbusMenu&) = delete;

  std::size_t size() const { return entries_.size(); }
  const MenuEntry& entry(std::size_t index) const { return entries_.at(index); }
  void set_label(std::size_t index, const std::string& label);
  void set_shortcut(std::size_t index, const std::optional<std::string>& key);

  // Serves one call of the menu interface (public for the C callbacks).
  GVariant* handle(const std::string& method, GVariant* parameters, std::string& error);
  void activate(int id);

 private:
  DbusMenu() = default;
  GVariant* item_properties(int id, GVariant* names) const;
  GVariant* item_layout(int id, int depth, GVariant* names) const;
  bool known(int id) const { return id >= 0 && static_cast<std::size_t>(id) <= entries_.size(); }
  void changed(int id, bool shortcut_removed);

  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  unsigned object_id_ = 0;
  std::string path_;
  std::vector<MenuEntry> entries_;
  Activated on_activated_;
  unsigned revision_ = 1;
};

// A label as dbusmenu shows it: underscores mark access keys there, so each is doubled.
std::string dbusmenu_label(const std::string& text);

}  // namespace qm::platform::gui
