/*
 * Carries out window commands on a GTK window and makes a thin strip around the page act as its
 * resize border. Signal handlers keep the state that later calls need: the last button press for
 * start_drag and the maximized flag for edge_at. Positions and sizes cross the pixel-based
 * interface as physical pixels, while GTK works in logical ones, so those methods multiply or
 * divide by the scale factor; set_logical_inner_size and center stay in logical units. Many calls
 * only ask the window manager for a change, so an ok status means the request was made.
 */
#include "platform/linux/gui/gtk_main_window.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace qm::platform::gui {

namespace {

constexpr int kEdge = 8;  // reach of a corner or side grip, logical pixels

// The names are CSS cursor names, the form gdk_cursor_new_from_name takes. A value outside the
// enum ends at the plain cursor.
const char* cursor_name(GdkWindowEdge edge) {
  switch (edge) {
    case GDK_WINDOW_EDGE_NORTH_WEST:
      return "nw-resize";
    case GDK_WINDOW_EDGE_NORTH:
      return "n-resize";
    case GDK_WINDOW_EDGE_NORTH_EAST:
      return "ne-resize";
    case GDK_WINDOW_EDGE_WEST:
      return "w-resize";
    case GDK_WINDOW_EDGE_EAST:
      return "e-resize";
    case GDK_WINDOW_EDGE_SOUTH_WEST:
      return "sw-resize";
    case GDK_WINDOW_EDGE_SOUTH:
      return "s-resize";
    case GDK_WINDOW_EDGE_SOUTH_EAST:
      return "se-resize";
  }
  return "default";
}

// Turns a logical GDK rectangle into physical pixels. Each value is widened to 64 bits before the
// multiplication, so the product cannot overflow int. At scale 2, x 1920 and width 1280 become
// 3840 and 2560.
PixelRect scaled(const GdkRectangle& r, int scale) {
  return {static_cast<std::int64_t>(r.x) * scale, static_cast<std::int64_t>(r.y) * scale,
          static_cast<std::int64_t>(r.width) * scale, static_cast<std::int64_t>(r.height) * scale};
}

}  // namespace

GtkMainWindow::GtkMainWindow(GtkWindow* window, GtkWidget* edges, GtkWidget* view)
    : window_(window), edges_(edges), view_(view) {
  // GDK delivers only the events in a widget's mask; without motion events the resize cursor would
  // not follow the pointer.
  gtk_widget_add_events(edges_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK);
  // The handlers receive this as a raw pointer, so the object has to stay alive as long as the
  // widgets can emit these signals.
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_view_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_view_release), this);
  g_signal_connect(edges_, "motion-notify-event", G_CALLBACK(on_edge_motion), this);
  g_signal_connect(edges_, "button-press-event", G_CALLBACK(on_edge_press), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
}

int GtkMainWindow::scale() const {
  return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
}

gboolean GtkMainWindow::on_view_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<GtkMainWindow*>(self);
  // Kept for start_drag: a move drag has to name the button, root position and timestamp of the
  // press that began it, and the request arrives after this event has been handled.
  window->press_ = Press{event->button, static_cast<gint>(event->x_root),
                         static_cast<gint>(event->y_root), event->time};
  return FALSE;  // the page gets the press as well
}

gboolean GtkMainWindow::on_view_release(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<GtkMainWindow*>(self)->press_.reset();
  return FALSE;
}

// Tells which resize grip lies under a point given in the edge widget's logical coordinates. A
// maximized window has none.
std::optional<GdkWindowEdge> GtkMainWindow::edge_at(double x, double y) const {
  if (maximized_) return std::nullopt;
  const int width = gtk_widget_get_allocated_width(edges_);
  const int height = gtk_widget_get_allocated_height(edges_);
  const bool left = x < kEdge, right = x >= width - kEdge;
  const bool top = y < kEdge, bottom = y >= height - kEdge;
  // Corners are tested before sides, because a corner point also satisfies both side tests. In an
  // 800 by 600 area, (795, 5) is right (795 >= 792) and top (5 < 8), so it gives north-east; (3,
  // 300) is only left and gives west.
  if (top && left) return GDK_WINDOW_EDGE_NORTH_WEST;
  if (top && right) return GDK_WINDOW_EDGE_NORTH_EAST;
  if (bottom && left) return GDK_WINDOW_EDGE_SOUTH_WEST;
  if (bottom && right) return GDK_WINDOW_EDGE_SOUTH_EAST;
  if (top) return GDK_WINDOW_EDGE_NORTH;
  if (bottom) return GDK_WINDOW_EDGE_SOUTH;
  if (left) return GDK_WINDOW_EDGE_WEST;
  if (right) return GDK_WINDOW_EDGE_EAST;
  return std::nullopt;
}

gboolean GtkMainWindow::on_edge_motion(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
  auto* window = static_cast<GtkMainWindow*>(self);
  GdkWindow* gdk_window = gtk_widget_get_window(widget);
  if (gdk_window == nullptr) return FALSE;
  const auto edge = window->edge_at(event->x, event->y);
  GdkCursor* cursor =
      edge ? gdk_cursor_new_from_name(gdk_window_get_display(gdk_window), cursor_name(*edge))
           : nullptr;
  // A null cursor makes the window use its parent's again, which clears the resize shape once the
  // pointer leaves a grip. The GDK window holds its own reference, so ours is dropped next.
  gdk_window_set_cursor(gdk_window, cursor);
  if (cursor != nullptr) g_object_unref(cursor);
  return FALSE;
}

