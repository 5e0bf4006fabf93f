/*
 * Loads libcurl at run time and exposes its functions as a table of pointers. The first curl_calls
 * runs load, which opens the library, resolves each name and starts curl; the outcome stays in one
 * static, with a non-empty error marking failure.
 */
#include "base/curl_library.h"

#include <optional>
#include <string>

#include "base/shared_library.h"

namespace qm::http {

namespace {

struct Loaded {
  // The pointers in calls lead into this library, so it has to stay open as long as they are used.
  std::optional<SharedLibrary> library;  // kept for the process
  CurlCalls calls{};
  std::string error;
};

Loaded load() {
  Loaded loaded;
  auto library = SharedLibrary::open("libcurl.so.4");
  if (!library) {
    loaded.error = "the HTTP library could not be loaded: " + library.error();
    return loaded;
  }
  const SharedLibrary& lib = *library;
  auto& c = loaded.calls;
  decltype(&::curl_global_init) global_init = nullptr;
  // Building the list resolves all the names first; the loop then reports the earliest failure.
  for (const Status& step : {
           lib.resolve("curl_easy_init", c.easy_init),
           lib.resolve("curl_easy_cleanup", c.easy_cleanup),
           lib.resolve("curl_easy_setopt", c.easy_setopt),
           lib.resolve("curl_easy_getinfo", c.easy_getinfo),
           lib.resolve("curl_easy_perform", c.easy_perform),
           lib.resolve("curl_easy_strerror", c.easy_strerror),
           lib.resolve("curl_slist_append", c.slist_append),
           lib.resolve("curl_slist_free_all", c.slist_free_all),
           lib.resolve("curl_free", c.free),
           lib.resolve("curl_url", c.url),
           lib.resolve("curl_url_cleanup", c.url_cleanup),
           lib.resolve("curl_url_get", c.url_get),
           lib.resolve("curl_url_set", c.url_set),
           lib.resolve("curl_url_strerror", c.url_strerror),
           lib.resolve("curl_global_init", global_init),
       }) {
    if (!step) {
      loaded.error = "the HTTP library could not be loaded: " + step.error();
      return loaded;
    }
  }
  // Runs before any pointer is handed out, and inside the static's initialization, so threads
  // cannot start curl twice.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.error = "the HTTP library could not start";
    return loaded;
  }
  loaded.library = std::move(*library);
  return loaded;
}

}  // namespace

Result<const CurlCalls*> curl_calls() {
  static const Loaded state = load();  // once, for the process, like the library
  // A failed load is remembered too: later calls return the same error without another try.
  if (!state.error.empty()) return fail(state.error);
  return &state.calls;
}

}  // namespace qm::http
