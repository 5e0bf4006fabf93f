#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/tray_labels.h"
#include "platform/tray.h"

namespace qm {

inline constexpr std::size_t kTrayLabelLimit = 48;

struct TrayItemDefault {
  platform::TrayItem item;
  std::string_view text;
};

// The four items in menu order with their default texts.
inline constexpr std::array<TrayItemDefault, 4> kTrayItems = {{
    {platform::TrayItem::QuickAdd, "Quick Add"},
    {platform::TrayItem::ShowApp, "Show App"},
    {platform::TrayItem::Hide, "Hide"},
    {platform::TrayItem::Quit, "Quit"},
}};

inline constexpr std::string_view kTrayTooltip = "Quillmark AI";

// Trimmed label, or the default when it is blank or holds a control character;
// at most 48 scalar values.
std::string clean_tray_label(std::string_view label, std::string_view fallback);

// Sets the four texts in menu order; stops at the first failure of the menu.
Status apply_tray_labels(platform::Tray& tray, const TrayLabels& labels);

}  // namespace qm
