/*
 * Turns the main window's geometry into JSON and back, filters which geometries are worth saving,
 * and works out a first size when none is usable. Raw 64-bit window values pass
 * saveable_window_state before serialize_window_state writes them; parse_window_state reads them
 * back and overlaps_any_monitor tells whether the result still lies on a screen. Failure is an
 * empty optional throughout, and no state is kept between calls.
 */
#include "platform/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace qm {

namespace {

constexpr double kDesignRatio = 1.4390243902439024;  // 826 / 574
constexpr double kReferenceWidth = 1536.0;
constexpr double kReferenceHeight = 864.0;
// The width whose matching height is 560; the upper bound of 1180 likewise gives a height of 820.
constexpr double kSmallestDefaultWidth = 805.8536585365854;  // 560 * 826 / 574
constexpr double kLargestDefaultWidth = 1180.0;

template <class T>
std::optional<T> read_integer(const nlohmann::json& value) {
  // Must come before the signed test: is_number_integer is also true for unsigned values, and one
  // above the int64 range would wrap in get<std::int64_t>. Floats such as 800.0 match neither test
  // and are refused.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
      return std::nullopt;
    }
    return static_cast<T>(v);
  }
  return std::nullopt;
}

double round_half_away(double value) {
  return std::round(value);
}

}  // namespace

std::string serialize_window_state(const SavedWindowState& state) {
  return "{\"x\":" + std::to_string(state.x) + ",\"y\":" + std::to_string(state.y) +
         ",\"width\":" + std::to_string(state.width) +
         ",\"height\":" + std::to_string(state.height) + "}";
}

std::optional<SavedWindowState> parse_window_state(std::string_view text) {
  // The false turns a syntax error into a discarded value instead of an exception.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  const nlohmann::json *x = nullptr, *y = nullptr, *width = nullptr, *height = nullptr;
  if (json.is_object()) {
    // operator[] on a const object requires the key to exist, so all four are checked first.
    for (const auto* key : {"x", "y", "width", "height"}) {
      if (!json.contains(key)) return std::nullopt;
    }
    x = &json["x"];
    y = &json["y"];
    width = &json["width"];
    height = &json["height"];
  } else if (json.is_array() && json.size() == 4) {
    x = &json[0];
    y = &json[1];
    width = &json[2];
    height = &json[3];
  } else {
    return std::nullopt;
  }
  const auto rx = read_integer<std::int32_t>(*x);
  const auto ry = read_integer<std::int32_t>(*y);
  const auto rw = read_integer<std::uint32_t>(*width);
  const auto rh = read_integer<std::uint32_t>(*height);
  if (!rx || !ry || !rw || !rh) return std::nullopt;
  if (*rw > kLargestSavedSize || *rh > kLargestSavedSize) return std::nullopt;
  return SavedWindowState{*rx, *ry, *rw, *rh};
}

std::optional<SavedWindowState> saveable_window_state(std::int64_t x, std::int64_t y,
                                                      std::int64_t width, std::int64_t height) {
  if (x < kOffScreenLimit || y < kOffScreenLimit) return std::nullopt;
  if (width < kSmallestSavedSize || height < kSmallestSavedSize) return std::nullopt;
  if (width > kLargestSavedSize || height > kLargestSavedSize) return std::nullopt;
  // Only the upper end needs a test, since kOffScreenLimit already keeps both values far above the
  // int32 minimum.
  if (x > std::numeric_limits<std::int32_t>::max() ||
      y > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return SavedWindowState{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                          static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

bool rects_overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool overlaps_any_monitor(const SavedWindowState& state, std::span<const PixelRect> monitors) {
  // Widened to 64 bits before any edge is added up. With no monitors the answer is false.
  const PixelRect window{state.x, state.y, state.width, state.height};
  return std::any_of(monitors.begin(), monitors.end(),
                     [&](const PixelRect& monitor) { return rects_overlap(window, monitor); });
}

std::optional<LogicalSize> default_window_size(double work_width, double work_height,
                                               double scale) {
  // isnormal refuses zero, subnormal, infinite and NaN scales; the second test refuses negative
  // ones.
  if (!std::isnormal(scale) || scale <= 0) return std::nullopt;
  const double lw = work_width / scale;
  const double lh = work_height / scale;
  if (!std::isfinite(lw) || lw <= 0 || !std::isfinite(lh) || lh == 0) return std::nullopt;
  // Both candidates are widths: a follows the work area's width, b its height converted through
  // the design ratio. The smaller one wins, so the tighter side decides.
  const double a = lw * kDesignWidth / kReferenceWidth;
  const double b = lh * kDesignHeight / kReferenceHeight * kDesignWidth / kDesignHeight;
  double w = (b < a) ? b : a;
  w = std::max(w, kSmallestDefaultWidth);
  w = std::min(w, kLargestDefaultWidth);
  // The height comes from the rounded width, so the pair stays in proportion. A 1920 x 1080 area
  // at scale 1 gives a = b = 1032.5, hence 1033 x 718; 2560 x 1440 at scale 2 gives 688.3, raised
  // to the minimum, hence 806 x 560.
  const double width = round_half_away(w);
  const double height = round_half_away(width / kDesignRatio);
  return LogicalSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace qm
