#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <string>

#include "base/app_config.h"

namespace qm::platform::gui {

// Serves the compiled-in page under app://main/ with the page's content security policy.
class AssetScheme {
 public:
  explicit AssetScheme(const ShellConfig& config) : config_(config) {}
  ~AssetScheme();
  AssetScheme(const AssetScheme&) = delete;
  AssetScheme& operator=(const AssetScheme&) = delete;

  // Registers the scheme on the context and marks it secure and CORS-enabled.
  void register_on(WebKitWebContext* context);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void answer(WebKitURISchemeRequest* request);
  GBytes* plain_bytes(const PageAsset& asset);  // cached; owned by the cache

  const ShellConfig& config_;
  std::map<std::string, GBytes*, std::less<>> cache_;
};

}  // namespace qm::platform::gui
