/*
 * Builds the desktop program's GTK window with its WebKit view and runs the main loop they live
 * on. make_gtk_shell initialises GTK, run starts the loop, and the on_ready callback runs as its
 * first high-priority job; create_main_window then wires the web context, page bridge, view and
 * window together. Worker threads reach the page and the loop through post_to_ui, which emit and
 * quit both use. WebKit and GTK signals come back through static handlers that forward them to the
 * ShellHandlers.
 */
#include "platform/linux/gui/gtk_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <optional>

#include "base/app_dirs.h"
#include "platform/linux/gui/asset_scheme.h"
#include "platform/linux/gui/gobject_ptr.h"
#include "platform/linux/gui/gtk_folder_picker.h"
#include "platform/linux/gui/gtk_main_window.h"
#include "platform/linux/gui/gtk_save_dialog.h"
#include "platform/linux/gui/page_bridge.h"
#include "platform/linux/gui/tray_services.h"
#include "platform/linux/gui/web_painting.h"

namespace qm::platform::gui {

namespace {

// In logical pixels. It insets the page so that the event box around it keeps a strip where the
// pointer can grab an edge.
constexpr guint kResizeBorder = 4;

// Local storage and the other site data live under the app data folder, so the page's
// settings survive restarts; without that folder the data is kept in memory.
WebKitWebsiteDataManager* make_data_manager(const std::string& identifier) {
  // Both folders must be found: a missing cache folder alone is also enough to fall back to the
  // in-memory store.
  auto data = app_data_dir();
  auto cache = xdg_base_dir("XDG_CACHE_HOME", ".cache");
  if (!data || !cache) return webkit_website_data_manager_new_ephemeral();
  const std::string data_dir = (*data / "webview").string();
  const std::string cache_dir = (*cache / identifier / "webview").string();
  return webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                         "base-cache-directory", cache_dir.c_str(), nullptr);
}

// Erases the widget to full transparency. The SOURCE operator replaces the pixels; with the
// default OVER operator, painting with zero alpha would change nothing. Returning FALSE lets the
// children draw on top.
gboolean clear_background(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_save(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;
}

class GtkShell final : public DesktopShell {
 public:
  // Only a reference to config is kept, so the caller's ShellConfig must outlive the shell.
  GtkShell(const ShellConfig& config, ShellHandlers handlers, GtkShellOptions options)
      : config_(config),
        handlers_(std::move(handlers)),
        options_(options),
        assets_(config_, answers_) {}

  Result<int> run(std::function<Status()> on_ready) override {
    on_ready_ = std::move(on_ready);
    // High priority puts this ahead of jobs from post_to_ui and of the dialogs' idle callbacks, so
    // setup runs first once the loop starts.
    g_idle_add_full(G_PRIORITY_HIGH, &GtkShell::on_loop_ready, this, nullptr);
    gtk_main();
    // A setup failure takes precedence over any exit code.
    if (setup_error_) return fail(*setup_error_);
    return exit_code_.load();
  }

  Status create_main_window() override;

  // Null until create_main_window has run.
  std::shared_ptr<MainWindow> main_window() override { return window_; }

  void add_desktop_services(Services& services) override {
    // Looked up each time a dialog opens, on the UI thread, so a window created later is still
    // found. The lambda holds this, so the shell must outlive the services that use it.
    auto main_gtk_window = [this] {
      return gtk_window_ != nullptr ? GTK_WINDOW(gtk_window_) : nullptr;
    };
    services.folder_picker = std::make_shared<GtkFolderPicker>(main_gtk_window);
    services.save_dialog = std::make_shared<GtkSaveDialog>(main_gtk_window);
    provide_tray_services(services, config_.identity.identifier);
    // The window's "is-active" follows the desktop's focus; workers read it as a flag.
    auto focus = std::make_shared<WindowFocusFlag>(gtk_window_ != nullptr &&
                                                   gtk_window_is_active(GTK_WINDOW(gtk_window_)));
    // Without a window the flag starts as false and no handler is connected, so create_main_window
    // has to run first for the flag to follow the focus. The handler owns a heap copy of the
    // shared pointer, which keeps the flag alive until delete_focus_flag runs when the signal is
    // disconnected.
    if (gtk_window_ != nullptr)
      g_signal_connect_data(gtk_window_, "notify::is-active", G_CALLBACK(on_active_changed),
                            new std::shared_ptr<WindowFocusFlag>(focus), delete_focus_flag,
                            GConnectFlags(0));
    services.window_focus = std::move(focus);
  }

  void post_to_ui(std::function<void()> job) override {
    // On the UI thread the job runs at once. From any other thread it always waits for the
    // UI loop: g_main_context_invoke would run it right there whenever the loop is not
    // running (before start, after quit), touching GTK and the web view off their thread.
    if (g_main_context_is_owner(g_main_context_default())) {
      job();
      return;
    }
    // GLib carries only a plain pointer, so the job moves to the heap. The destroy callback frees
    // it when the source is removed, whether or not the job has run.
    auto* heap = new std::function<void()>(std::move(job));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  void emit(std::string_view event, const nlohmann::json& payload) override {
    // Name and payload are copied because the job may run after the caller's view and reference
    // have ended. The bridge is checked inside the job, on the UI thread, and an event sent before
    // it exists is dropped.
    std::string name(event);
    nlohmann::json value = payload;
    post_to_ui([this, name = std::move(name), value = std::move(value)] {
      if (bridge_) bridge_->emit(name, value);
    });
  }

  void quit(int exit_code) override {
    // Stored before the quit job is posted, so run() reads the new code once gtk_main returns. It
    // is atomic because any thread may call quit.
    exit_code_ = exit_code;
    post_to_ui([] {
      // Calling gtk_main_quit with no loop running is an error in GTK, hence the level check.
      if (gtk_main_level() > 0) gtk_main_quit();
    });
  }

 private:
  static gboolean on_loop_ready(gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    if (auto ready = self->on_ready_(); !ready) {
      // Saved for run(), which returns it after the loop ends; a callback from GLib has no way to
      // return the error itself.
      self->setup_error_ = ready.error();
      gtk_main_quit();
    }
    return G_SOURCE_REMOVE;
  }

  static void on_active_changed(GObject* window, GParamSpec*, gpointer data) {
    (*static_cast<std::shared_ptr<WindowFocusFlag>*>(data))
        ->set(gtk_window_is_active(GTK_WINDOW(window)));
  }

  static void delete_focus_flag(gpointer data, GClosure*) {
    delete static_cast<std::shared_ptr<WindowFocusFlag>*>(data);
  }

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    if (self->handlers_.on_close_request) self->handlers_.on_close_request();
    // TRUE stops GTK's default handler, which would destroy the window. Hiding or quitting is left
    // to on_close_request.
    return TRUE;  // the window is never destroyed by a close request
  }

  static void on_view_close(WebKitWebView*, gpointer data) {
    // Only automation closes the view; the program then ends.
    auto* self = static_cast<GtkShell*>(data);
    self->quit(0);
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    // Requests for a new window are refused outright, without asking allow_navigation.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // FALSE leaves other decisions, such as those about responses, to WebKit's default.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    // Navigation is denied unless the handler exists and accepts the address; a missing address or
    // handler means refusal. TRUE tells WebKit the decision has been made here.
    if (uri != nullptr && self->handlers_.allow_navigation &&
        self->handlers_.allow_navigation(uri)) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  }

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    // Fires when a load is committed, which is before the page has finished loading, and again for
    // each later load such as a reload.
    if (event == WEBKIT_LOAD_COMMITTED && self->handlers_.on_page_loaded)
      self->handlers_.on_page_loaded();
  }

  static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
    return nullptr;  // no second window, ever
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                    gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    // WebDriver clients ask for this browser name.
    webkit_application_info_set_name(info, "quillmark");
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer shell) -> WebKitWebView* {
                       // The session is given the existing view instead of a new one. WebKit
                       // requires that view to have been created with is-controlled-by-automation,
                       // which create_main_window sets from the same option.
                       return static_cast<GtkShell*>(shell)->view_;
                     }),
                     self);
  }

  const ShellConfig& config_;
  ShellHandlers handlers_;
  GtkShellOptions options_;
  // Must stay declared before assets_, since members are initialised in declaration order and the
  // constructor passes this pointer to assets_. The same object later goes to the page bridge, so
  // both share it.
  std::shared_ptr<HeldAnswers> answers_ = std::make_shared<HeldAnswers>();
  AssetScheme assets_;
  std::function<Status()> on_ready_;
  std::optional<std::string> setup_error_;
  std::atomic<int> exit_code_{0};
  GObjectPtr<WebKitWebContext> context_;
  GtkWidget* gtk_window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::shared_ptr<GtkMainWindow> window_;
  std::unique_ptr<PageBridge> bridge_;
};

