#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm {

// The main window's last normal geometry in physical pixels, as kept in window-state.json.
struct SavedWindowState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const SavedWindowState&) const = default;
};

// A rectangle in physical pixels; 64-bit so that x + width never overflows.
struct PixelRect {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

struct LogicalSize {
  int width = 0;
  int height = 0;
  bool operator==(const LogicalSize&) const = default;
};

inline constexpr std::int64_t kOffScreenLimit = -30000;
inline constexpr std::int64_t kSmallestSavedSize = 200;
// Larger sizes are no real window (GTK and X11 stop at 32767).
inline constexpr std::int64_t kLargestSavedSize = 32767;
inline constexpr int kDesignWidth = 826;
inline constexpr int kDesignHeight = 574;

// Compact JSON with the keys x, y, width, height in that order.
std::string serialize_window_state(const SavedWindowState& state);

// Reads the object form (other keys ignored) or an array of the four numbers; anything
// else, a value out of its type's range, or a size above kLargestSavedSize is no geometry.
std::optional<SavedWindowState> parse_window_state(std::string_view text);

// The geometry to save, or nothing when the window is off screen or too small or large.
std::optional<SavedWindowState> saveable_window_state(std::int64_t x, std::int64_t y,
                                                      std::int64_t width, std::int64_t height);

// True when the two rectangles share a positive area (touching edges do not count).
bool rects_overlap(const PixelRect& a, const PixelRect& b);
bool overlaps_any_monitor(const SavedWindowState& state, std::span<const PixelRect> monitors);

// The default inner size for a monitor whose work area is the given physical size at the
// given scale, keeping the design proportions; nothing when the inputs are unusable.
std::optional<LogicalSize> default_window_size(double work_width, double work_height, double scale);

}  // namespace qm
