#pragma once

#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <string>

#include "base/app_config.h"
#include "platform/linux/gui/held_answers.h"

namespace qm::platform::gui {

// Serves the compiled-in page under app://main/ with the page's content security policy, and
// each held answer once under app://main/answers/.
class AssetScheme {
 public:
  AssetScheme(const ShellConfig& config, std::shared_ptr<HeldAnswers> answers)
      : config_(config), answers_(std::move(answers)) {}
  ~AssetScheme();
  AssetScheme(const AssetScheme&) = delete;
  AssetScheme& operator=(const AssetScheme&) = delete;

  // Registers the scheme on the context and marks it secure and CORS-enabled.
  void register_on(WebKitWebContext* context);

 private:
  static void on_request(WebKitURISchemeRequest* request, gpointer self);
  void answer(WebKitURISchemeRequest* request);
  void answer_held(WebKitURISchemeRequest* request, std::string_view path);
  GBytes* plain_bytes(const PageAsset& asset);  // cached; owned by the cache

  const ShellConfig& config_;
  std::shared_ptr<HeldAnswers> answers_;
  std::map<std::string, GBytes*, std::less<>> cache_;
};

}  // namespace qm::platform::gui
