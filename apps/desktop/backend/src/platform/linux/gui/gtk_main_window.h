/*
 * Declares the GTK implementation of MainWindow together with the small state its signal handlers
 * share with its commands. The static handlers get the object through their last argument and
 * update that state; start_drag, edge_at and center read it.
 */
#pragma once

#include <gtk/gtk.h>

#include <optional>

#include "platform/main_window.h"

namespace qm::platform::gui {

// The "main" window: a frameless GtkWindow holding the web view inside a thin border
// that serves as the resize edges.
class GtkMainWindow final : public MainWindow {
 public:
  // The three widgets are kept as plain pointers without taking a reference, so whoever builds the
  // widget tree must keep it alive while this object is in use.
  GtkMainWindow(GtkWindow* window, GtkWidget* edges, GtkWidget* view);

  void show() override;
  Status hide() override;
  void unminimize() override;
  void focus() override;
  Status minimize() override;
  bool is_visible() override;
  Result<bool> is_maximized() override;
  Status set_maximized(bool maximized) override;
  Status start_drag() override;
  Result<std::pair<std::int64_t, std::int64_t>> outer_position() override;
  Result<std::pair<std::int64_t, std::int64_t>> inner_size() override;
  Status set_inner_size(std::int64_t width, std::int64_t height) override;
  Status set_outer_position(std::int64_t x, std::int64_t y) override;
  Result<std::vector<PixelRect>> monitors() override;
  Result<std::optional<MonitorWorkArea>> current_monitor() override;
  Status set_logical_inner_size(int width, int height) override;
  Status center() override;

  GtkWindow* gtk_window() const { return window_; }

 private:
  // What GTK needs to start a move drag: button, root-window position in logical pixels and event
  // time.
  struct Press {
    guint button;
    gint root_x;
    gint root_y;
    guint32 time;
  };
  static gboolean on_view_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_view_release(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_edge_motion(GtkWidget*, GdkEventMotion* event, gpointer self);
  static gboolean on_edge_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  std::optional<GdkWindowEdge> edge_at(double x, double y) const;
  int scale() const;

  GtkWindow* window_;
  GtkWidget* edges_;
  GtkWidget* view_;
  // Set while a button pressed on the view is still down; emptied by the release or by start_drag.
  std::optional<Press> press_;
  std::optional<std::pair<int, int>> requested_size_;  // logical, until the system applies it
  bool maximized_ = false;
  bool minimized_ = false;
};

}  // namespace qm::platform::gui
