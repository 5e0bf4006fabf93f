#include "platform/linux/gio_opener.h"

#include <gio/gio.h>

#include <memory>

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

Status launch_uri(const char* uri) {
  GError* raw = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &raw)) {
    ErrorPtr error(raw);
    return fail(error ? error->message : "no program to open it");
  }
  return ok();
}

Status launch_path(const std::filesystem::path& path) {
  GError* raw = nullptr;
  CharPtr uri(g_filename_to_uri(path.c_str(), nullptr, &raw));
  if (!uri) {
    ErrorPtr error(raw);
    return fail(error ? error->message : "not an absolute path");
  }
  return launch_uri(uri.get());
}

}  // namespace

Status GioOpener::open_folder(const std::filesystem::path& folder) {
  return launch_path(folder);
}

Status GioOpener::reveal_file(const std::filesystem::path& file) {
  return launch_path(file.parent_path());
}

Status GioOpener::open_text_file(const std::filesystem::path& file) {
  return launch_path(file);
}

Status GioOpener::open_url(const std::string& url) {
  return launch_uri(url.c_str());
}

}  // namespace qm::platform
