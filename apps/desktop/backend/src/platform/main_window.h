#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window_geometry.h"
#include "util/result.h"

namespace qm::platform {

// The monitor that holds the window: its work area in physical pixels and its scale.
struct MonitorWorkArea {
  PixelRect work_area;
  double scale = 1.0;
};

// The program's one window, "main". Runs on the UI thread only. Errors are the window
// system's own texts.
class MainWindow {
 public:
  virtual ~MainWindow() = default;

  virtual void show() = 0;
  virtual Status hide() = 0;
  virtual void unminimize() = 0;
  virtual void focus() = 0;
  virtual Status minimize() = 0;
  virtual bool is_visible() = 0;
  virtual Result<bool> is_maximized() = 0;
  virtual Status set_maximized(bool maximized) = 0;
  // Starts a system move with the mouse button that is down.
  virtual Status start_drag() = 0;

  // Geometry in physical pixels (outer position, inner size).
  virtual Result<std::pair<std::int64_t, std::int64_t>> outer_position() = 0;
  virtual Result<std::pair<std::int64_t, std::int64_t>> inner_size() = 0;
  virtual Status set_inner_size(std::int64_t width, std::int64_t height) = 0;
  virtual Status set_outer_position(std::int64_t x, std::int64_t y) = 0;
  virtual Result<std::vector<PixelRect>> monitors() = 0;
  virtual Result<std::optional<MonitorWorkArea>> current_monitor() = 0;
  virtual Status set_logical_inner_size(int width, int height) = 0;
  virtual Status center() = 0;
};

}  // namespace qm::platform
