/*
 * Runs run_app inside the test process, with a fake shell and with its home, data and runtime
 * folders in a temporary folder. run_app claims the single instance, has the factory build the
 * shell with the command handlers, and enters run(), where the ready hook does the setup. A test's
 * after_ready then plays the page by calling those handlers, and the code given to quit() comes
 * back as the result. The last two tests hold or drop the instance claim themselves.
 */
#include "app/run_app.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <future>

#include "platform/fake/fake_main_window.h"
#include "platform/fake/scripted_folder_picker.h"
#include "platform/single_instance.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Runs the ready hook at once and answers the quit code, as the real loop would.
class FakeShell final : public platform::DesktopShell {
 public:
  explicit FakeShell(platform::ShellHandlers handlers) : handlers(std::move(handlers)) {}
  Result<int> run(std::function<Status()> on_ready) override {
    // A failed setup step, such as a window that cannot be made, leaves run() as its error, and
    // after_ready is not called.
    if (auto ready = on_ready(); !ready) return fail(ready.error());
    // Comes after setup, when the window exists and commands can be sent.
    if (after_ready) after_ready(*this);
    return exit_code;
  }
  Status create_main_window() override {
    if (window_error) return fail(*window_error);
    window = std::make_shared<platform::FakeMainWindow>();
    return ok();
  }
  std::shared_ptr<platform::MainWindow> main_window() override { return window; }
  void add_desktop_services(platform::Services& services) override {
    // Without a picker from the test, the services stay as they were passed in.
    if (folder_picker) services.folder_picker = folder_picker;
  }
  // There is no loop here, so a job runs inside the call, on the caller's thread.
  void post_to_ui(std::function<void()> job) override { job(); }
  void emit(std::string_view, const nlohmann::json&) override {}
  // Only stores the code; run() reads it after after_ready returns, so a quit made in there
  // decides the result.
  void quit(int code) override { exit_code = code; }

  platform::ShellHandlers handlers;
  std::shared_ptr<platform::FakeMainWindow> window;
  std::optional<std::string> window_error;
  std::function<void(FakeShell&)> after_ready;
  std::shared_ptr<platform::FolderPicker> folder_picker;
  int exit_code = 0;
};

// Gives each test its own folders. dir_ is declared before the ScopedEnv members because their
// initial values are built from its path. XDG_DATA_HOME and XDG_CONFIG_HOME are unset so that the
// app falls back to .local/share and .config under the temporary HOME.
class RunAppTest : public ::testing::Test {
 protected:
  RunAppTest()
      : home_("HOME", (dir_.path() / "home").c_str()),
        data_("XDG_DATA_HOME", nullptr),
        config_("XDG_CONFIG_HOME", nullptr),
        runtime_("XDG_RUNTIME_DIR", (dir_.path() / "run").c_str()) {
    fs::create_directories(dir_.path() / "run");
  }

  platform::ShellFactory factory() {
    // Captures the fixture and not its values: the error and hook fields are read when the shell
    // is built, so a test can set them at any time before run_app.
    return [this](const ShellConfig& config, platform::ShellHandlers handlers)
               -> Result<std::unique_ptr<platform::DesktopShell>> {
      seen_title = config.window.title;
      if (build_error) return fail(*build_error);
      auto shell = std::make_unique<FakeShell>(std::move(handlers));
      shell->window_error = window_error;
      shell->after_ready = after_ready;
      last = shell.get();
      return std::unique_ptr<platform::DesktopShell>(std::move(shell));
    };
  }

  test::TempDir dir_;
  test::ScopedEnv home_, data_, config_, runtime_;
  std::optional<std::string> build_error, window_error;
  std::function<void(FakeShell&)> after_ready;
  FakeShell* last = nullptr;
  std::string seen_title;
};

TEST_F(RunAppTest, RunsSetupAndAnswersTheQuitCode) {
  after_ready = [](FakeShell& shell) {
    // The page's app_quit, through the installed command handler.
    std::optional<Result<nlohmann::json>> answer;
    shell.handlers.on_command("app_quit", nlohmann::json::object(),
                              [&](Result<nlohmann::json> a) { answer = std::move(a); });
    ASSERT_TRUE(answer && *answer);
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_app(factory(), {"quillmark-ai"}), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(seen_title, "Quillmark AI");
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->handlers.allow_navigation("app://main/index.html"));
  EXPECT_FALSE(last->handlers.allow_navigation("http://localhost:5173/"));
  EXPECT_TRUE(last->handlers.on_page_loaded);
  // Setup restored the default geometry, and app_quit saved it.
  EXPECT_EQ(last->window->calls.front(), "set_logical_inner_size 994x691");
  // The path also shows the fallback to HOME/.config.
  EXPECT_TRUE(fs::exists(dir_.path() / "home/.config/raz.adedidirazo.ziro/window-state.json"));
}