Status GtkShell::create_main_window() {
  const WindowConfig& config = config_.window;
  // The web context takes its own reference, so this one may end with the function.
  GObjectPtr<WebKitWebsiteDataManager> data_manager(make_data_manager(config_.identity.identifier));
  context_.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // The scheme is registered before any page is loaded, so that the first request can already be
  // served.
  assets_.register_on(context_.get());
  if (options_.automation) {
    webkit_web_context_set_automation_allowed(context_.get(), TRUE);
    g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The bridge gets the content manager before the view exists, because the view takes its manager
  // only at construction; attach() follows once there is a view.
  bridge_ = std::make_unique<PageBridge>(content, handlers_.on_command, answers_);

  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "enable-back-forward-navigation-gestures", FALSE,
      "javascript-can-open-windows-automatically", FALSE, "enable-page-cache", FALSE, nullptr);
  paint_scrolled_areas_with_page(settings);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                       "user-content-manager", content, "settings", settings,
                                       "is-controlled-by-automation",
                                       options_.automation ? TRUE : FALSE, nullptr));
  // The view holds its own references to the settings and the manager, so the ones created here
  // are released.
  g_object_unref(settings);
  g_object_unref(content);
  bridge_->attach(view_);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_ = window;
  gtk_window_set_title(GTK_WINDOW(window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  // Only the minimum size is declared valid through the mask; the other zeroed fields of hints are
  // ignored.
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);

  // Transparent where a compositor can blend it, opaque otherwise.
  GdkScreen* screen = gtk_widget_get_screen(window);
  GdkVisual* rgba = gdk_screen_get_rgba_visual(screen);
  // All three conditions are needed: without an alpha visual or a running compositor, cleared
  // areas could not be blended with the desktop.
  const bool transparent =
      config.transparent && rgba != nullptr && gdk_screen_is_composited(screen);
  if (transparent) {
    // The visual has to be chosen before the window is realized. Window, event box and web view
    // each need a clear background, or the opaque one would cover the desktop.
    gtk_widget_set_visual(window, rgba);
    gtk_widget_set_app_paintable(window, TRUE);
    g_signal_connect(window, "draw", G_CALLBACK(clear_background), nullptr);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }

  GtkWidget* edges = gtk_event_box_new();
  // The box needs a window of its own to receive pointer events and to carry the resize cursor.
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(edges), TRUE);
  if (transparent) {
    gtk_widget_set_app_paintable(edges, TRUE);
    g_signal_connect(edges, "draw", G_CALLBACK(clear_background), nullptr);
  }
  GtkWidget* frame = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // The thin border around the page is the frameless window's resize edge.
  gtk_container_set_border_width(GTK_CONTAINER(frame), kResizeBorder);
  gtk_box_pack_start(GTK_BOX(frame), GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(edges), frame);
  gtk_container_add(GTK_CONTAINER(window), edges);

  // Handlers are connected before the first load below, so the start address also passes through
  // on_decide_policy and its commit reaches on_page_loaded.
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);

  window_ = std::make_shared<GtkMainWindow>(GTK_WINDOW(window), edges, GTK_WIDGET(view_));
  bridge_->set_window(GTK_WINDOW(window));

  webkit_web_view_load_uri(view_, config_.start_url.c_str());
  if (config.visible) gtk_widget_show_all(window);
  if (config.focus) gtk_window_present(GTK_WINDOW(window));
  return ok();
}

}  // namespace

Result<std::unique_ptr<DesktopShell>> make_gtk_shell(const ShellConfig& config,
                                                     ShellHandlers handlers,
                                                     GtkShellOptions options) {
  // Unlike gtk_init, this reports a missing display instead of ending the program. It must come
  // before other GTK calls, on the thread that will later call run().
  if (!gtk_init_check(nullptr, nullptr)) return fail("cannot open the display");
  return std::unique_ptr<DesktopShell>(new GtkShell(config, std::move(handlers), options));
}

}  // namespace qm::platform::gui
