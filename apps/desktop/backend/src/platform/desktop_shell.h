#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/app_config.h"
#include "platform/main_window.h"
#include "platform/services.h"
#include "util/result.h"

namespace qm::platform {

// What the shell calls back into the program.
struct ShellHandlers {
  // A command call from the page; `reply` is called once, on the UI thread.
  std::function<void(std::string_view name, const nlohmann::json& args,
                     std::function<void(Result<nlohmann::ordered_json>)> reply)>
      on_command;
  // A close request of the main window (the window stays open unless the handler hides it).
  std::function<void()> on_close_request;
  // Decides every navigation of the web view.
  std::function<bool(std::string_view url)> allow_navigation;
  // The view committed a page, the first one or a reload: the page before it is gone
  // (UI thread).
  std::function<void()> on_page_loaded;
};

// The desktop web-view shell: event loop, the main window and the page bridge.
class DesktopShell {
 public:
  virtual ~DesktopShell() = default;

  // Runs the event loop. `on_ready` runs once when the loop is ready; a failure there
  // ends the loop and run answers the failure. Otherwise answers the exit code
  // given to quit.
  virtual Result<int> run(std::function<Status()> on_ready) = 0;
  // Creates the configured main window and starts loading the page (UI thread).
  virtual Status create_main_window() = 0;
  // Null until the main window exists.
  virtual std::shared_ptr<MainWindow> main_window() = 0;
  // Adds the services that need the window system (dialogs owned by the main window);
  // called once the main window exists (UI thread).
  virtual void add_desktop_services(Services& services) = 0;

  // These three may be called from any thread.
  virtual void post_to_ui(std::function<void()> job) = 0;
  virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
  virtual void quit(int exit_code) = 0;
};

using ShellFactory = std::function<Result<std::unique_ptr<DesktopShell>>(const ShellConfig& config,
                                                                         ShellHandlers handlers)>;

}  // namespace qm::platform