gboolean GtkMainWindow::on_edge_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<GtkMainWindow*>(self);
  // GTK reports a double click as extra events of another type; the type check keeps those from
  // starting a second resize.
  if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS) return FALSE;
  const auto edge = window->edge_at(event->x, event->y);
  if (!edge) return FALSE;
  gtk_window_begin_resize_drag(window->window_, *edge, static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root),
                               event->time);
  return TRUE;
}

gboolean GtkMainWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* window = static_cast<GtkMainWindow*>(self);
  window->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  window->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  return FALSE;
}

void GtkMainWindow::show() {
  gtk_widget_show(GTK_WIDGET(window_));
}

Status GtkMainWindow::hide() {
  gtk_widget_hide(GTK_WIDGET(window_));
  return ok();
}

void GtkMainWindow::unminimize() {
  gtk_window_deiconify(window_);
}

// gtk_window_present also shows a hidden window and restores a minimized one, so this does more
// than move the keyboard focus.
void GtkMainWindow::focus() {
  gtk_window_present(window_);
}

Status GtkMainWindow::minimize() {
  gtk_window_iconify(window_);
  return ok();
}

// Reports the widget's visible flag, which minimizing does not clear: a minimized window still
// counts as visible.
bool GtkMainWindow::is_visible() {
  return gtk_widget_get_visible(GTK_WIDGET(window_)) != 0;
}

Result<bool> GtkMainWindow::is_maximized() {
  return gtk_window_is_maximized(window_) != 0;
}

Status GtkMainWindow::set_maximized(bool maximized) {
  if (maximized) {
    gtk_window_maximize(window_);
  } else {
    gtk_window_unmaximize(window_);
  }
  return ok();
}

Status GtkMainWindow::start_drag() {
  if (!press_) return fail("no mouse button is down");
  gtk_window_begin_move_drag(window_, static_cast<gint>(press_->button), press_->root_x,
                             press_->root_y, press_->time);
  // One press starts at most one drag. Once the window manager takes over the pointer, the view
  // may not see the release that would otherwise clear the record.
  press_.reset();
  return ok();
}

Result<std::pair<std::int64_t, std::int64_t>> GtkMainWindow::outer_position() {
  gint x = 0, y = 0;
  gtk_window_get_position(window_, &x, &y);
  return std::pair<std::int64_t, std::int64_t>{static_cast<std::int64_t>(x) * scale(),
                                               static_cast<std::int64_t>(y) * scale()};
}

Result<std::pair<std::int64_t, std::int64_t>> GtkMainWindow::inner_size() {
  gint width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  return std::pair<std::int64_t, std::int64_t>{static_cast<std::int64_t>(width) * scale(),
                                               static_cast<std::int64_t>(height) * scale()};
}

Status GtkMainWindow::set_inner_size(std::int64_t width, std::int64_t height) {
  // Integer division drops the remainder: at scale 2, 1601 by 901 becomes 800 by 450. A size below
  // one logical pixel becomes 0 and is rejected by set_logical_inner_size.
  const int s = scale();
  return set_logical_inner_size(static_cast<int>(width / s), static_cast<int>(height / s));
}

Status GtkMainWindow::set_outer_position(std::int64_t x, std::int64_t y) {
  const int s = scale();
  gtk_window_move(window_, static_cast<gint>(x / s), static_cast<gint>(y / s));
  return ok();
}

Result<std::vector<PixelRect>> GtkMainWindow::monitors() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  const int count = gdk_display_get_n_monitors(display);
  std::vector<PixelRect> rects;
  for (int i = 0; i < count; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle geometry;
    gdk_monitor_get_geometry(monitor, &geometry);
    // Each monitor is scaled by its own factor, not by the window's.
    rects.push_back(scaled(geometry, gdk_monitor_get_scale_factor(monitor)));
  }
  if (rects.empty()) return fail("no monitor found");
  return rects;
}

Result<std::optional<MonitorWorkArea>> GtkMainWindow::current_monitor() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  // A window that is not realized yet has no GdkWindow, so the primary monitor stands in; if that
  // gives nothing, the first monitor is tried.
  GdkMonitor* monitor = gdk_window != nullptr
                            ? gdk_display_get_monitor_at_window(display, gdk_window)
                            : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  // Having no monitor is an empty success here, whereas monitors() and center() report a failure.
  if (monitor == nullptr) return std::optional<MonitorWorkArea>();
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  const int s = gdk_monitor_get_scale_factor(monitor);
  return std::optional<MonitorWorkArea>(MonitorWorkArea{scaled(area, s), static_cast<double>(s)});
}

Status GtkMainWindow::set_logical_inner_size(int width, int height) {
  if (width <= 0 || height <= 0) return fail("invalid window size");
  gtk_window_resize(window_, width, height);
  // The resize takes effect later, so center() uses this size in preference to asking GTK, which
  // could still report the old one.
  requested_size_ = std::pair{width, height};
  return ok();
}

Status GtkMainWindow::center() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* monitor = gdk_window != nullptr
                            ? gdk_display_get_monitor_at_window(display, gdk_window)
                            : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) return fail("no monitor found");
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  if (requested_size_) {
    std::tie(width, height) = *requested_size_;
  } else {
    gtk_window_get_size(window_, &width, &height);
  }
  // All values are logical, so no scaling is needed. With a work area at (0, 32) of 1920 by 1048
  // and an 800 by 600 window, the result is x = 560 and y = 32 + 224 = 256.
  gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  return ok();
}

}  // namespace qm::platform::gui
