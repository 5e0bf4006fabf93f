/*
 * Prepares the tray menu's texts and hands them to the tray one by one. A label unfit for a menu
 * is replaced by its default, so each item keeps a readable text.
 */
#include "app/tray_menu.h"

#include <algorithm>

#include "util/scalars.h"

namespace qm {

namespace {

bool is_control(char32_t c) {
  return c <= 31 || (c >= 127 && c <= 159);
}

}  // namespace

std::string clean_tray_label(std::string_view label, std::string_view fallback) {
  const std::u32string scalars = utf8::to_scalars(label);
  std::size_t begin = 0;
  std::size_t end = scalars.size();
  while (begin < end && utf8::is_white_space(scalars[begin])) ++begin;
  while (end > begin && utf8::is_white_space(scalars[end - 1])) --end;
  if (begin == end) return std::string(fallback);
  // Checked after trimming: a tab at either end is dropped, but one inside the label brings the
  // default.
  for (std::size_t i = begin; i < end; ++i) {
    if (is_control(scalars[i])) return std::string(fallback);
  }
  const std::size_t count = std::min(end - begin, kTrayLabelLimit);
  return utf8::from_scalars(std::u32string_view(scalars).substr(begin, count));
}

Status apply_tray_labels(platform::Tray& tray, const TrayLabels& labels) {
  // Must keep the order of kTrayItems, because the same index picks text, default and item.
  const std::array<const std::string*, 4> texts = {&labels.quick_add, &labels.show_app,
                                                   &labels.hide, &labels.quit};
  for (std::size_t i = 0; i < kTrayItems.size(); ++i) {
    const std::string text = clean_tray_label(*texts[i], kTrayItems[i].text);
    if (auto set = tray.set_label(kTrayItems[i].item, text); !set) return set;
  }
  return ok();
}

}  // namespace qm
