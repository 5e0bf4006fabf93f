/*
 * Pins the geometry rules for the application window as plain functions of numbers and text, with
 * no window or monitor involved. They cover the default size for a work area, overlap with a
 * monitor, the JSON form of a saved state, and which states are worth saving. The tests share no
 * state and mostly walk tables of inputs and expected results. The limits have to agree across
 * functions, since a state that is saved must later be accepted by the parser.
 */
#include "platform/window_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm {
namespace {

TEST(WindowGeometry, DefaultSizeVectors) {
  struct Case {
    double work_width, work_height, scale;
    LogicalSize expected;
  };
  // The work area is divided by the scale first: 1920 / 1.25 = 1536 and 1030 / 1.25 = 824, so the
  // third row must equal the second. The expected sizes all keep a width to height ratio of about
  // 1.44.
  const Case cases[] = {
      {1920, 1040, 1.0, {994, 691}},  {1536, 824, 1.0, {806, 560}},
      {1920, 1030, 1.25, {806, 560}},                                // 1536 x 824 logical at 125 %
      {2560, 1392, 1.0, {1180, 820}}, {1536, 864, 1.0, {826, 574}},  // the reference work area
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_window_size(c.work_width, c.work_height, c.scale), c.expected)
        << c.work_width << "x" << c.work_height << " @" << c.scale;
  }
}

TEST(WindowGeometry, DefaultSizeRefusesUnusableMonitors) {
  EXPECT_FALSE(default_window_size(1920, 1080, 0));
  EXPECT_FALSE(default_window_size(1920, 1080, -1));
  // NaN compares false with everything, so a plain `scale <= 0` test would let it through.
  EXPECT_FALSE(default_window_size(1920, 1080, std::nan("")));
  EXPECT_FALSE(default_window_size(0, 1080, 1));
  EXPECT_FALSE(default_window_size(1920, 0, 1));
  EXPECT_FALSE(default_window_size(INFINITY, 1080, 1));
}

TEST(WindowGeometry, OverlapNeedsPositiveArea) {
  const PixelRect monitor{0, 0, 1920, 1080};
  struct Case {
    PixelRect window;
    bool overlaps;
  };
  // A rectangle ends just before x + width. At x = -800 an 800 wide window covers columns -800 to
  // -1 and misses the monitor, while at -799 it reaches column 0.
  const Case cases[] = {
      {{100, 100, 800, 600}, true},
      {{-800, 100, 800, 600}, false},  // right edge touches the monitor's left edge
      {{1920, 100, 800, 600}, false},  // left edge on the monitor's right edge
      {{100, 1080, 800, 600}, false},
      {{100, -600, 800, 600}, false},
      {{-799, 100, 800, 600}, true},  // one column inside
      {{5000, 5000, 800, 600}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rects_overlap(c.window, monitor), c.overlaps) << c.window.x << "," << c.window.y;
  }
}

TEST(WindowGeometry, OverlapDoesNotOverflow) {
  // In 32 bits x + width would wrap to a negative number and look like an overlap.
  const SavedWindowState far{2147483000, 0, 32767, 600};
  const PixelRect monitors[] = {{0, 0, 1920, 1080}};
  EXPECT_FALSE(overlaps_any_monitor(far, monitors));
  // The second monitor starts 600 pixels right of the window's left edge, so this overlap is real
  // and must survive the wide arithmetic.
  const PixelRect second[] = {{0, 0, 1920, 1080}, {2147483600, 0, 1920, 1080}};
  EXPECT_TRUE(overlaps_any_monitor(far, second));
}

TEST(WindowGeometry, SerializesCompactlyInKeyOrder) {
  EXPECT_EQ(serialize_window_state({120, 80, 826, 574}),
            R"({"x":120,"y":80,"width":826,"height":574})");
  EXPECT_EQ(serialize_window_state({-1920, -5, 900, 640}),
            R"({"x":-1920,"y":-5,"width":900,"height":640})");
}

TEST(WindowGeometry, ParsesStrictly) {
  struct Case {
    const char* text;
    std::optional<SavedWindowState> expected;
  };
  // Keys may come in any order and extra ones are ignored; an array is read as x, y, width,
  // height. Sizes stop at 32767, positions must fit a signed 32-bit integer (2147483648 is one too
  // many), and fractions, strings or missing values make the whole state unusable.
  const Case cases[] = {
      {R"({"x":120,"y":80,"width":826,"height":574})", SavedWindowState{120, 80, 826, 574}},
      {R"({"height":574,"width":826,"y":80,"x":120,"extra":true})",
       SavedWindowState{120, 80, 826, 574}},
      {"[120,80,826,574]", SavedWindowState{120, 80, 826, 574}},
      {R"({"x":-100,"y":-30,"width":32767,"height":200})", SavedWindowState{-100, -30, 32767, 200}},
      {R"({"x":120,"y":80,"width":-5,"height":574})", std::nullopt},
      {R"({"x":120,"y":80,"width":32768,"height":574})", std::nullopt},
      {R"({"x":120,"y":80,"width":4294967295,"height":574})", std::nullopt},
      {R"({"x":2147483648,"y":80,"width":826,"height":574})", std::nullopt},
      {R"({"x":1.5,"y":80,"width":826,"height":574})", std::nullopt},
      {R"({"x":"1","y":80,"width":826,"height":574})", std::nullopt},
      {R"({"x":120,"y":80,"width":826})", std::nullopt},
      {"[120,80,826]", std::nullopt},
      {"", std::nullopt},
      {"not json", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_window_state(c.text), c.expected) << c.text;
  }
}

TEST(WindowGeometry, SaveableOnlyWhenOnScreenAndOfRealSize) {
  EXPECT_EQ(saveable_window_state(120, 80, 826, 574), (SavedWindowState{120, 80, 826, 574}));
  // The lower bounds are inclusive: -30000 and 200 pass, while -30001 and 199 fail below.
  EXPECT_EQ(saveable_window_state(-30000, -30000, 200, 200),
            (SavedWindowState{-30000, -30000, 200, 200}));
  EXPECT_FALSE(saveable_window_state(-32000, -32000, 826, 574));  // minimized
  EXPECT_FALSE(saveable_window_state(0, -30001, 826, 574));
  EXPECT_FALSE(saveable_window_state(0, 0, 199, 574));
  EXPECT_FALSE(saveable_window_state(0, 0, 826, 199));
  // Wider than the 32767 the parser accepts, so a saved copy could not be read back.
  EXPECT_FALSE(saveable_window_state(0, 0, 40000, 574));
}

}  // namespace
}  // namespace qm