TEST_F(RunAppTest, SetupLoadsTheGrantedFoldersAndTheWindowGetsItsPicker) {
  const fs::path granted = dir_.path() / "granted";
  // Must be written before run_app, since setup reads the granted folders from it.
  test::write_file(dir_.path() / "home/.local/share/raz.adedidirazo.ziro/vault-roots.json",
                   R"({"version":1,"roots":[")" + granted.string() + R"("]})");
  auto picker = std::make_shared<platform::ScriptedFolderPicker>();
  after_ready = [&](FakeShell& shell) {
    // Waits for the answer, so a command may reply from another thread. The promise is shared
    // because std::function needs a callable that can be copied, and a promise cannot be.
    const auto call = [&](std::string_view name, const nlohmann::json& args) {
      auto promise = std::make_shared<std::promise<Result<nlohmann::json>>>();
      shell.handlers.on_command(name, args,
                                [promise](Result<nlohmann::json> a) { promise->set_value(a); });
      return promise->get_future().get();
    };
    // The folder is not on disk yet. The call makes it along with Tasks/active, which is checked
    // after the run.
    EXPECT_EQ(call("vault_ensure", {{"rootPath", granted.string()}}).value(), false);
    // No choice was scripted for the picker, and the answer is null. The request count at the end
    // shows that this picker was the one asked.
    EXPECT_EQ(call("vault_choose_root", {{"title", "T"}}).value(), nullptr);
    shell.quit(0);
  };
  testing::internal::CaptureStderr();
  auto make = factory();
  // Wraps the usual factory to put the picker on the shell before run_app gets it, and so before
  // add_desktop_services can be called. The cast holds because factory() builds nothing but
  // FakeShell.
  EXPECT_EQ(
      run_app(
          [&](const ShellConfig& config,
              platform::ShellHandlers handlers) -> Result<std::unique_ptr<platform::DesktopShell>> {
            auto shell = make(config, std::move(handlers));
            if (shell) static_cast<FakeShell*>(shell->get())->folder_picker = picker;
            return shell;
          },
          {"quillmark-ai"}),
      0);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_directory(granted / "Tasks/active"));
  EXPECT_EQ(picker->requests().size(), 1u);
}

TEST_F(RunAppTest, UnknownCommandIsRefused) {
  after_ready = [](FakeShell& shell) {
    std::optional<Result<nlohmann::json>> answer;
    shell.handlers.on_command("app_nope", nlohmann::json::object(),
                              [&](Result<nlohmann::json> a) { answer = std::move(a); });
    ASSERT_TRUE(answer && !*answer);
    EXPECT_EQ(answer->error(), "Command app_nope not found");
  };
  testing::internal::CaptureStderr();
  // A refused command does not touch the exit code.
  EXPECT_EQ(run_app(factory(), {"quillmark-ai"}), 0);
  testing::internal::GetCapturedStderr();
}

TEST_F(RunAppTest, FatalFailuresExit101WithTheirText) {
  struct Case {
    // Copied into the fixture's build_error and window_error; an empty one lets that step succeed.
    std::optional<std::string> build, window;
    bool unset_home;
    std::string expected;
  };
  const Case cases[] = {
      {"cannot open the display",
       {},
       false,
       "error while building Quillmark AI: cannot open the display\n"},
      {{}, "no window", false, "Failed to setup app: no window"},
      {{}, {}, true, "Failed to setup app: find the app data folder: HOME is not set\n"},
  };
  for (const auto& c : cases) {
    // Both errors are assigned on each pass, so one case's failure does not carry over into the
    // next.
    build_error = c.build;
    window_error = c.window;
    // Lives for one pass, so only the case that asks for it runs without HOME. XDG_DATA_HOME is
    // unset as well, which leaves no place for the data folder.
    std::optional<test::ScopedEnv> no_home;
    if (c.unset_home) no_home.emplace("HOME", nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_app(factory(), {"quillmark-ai"}), kFatalExitCode) << c.expected;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
}

TEST_F(RunAppTest, SecondLaunchHandsOverAndExitsZero) {
  // The test itself is the first instance, so the claim made inside run_app finds the name taken.
  auto first = platform::claim_single_instance("raz.adedidirazo.ziro", {"first"});
  ASSERT_TRUE(first) << first.error();
  auto& lock = std::get<std::unique_ptr<platform::InstanceLock>>(*first);
  std::vector<std::string> handed;
  std::string cwd;
  lock->watch([&](std::vector<std::string> args, std::string dir) {
    handed = std::move(args);
    cwd = std::move(dir);
  });

  EXPECT_EQ(run_app(factory(), {"quillmark-ai", "--flag"}), 0);
  EXPECT_EQ(last, nullptr);  // no shell was built for the second launch
  // The handed-over arguments arrive through the GLib main context, which nothing else turns here.
  // Each turn returns at once when there is no work; the loop ends when the arguments are in, or
  // after 200 turns.
  for (int i = 0; i < 200 && handed.empty(); ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(handed, (std::vector<std::string>{"quillmark-ai", "--flag"}));
  EXPECT_EQ(cwd, fs::current_path().string());
}

TEST_F(RunAppTest, StaleSocketDoesNotBlockTheNextInstance) {
  {
    auto first = platform::claim_single_instance("raz.adedidirazo.ziro", {});
    ASSERT_TRUE(first);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<platform::InstanceLock>>(*first));
  }  // released like a killed process: the socket file stays behind
  // The file alone must not count as a running instance, or the claim below would be refused.
  EXPECT_TRUE(fs::exists(dir_.path() / "run/raz.adedidirazo.ziro/instance.sock"));
  auto next = platform::claim_single_instance("raz.adedidirazo.ziro", {});
  ASSERT_TRUE(next) << next.error();
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<platform::InstanceLock>>(*next));
  // Only the owner may enter the folder that holds the socket. The mask leaves special bits such
  // as setgid out of the comparison.
  EXPECT_EQ(fs::status(dir_.path() / "run/raz.adedidirazo.ziro").permissions() & fs::perms::all,
            fs::perms::owner_all);
}

}  // namespace
}  // namespace qm
