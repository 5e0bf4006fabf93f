#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/page_assets.h"

namespace qm {

// The scheme, host and origin that serve the compiled-in page. Local storage is keyed
// to the origin: never change these.
inline constexpr std::string_view kAssetScheme = "app";
inline constexpr std::string_view kAssetHost = "main";
inline constexpr std::string_view kAssetOrigin = "app://main";
inline constexpr std::string_view kStartUrl = "app://main/index.html";

#ifdef QM_DEV_SERVER
inline constexpr std::string_view kDevServerOrigin = "http://127.0.0.1:5173";
inline constexpr std::string_view kDevServerUrl = "http://127.0.0.1:5173/";
#endif

struct PackageIdentity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string authors;
  std::string description;
  std::string package_name;
};

// The one window, "main".
struct WindowConfig {
  std::string label = "main";
  std::string page = "index.html";
  std::string title;
  int width = 826;
  int height = 574;
  int min_width = 760;
  int min_height = 560;
  bool resizable = true;
  bool decorations = false;
  bool transparent = true;
  bool visible = true;
  bool focus = true;
  bool zoom_hotkeys = false;
};

// Settings of the application-update facility; empty until updates are set up.
struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  bool require_signed_version = true;
  std::string install_mode = "passive";
};

struct ShellConfig {
  PackageIdentity identity;
  WindowConfig window;
  std::string start_url;
  std::string content_policy;
  const PageAssetTable* assets = nullptr;
  UpdaterSettings updater;
};

// The compiled-in configuration; runs once, on the start-up thread.
ShellConfig build_app_context();

// The build's update settings: the feed address and public key are build settings, empty
// unless the build sets them.
UpdaterSettings compiled_updater_settings();

// Whether this build sets up updates: never for a packaged run; otherwise a non-blank
// public key and at least one feed address.
bool updater_configured(const ShellConfig& config);

}  // namespace qm
