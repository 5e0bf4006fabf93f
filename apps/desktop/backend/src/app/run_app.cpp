#include "app/run_app.h"

#include <pthread.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "app/commands.h"
#include "app/dispatch.h"
#include "app/main_window.h"
#include "app/navigation_guard.h"
#include "app/page_load.h"
#include "app/setup.h"
#include "app/shell_state.h"
#include "app/test_endpoints.h"
#include "app/thread_pool.h"
#include "base/app_identity.h"
#include "base/log.h"
#include "platform/services.h"
#include "platform/single_instance.h"

namespace qm {

namespace {

constexpr std::size_t kConfigStackSize = 8 * 1024 * 1024;

struct ConfigJob {
  std::optional<ShellConfig> config;
};

void* build_config_thread(void* raw) {
  auto* job = static_cast<ConfigJob*>(raw);
  try {
    job->config = build_app_context();
  } catch (...) {
    job->config.reset();
  }
  return nullptr;
}

// Builds the configuration on a thread with an 8 MiB stack and waits for it.
std::optional<ShellConfig> build_config_on_own_thread() {
  ConfigJob job;
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) != 0 ||
      pthread_attr_setstacksize(&attributes, kConfigStackSize) != 0 ||
      pthread_create(&thread, &attributes, build_config_thread, &job) != 0) {
    std::fputs("unable to create thread with 8MiB stack\n", stderr);
    std::fflush(stderr);
    std::_Exit(kFatalExitCode);
  }
  pthread_attr_destroy(&attributes);
  pthread_setname_np(thread, "app-config");
  pthread_join(thread, nullptr);
  return std::move(job.config);
}

// Reports a fatal error: standard error, and app.log once logging has started.
int fatal(const std::string& text) {
  if (current_log_folder()) {
    append_log_line("PANIC", text);
  } else {
    std::fputs((text + "\n").c_str(), stderr);
  }
  std::fflush(stderr);
  return kFatalExitCode;
}

}  // namespace

int run_app(const platform::ShellFactory& make_shell, const std::vector<std::string>& args) {
#ifdef QM_TEST_ENDPOINTS
  // A bad endpoints file stops the start: the program never falls back to the real hosts.
  if (auto endpoints = apply_test_endpoints_option(args); !endpoints)
    return fatal(endpoints.error());
#endif
  auto config = build_config_on_own_thread();
  if (!config) {
    std::fputs("the generated configuration panicked during creation\n", stderr);
    return kFatalExitCode;
  }

  // Plug-ins, in order: single instance first, so a second launch ends here.
  auto instance = platform::claim_single_instance(config->identity.identifier, args);
  if (!instance) return fatal("error while building Quillmark AI: " + instance.error());
  if (std::holds_alternative<platform::SecondLaunch>(*instance)) return 0;
  auto lock = std::move(std::get<std::unique_ptr<platform::InstanceLock>>(*instance));

  // The application state lives for the whole process; a stuck command must never
  // hold up the exit, so the runtime is never destroyed.
  auto* app = new AppContext();
  app->services = platform::make_linux_services();
  app->runtime = new TaskRuntime();
  app->headless = false;
  app->shell = std::make_shared<ShellState>();
  static const CommandTable table = build_command_table();

  platform::ShellHandlers handlers;
  handlers.on_command = [app](std::string_view name, const nlohmann::json& call_args,
                              std::function<void(Result<CommandValue>)> reply) {
    handle_call(*app, table, name, call_args, std::move(reply));
  };
  handlers.on_close_request = [app] { on_main_window_close_requested(*app); };
  handlers.allow_navigation = [](std::string_view url) { return is_allowed_navigation(url); };
  handlers.on_page_loaded = [app] { on_page_loaded(*app); };

  auto shell = make_shell(*config, std::move(handlers));
  if (!shell) return fatal("error while building Quillmark AI: " + shell.error());
  // Kept for the life of the process, like the state the shell calls back into.
  platform::DesktopShell* desktop = shell->release();
  app->post_to_ui = [desktop](std::function<void()> job) { desktop->post_to_ui(std::move(job)); };
  app->emit = [desktop](std::string_view event, const nlohmann::json& payload) {
    desktop->emit(event, payload);
  };
  app->exit_app = [desktop](int code) { desktop->quit(code); };

  lock->watch([app](std::vector<std::string>, std::string) { show_main_window(*app); });

  auto code = desktop->run([app, desktop]() -> Status {
    if (auto created = desktop->create_main_window(); !created) return created;
    app->services.main_window = desktop->main_window();
    desktop->add_desktop_services(app->services);
    return setup_app(*app);
  });
  if (!code) return fatal("Failed to setup app: " + code.error());
  app->services.main_window.reset();
  return *code;
}

}  // namespace qm
