/*
 * Works out per-user folders from environment variables on every call, without creating them. The
 * data, log and config folders start from xdg_base_dir; a set package family name switches the
 * data, log and backup folders to the packaged layout, while the config folder ignores it.
 * Failures travel up as error text.
 */
#include "base/app_dirs.h"

#include <cstdlib>
#include <mutex>

#include "base/app_identity.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Guards g_family_name, which is handed out as a copy so that no caller holds a reference after
// the lock is released.
std::mutex g_family_mutex;
std::optional<std::string> g_family_name;  // Linux installs have no package identity.

std::optional<std::string> env_value(const char* name) {
  const char* value = std::getenv(name);
  // Unset gives nothing, while a variable set to an empty string gives an empty string; callers
  // must test for both.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> package_family_name() {
  std::lock_guard lock(g_family_mutex);
  return g_family_name;
}

void set_package_family_name_for_tests(std::optional<std::string> name) {
  std::lock_guard lock(g_family_mutex);
  g_family_name = std::move(name);
}

Result<fs::path> xdg_base_dir(const char* variable, const char* home_fallback) {
  // A relative XDG value is ignored, as the base-directory rules say.
  if (auto value = env_value(variable); value && !value->empty() && (*value)[0] == '/') {
    return fs::path(*value);
  }
  const auto home = env_value("HOME");
  if (!home || home->empty()) return fail("HOME is not set");
  if ((*home)[0] != '/') return fail("HOME is not an absolute path");
  // With HOME=/home/u and the fallback .config this gives /home/u/.config.
  return fs::path(*home) / home_fallback;
}

Result<fs::path> app_data_dir() {
  if (const auto family = package_family_name()) {
    const auto local = env_value("LOCALAPPDATA");
    if (!local) return fail("find the app data folder: LOCALAPPDATA is not set");
    return fs::path(*local) / "Packages" / *family / "LocalState";
  }
  auto base = xdg_base_dir("XDG_DATA_HOME", ".local/share");
  if (!base) return fail("find the app data folder: " + base.error());
  return *base / kAppIdentifier;
}

Result<fs::path> app_log_dir() {
  if (package_family_name()) {
    auto data = app_data_dir();
    if (!data) return fail(data.error());
    return *data / "logs";
  }
  // Gives the same folder as app_data_dir plus logs, but goes to the base folder directly so the
  // error names the log folder.
  auto base = xdg_base_dir("XDG_DATA_HOME", ".local/share");
  if (!base) return fail("find the log folder: " + base.error());
  return *base / kAppIdentifier / "logs";
}

Result<fs::path> backups_dir() {
  auto data = app_data_dir();
  if (!data) return fail(data.error());
  return *data / "Backups";
}

Result<fs::path> app_config_dir() {
  auto base = xdg_base_dir("XDG_CONFIG_HOME", ".config");
  if (!base) return fail("find the app config folder: " + base.error());
  return *base / kAppIdentifier;
}

}  // namespace qm
