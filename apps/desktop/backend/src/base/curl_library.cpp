#include "base/curl_library.h"

#include <dlfcn.h>

#include <string>

namespace qm::http {

namespace {

struct Loaded {
  CurlCalls calls{};
  std::string error;
};

template <typename Fn>
bool resolve(void* library, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(::dlsym(library, name));
  if (!out && error.empty()) error = std::string("libcurl lacks ") + name;
  return out != nullptr;
}

Loaded load() {
  Loaded loaded;
  void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);  // kept for the process
  if (!library) {
    const char* why = ::dlerror();
    loaded.error = std::string("the HTTP library could not be loaded: ") +
                   (why ? why : "libcurl.so.4 not found");
    return loaded;
  }
  auto& c = loaded.calls;
  std::string& e = loaded.error;
  resolve(library, "curl_easy_init", c.easy_init, e);
  resolve(library, "curl_easy_cleanup", c.easy_cleanup, e);
  resolve(library, "curl_easy_setopt", c.easy_setopt, e);
  resolve(library, "curl_easy_getinfo", c.easy_getinfo, e);
  resolve(library, "curl_easy_perform", c.easy_perform, e);
  resolve(library, "curl_easy_strerror", c.easy_strerror, e);
  resolve(library, "curl_slist_append", c.slist_append, e);
  resolve(library, "curl_slist_free_all", c.slist_free_all, e);
  resolve(library, "curl_free", c.free, e);
  resolve(library, "curl_url", c.url, e);
  resolve(library, "curl_url_cleanup", c.url_cleanup, e);
  resolve(library, "curl_url_get", c.url_get, e);
  resolve(library, "curl_url_set", c.url_set, e);
  resolve(library, "curl_url_strerror", c.url_strerror, e);
  decltype(&::curl_global_init) global_init = nullptr;
  resolve(library, "curl_global_init", global_init, e);
  if (!e.empty()) return loaded;
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) e = "the HTTP library could not start";
  return loaded;
}

}  // namespace

Result<const CurlCalls*> curl_calls() {
  static const Loaded state = load();  // once, for the process, like the library
  if (!state.error.empty()) return fail(state.error);
  return &state.calls;
}

}  // namespace qm::http
