#include "platform/linux/gio_opener.h"

#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <memory>

#include "platform/linux/engine_environment.h"
#include "platform/open_failure.h"

namespace qm::platform {

namespace {

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
  void operator()(gchar* p) const { g_free(p); }
};
using CharPtr = std::unique_ptr<gchar, GFree>;

struct GObjectUnref {
  void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T>
using ObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct VariantUnref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// How long the file manager may take to answer a reveal request.
constexpr int kShowItemsTimeoutMs = 3000;

std::string error_text(GError* raw, const char* fallback) {
  ErrorPtr error(raw);
  return error ? error->message : fallback;
}

Result<std::string> file_uri(const std::filesystem::path& path) {
  GError* raw = nullptr;
  CharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
  if (!uri) return fail(error_text(raw, "not an absolute path"));
  return std::string(uri.get());
}

Status launch_uri(const char* uri) {
  ObjectPtr<GAppLaunchContext> context(new_user_launch_context());
  GError* raw = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, context.get(), &raw)) {
    const std::string cause = error_text(raw, "no program to open it");
    CharPtr scheme(g_uri_parse_scheme(uri));
    if (scheme) {
      ObjectPtr<GAppInfo> handler(g_app_info_get_default_for_uri_scheme(scheme.get()));
      if (!handler) return fail(no_program_text(OpenTarget::WebAddress));
    }
    return fail(cause);
  }
  return ok();
}

// Why `app` did not start: a program that runs in a terminal fails when there is none.
std::string launch_failure(GAppInfo* app, OpenTarget target, GError* raw) {
  const std::string cause = error_text(raw, "");
  if (G_IS_DESKTOP_APP_INFO(app) &&
      g_desktop_app_info_get_boolean(G_DESKTOP_APP_INFO(app), "Terminal"))
    return needs_terminal_text(target);
  const char* name = g_app_info_get_display_name(app);
  return program_failed_text(target, name ? name : "", cause);
}

// Starts the desktop's default program for `content_type` on one file. The program gets
// the path as one argument (no shell), /dev/null as its standard streams and no other
// descriptor; it is started detached, so no child is left to reap.
Status launch_default_for_type(const char* content_type, OpenTarget target,
                               const std::filesystem::path& path) {
  ObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(content_type, FALSE));
  if (!app) return fail(no_program_text(target));
  ObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GList files = {file.get(), nullptr, nullptr};
  ObjectPtr<GAppLaunchContext> context(new_user_launch_context());
  GError* raw = nullptr;
  if (G_IS_DESKTOP_APP_INFO(app.get())) {
    Fd null_in{::open("/dev/null", O_RDONLY | O_CLOEXEC)};
    Fd null_out{::open("/dev/null", O_WRONLY | O_CLOEXEC)};
    CharPtr uri(g_file_get_uri(file.get()));
    GList uris = {uri.get(), nullptr, nullptr};
    if (!g_desktop_app_info_launch_uris_as_manager_with_fds(
            G_DESKTOP_APP_INFO(app.get()), &uris, context.get(), G_SPAWN_SEARCH_PATH, nullptr,
            nullptr, nullptr, nullptr, null_in.fd, null_out.fd, null_out.fd, &raw)) {
      return fail(launch_failure(app.get(), target, raw));
    }
    return ok();
  }
  if (!g_app_info_launch(app.get(), &files, context.get(), &raw)) {
    return fail(launch_failure(app.get(), target, raw));
  }
  return ok();
}

// Asks the file manager to show the file selected (org.freedesktop.FileManager1).
Status show_items(const std::filesystem::path& file) {
  auto uri = file_uri(file);
  if (!uri) return fail(uri.error());
  GError* raw = nullptr;
  ObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  if (!bus) return fail(error_text(raw, "no session bus"));
  const gchar* uris[] = {uri->c_str(), nullptr};
  VariantPtr reply(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &raw));
  if (!reply) return fail(error_text(raw, "the file manager did not answer"));
  return ok();
}

}  // namespace

Status GioOpener::open_folder(const std::filesystem::path& folder) {
  return launch_default_for_type("inode/directory", OpenTarget::Folder, folder);
}

Status GioOpener::reveal_file(const std::filesystem::path& file) {
  if (show_items(file)) return ok();
  // Without a file manager that selects files, its folder is the next best thing.
  return open_folder(file.parent_path());
}

Status GioOpener::open_text_file(const std::filesystem::path& file) {
  return launch_default_for_type("text/plain", OpenTarget::TextFile, file);
}

Status GioOpener::open_url(const std::string& url) {
  return launch_uri(url.c_str());
}

}  // namespace qm::platform
