/*
 * Assembles the shell's start-up configuration from compiled-in constants, the page asset table
 * and the build's update settings. The QM_DEV_SERVER switch picks the start address and the
 * matching content policy together.
 */
#include "base/app_config.h"

#include <algorithm>
#include <cctype>

#include "base/app_dirs.h"
#include "base/app_identity.h"
#include "base/content_policy.h"

namespace qm {

ShellConfig build_app_context() {
  ShellConfig config;
  config.identity = {std::string(kProductName),    std::string(kAppVersion),
                     std::string(kAppIdentifier),  "Quillmark AI",
                     "Quillmark AI desktop shell", "quillmark-ai-next"};
  config.window.title = std::string(kProductName);
  // Must be set before the content policy is built, since both branches below read the script
  // hashes through this pointer.
  config.assets = &page_asset_table();
  config.updater = compiled_updater_settings();
#ifdef QM_DEV_SERVER
  config.start_url = std::string(kDevServerUrl);
  config.content_policy = build_dev_content_policy(config.assets->script_hashes);
#else
  config.start_url = std::string(kStartUrl);
  config.content_policy = build_content_policy(config.assets->script_hashes);
#endif
  return config;
}

UpdaterSettings compiled_updater_settings() {
  UpdaterSettings settings;
#if defined(QM_UPDATE_FEED_URL) && defined(QM_UPDATE_PUBKEY)
  // Reached only when both macros are defined; an empty feed adds no endpoint.
  const std::string_view feed = QM_UPDATE_FEED_URL;
  if (!feed.empty()) settings.endpoints.emplace_back(feed);
  settings.pubkey = QM_UPDATE_PUBKEY;
#endif
  return settings;
}

bool updater_configured(const ShellConfig& config) {
  if (package_family_name()) return false;
  const auto& key = config.updater.pubkey;
  // all_of is true for an empty range, so an empty key counts as blank.
  const bool blank =
      std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  return !blank && !config.updater.endpoints.empty();
}

}  // namespace qm
