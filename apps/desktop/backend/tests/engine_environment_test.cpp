/*
 * Checks that an engine setting chosen for this process stays out of the environment given to
 * programs launched for the user, and that a value already set beforehand wins in both places.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/engine_environment.h"

namespace qm::platform {
namespace {

std::vector<std::string> launch_environment() {
  std::unique_ptr<GAppLaunchContext, decltype(&g_object_unref)> context(new_user_launch_context(),
                                                                        g_object_unref);
  gchar** environment = g_app_launch_context_get_environment(context.get());
  std::vector<std::string> lines;
  // The array ends with a null pointer and owns its strings, so each line is copied before
  // g_strfreev releases them.
  for (gchar** line = environment; line != nullptr && *line != nullptr; ++line)
    lines.emplace_back(*line);
  g_strfreev(environment);
  return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& entry : lines)
    if (entry == line) return true;
  return false;
}

TEST(EngineEnvironment, AChoiceReachesTheWebProcessesButNotTheProgramsLaunchedForTheUser) {
  g_unsetenv("QM_TEST_ENGINE_CHOICE");
  g_setenv("QM_TEST_ENGINE_USER", "mine", TRUE);

  choose_engine_variable("QM_TEST_ENGINE_CHOICE", "0");
  choose_engine_variable("QM_TEST_ENGINE_USER", "0");

  EXPECT_STREQ(g_getenv("QM_TEST_ENGINE_CHOICE"), "0");
  EXPECT_STREQ(g_getenv("QM_TEST_ENGINE_USER"), "mine");
  // The context is built after both choices, so it has to filter out the first variable while HOME
  // and the earlier "mine" still pass through.
  const auto launched = launch_environment();
  EXPECT_FALSE(has(launched, "QM_TEST_ENGINE_CHOICE=0"));
  EXPECT_TRUE(has(launched, "QM_TEST_ENGINE_USER=mine"));
  EXPECT_TRUE(has(launched, std::string("HOME=") + g_getenv("HOME")));

  g_unsetenv("QM_TEST_ENGINE_CHOICE");
  g_unsetenv("QM_TEST_ENGINE_USER");
}

}  // namespace
}  // namespace qm::platform
