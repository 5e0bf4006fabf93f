/*
 * Models a window as public fields that a test sets up and reads back, beside a log of calls.
 * Setters write the fields and the queries return them, so a move or resize shows in the next
 * query. Nothing is clamped to the monitors, and the state flags are independent: showing the
 * window neither unminimizes nor focuses it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/main_window.h"

namespace qm::platform {

// A window double that records what was asked of it; geometry in physical pixels.
class FakeMainWindow final : public MainWindow {
 public:
  bool visible = true;
  bool maximized = false;
  bool minimized = false;
  bool focused = false;
  // The default window lies inside the default monitor: 100 + 826 = 926 of 1920 across, 80 + 574 =
  // 654 of 1080 down.
  std::int64_t x = 100, y = 80, width = 826, height = 574;
  std::vector<PixelRect> monitor_rects{{0, 0, 1920, 1080}};
  std::optional<MonitorWorkArea> monitor = MonitorWorkArea{{0, 0, 1920, 1040}, 1.0};
  // When set, hide fails with this text and leaves `visible` as it was; the attempt is still
  // logged.
  std::optional<std::string> fail_hide;
  bool drag_started = false;
  std::vector<std::string> calls;

  void show() override {
    calls.push_back("show");
    visible = true;
  }
  Status hide() override {
    calls.push_back("hide");
    if (fail_hide) return fail(*fail_hide);
    visible = false;
    return ok();
  }
  void unminimize() override {
    calls.push_back("unminimize");
    minimized = false;
  }
  void focus() override {
    calls.push_back("focus");
    focused = true;
  }
  Status minimize() override {
    calls.push_back("minimize");
    minimized = true;
    return ok();
  }
  bool is_visible() override { return visible; }
  Result<bool> is_maximized() override { return maximized; }
  // Leaves no entry in `calls`; the effect shows only in `maximized`.
  Status set_maximized(bool value) override {
    maximized = value;
    return ok();
  }
  Status start_drag() override {
    drag_started = true;
    return ok();
  }
  Result<std::pair<std::int64_t, std::int64_t>> outer_position() override {
    return std::pair{x, y};
  }
  Result<std::pair<std::int64_t, std::int64_t>> inner_size() override {
    return std::pair{width, height};
  }
  Status set_inner_size(std::int64_t w, std::int64_t h) override {
    calls.push_back("set_inner_size " + std::to_string(w) + "x" + std::to_string(h));
    width = w;
    height = h;
    return ok();
  }
  Status set_outer_position(std::int64_t nx, std::int64_t ny) override {
    calls.push_back("set_outer_position " + std::to_string(nx) + "," + std::to_string(ny));
    x = nx;
    y = ny;
    return ok();
  }
  Result<std::vector<PixelRect>> monitors() override { return monitor_rects; }
  Result<std::optional<MonitorWorkArea>> current_monitor() override { return monitor; }
  // Stores the numbers as given, with no scaling, so inner_size then returns exactly these.
  Status set_logical_inner_size(int w, int h) override {
    calls.push_back("set_logical_inner_size " + std::to_string(w) + "x" + std::to_string(h));
    width = w;
    height = h;
    return ok();
  }
  // Only logged: `x` and `y` keep their values, so outer_position reports the old place.
  Status center() override {
    calls.push_back("center");
    return ok();
  }
};

}  // namespace qm::platform
