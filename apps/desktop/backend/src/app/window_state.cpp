/*
 * Keeps the main window's place and size between runs. Saving reads the live geometry, lets
 * saveable_window_state accept or refuse it, and swaps the serialized text into the file.
 * Restoring runs the other way: read, parse, check against the monitors, then apply. A failure at
 * any of those restoring steps falls through to a default size worked out from the monitor's work
 * area.
 */
#include "app/window_state.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/app_dirs.h"
#include "platform/window_geometry.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

// Writes a temporary sibling and renames it over the file, so a crash never leaves
// half a file behind.
bool replace_file(const fs::path& path, const std::string& bytes) {
  // A sibling path keeps the rename inside one folder, and the process id keeps two running
  // processes from writing the same temporary file.
  const fs::path temporary = path.string() + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << bytes;
    // Forces buffered bytes out so that a write error, such as a full disk, shows in the stream
    // state before the old file is replaced.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

void apply_default_size(platform::MainWindow& window) {
  const auto monitor = window.current_monitor();
  // Two layers to test: the call's own result and the monitor inside it, which can be absent too.
  if (!monitor || !*monitor) return;
  const auto size =
      default_window_size(static_cast<double>((*monitor)->work_area.width),
                          static_cast<double>((*monitor)->work_area.height), (*monitor)->scale);
  if (!size) return;
  if (window.set_logical_inner_size(size->width, size->height)) (void)window.center();
}

}  // namespace

std::optional<fs::path> window_state_path() {
  auto folder = app_config_dir();
  if (!folder) return std::nullopt;
  return *folder / "window-state.json";
}

void save_main_window_state(AppContext& app) {
  const auto window = app.services.main_window;
  if (!window) return;
  // Leaves the file alone while maximized, so the last normal geometry survives. If the query
  // itself fails, saving goes on.
  if (const auto maximized = window->is_maximized(); maximized && *maximized) return;
  const auto position = window->outer_position();
  const auto size = window->inner_size();
  if (!position || !size) return;
  const auto state =
      saveable_window_state(position->first, position->second, size->first, size->second);
  if (!state) return;
  const auto path = window_state_path();
  if (!path) return;
  std::error_code ignored;
  fs::create_directories(path->parent_path(), ignored);
  (void)replace_file(*path, serialize_window_state(*state));
}

void restore_main_window_state(AppContext& app) {
  const auto window = app.services.main_window;
  if (!window) return;
  const auto saved = [&]() -> std::optional<SavedWindowState> {
    const auto path = window_state_path();
    if (!path) return std::nullopt;
    const auto text = read_whole_file(*path);
    if (!text) return std::nullopt;
    return parse_window_state(*text);
  }();
  if (saved) {
    const auto monitors = window->monitors();
    // The conditions run left to right, so the window is touched only after the overlap test, and
    // a refused size or position ends in the default size below.
    if (monitors && overlaps_any_monitor(*saved, *monitors) &&
        window->set_inner_size(saved->width, saved->height) &&
        window->set_outer_position(saved->x, saved->y)) {
      return;
    }
  }
  apply_default_size(*window);
}

}  // namespace qm
