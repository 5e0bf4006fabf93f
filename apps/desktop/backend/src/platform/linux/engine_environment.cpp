/*
 * Remembers which environment variables the program set itself, so that launch contexts can drop
 * exactly those. The names sit in one shared list without a lock.
 */
#include "platform/linux/engine_environment.h"

#include <string>
#include <vector>

namespace qm::platform {

namespace {

// Written only before any thread exists.
std::vector<std::string>& chosen_names() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void choose_engine_variable(const char* name, const char* value) {
  // A variable set to an empty string also counts as set.
  if (g_getenv(name) != nullptr) return;
  g_setenv(name, value, TRUE);
  chosen_names().emplace_back(name);
}

GAppLaunchContext* new_user_launch_context() {
  // The caller owns the returned reference and must unref it.
  GAppLaunchContext* context = g_app_launch_context_new();
  for (const std::string& name : chosen_names())
    g_app_launch_context_unsetenv(context, name.c_str());
  return context;
}

}  // namespace qm::platform
