#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "base/app_dirs.h"
#include "base/command_table.h"
#include "base/http_client.h"
#include "base/log.h"
#include "platform/app_context.h"
#include "support/minisign_cli.h"
#include "support/refused_syscall.h"
#include "support/temp_dir.h"
#include "support/test_tls.h"
#include "updater/install_update.h"
#include "updater/relaunch.h"
#include "updater/rollback_watcher.h"
#include "updater/started_update.h"
#include "updater/update_files.h"
#include "updater/update_folder.h"
#include "updater/updater_commands.h"
#include "updater/updater_setup.h"
#include "util/unique_fd.h"

namespace qm::updater {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::read_file;
using test::write_file;

constexpr char kHost[] = "updates.quillmark.test";
constexpr char kFeedPath[] = "/releases/latest/download/latest.json";
constexpr char kReleasePath[] = "/download/quillmark-ai";
constexpr char kSlowReleasePath[] = "/download/slow/quillmark-ai";
constexpr char kGatedReleasePath[] = "/download/gated/quillmark-ai";
const std::string kOldProgram = "#!/bin/sh\necho old version\n";

// The release host: the feed document and the release file, over HTTPS on 127.0.0.1.
struct ReleaseHost {
  explicit ReleaseHost(const test::TestTls& tls)
      : server(tls.server_cert().c_str(), tls.server_key().c_str()) {
    server.Get(kFeedPath, [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.status = feed_status;
      if (feed_status == 200) res.set_content(feed, "application/json");
    });
    server.Get(kReleasePath, [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      release_bytes_served += release.size();
      res.set_content(release, "application/octet-stream");
    });
    // The first part of the release, then nothing more until the test is done with it: a
    // download in progress, however long the machine takes to look at it.
    server.Get(kSlowReleasePath, [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
              const std::string part(64 * 1024, 'x');
              return sink.write(part.data(), part.size());
            }
            while (!stalling_done) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return false;
          });
    });
    // The release once the gate opens: a download that stays in progress until then.
    server.Get(kGatedReleasePath, [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      ++gated_requests;
      gate.wait_for(lock, std::chrono::seconds(10), [this] { return gate_open; });
      res.set_content(release, "application/octet-stream");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not the release", "text/plain");
      res.set_redirect(kReleasePath, 302);
    });
    server.Get("/to-plain-http", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(std::string("http://") + kHost + kReleasePath, 302);
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~ReleaseHost() {
    stalling_done = true;
    open_gate();
    server.stop();
    thread.join();
  }
  void open_gate() {
    {
      std::lock_guard lock(mutex);
      gate_open = true;
    }
    gate.notify_all();
  }
  int requests_at_gate() {
    std::lock_guard lock(mutex);
    return gated_requests;
  }
  static std::string url(const std::string& path) { return std::string("https://") + kHost + path; }

  httplib::SSLServer server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  int feed_status = 200;
  std::string feed;
  std::string release;
  std::uint64_t release_bytes_served = 0;
  std::atomic<bool> stalling_done = false;
  std::condition_variable gate;
  bool gate_open = false;
  int gated_requests = 0;
};

class UpdaterInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    http::set_test_overrides(
        {tls.ca_cert().string(),
         {std::string(kHost) + ":443:127.0.0.1:" + std::to_string(host.port)}});
    fs::create_directories(folder);
    write_file(target, kOldProgram);
    fs::permissions(target, fs::perms(0755));
    init_logging_in(dir.path() / "logs");
    set_updater_setup_for_tests(setup());
    add_updater_commands(table);
    // The harness's entry runs the watch-only mode, as the program's does.
    watch_in_own_process(fs::path(QM_CALL_BINARY));
  }
  void TearDown() override {
    set_updater_setup_for_tests(std::nullopt);
    http::set_test_overrides({});
    stop_logging_for_tests();
  }

  UpdaterSetup setup() {
    UpdaterSetup setup;
    setup.settings.endpoints = {ReleaseHost::url(kFeedPath)};
    setup.settings.pubkey = minisign.public_key_setting();
    setup.current_version = "1.1.2";
    setup.target = InstallTarget{target, InstallKind::Folder};
    setup.relaunch = [this](const NewVersion& update) -> Status {
      relaunched.push_back(update.program);
      return relaunch_result;
    };
    return setup;
  }

  // A release that writes its version into the marker file when started and confirms
  // that it came up, as the program does once its page has loaded.
  std::string release_program(const std::string& version) const {
    return "#!/bin/sh\necho " + version + " > '" + marker.string() + "'\n: > '" +
           update_files_of(target).confirmed.string() + "'\nexit 0\n";
  }

  std::string sign(const std::string& bytes, const std::string& comment,
                   const test::MinisignCli& key, bool legacy = false) {
    write_file(dir.path() / "to-sign", bytes);
    return key.sign(dir.path() / "to-sign", comment, legacy);
  }

  void publish(const std::string& version, const std::string& served, const json& signature,
               const std::string& path = kReleasePath) {
    json download = {{"url", ReleaseHost::url(path)}};
    if (!signature.is_null()) download["signature"] = signature;
    std::lock_guard lock(host.mutex);
    host.feed = json{{"version", version},
                     {"notes", "Faster sorting"},
                     {"pub_date", "2024-05-01T00:00:00Z"},
                     {"platforms", {{"linux-x86_64", download}}}}
                    .dump();
    host.release = served;
  }

  // A newer release, signed for its own version.
  void publish_good(const std::string& version = "1.2.0", bool legacy = false) {
    const auto program = release_program(version);
    publish(version, program,
            sign(program, "timestamp:1\tfile:quillmark-ai\tversion:" + version, minisign, legacy));
  }

  Result<json> call(std::string_view name) {
    return table.find(name)->body(app, Args(json::object()));
  }
  // The answer as the page receives it, keys in the order written.
  std::string answer_text(std::string_view name) {
    auto answer = table.find(name)->body(app, Args(json::object()));
    return answer ? answer->dump() : answer.error();
  }

  std::set<std::string> folder_names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Only the program file is left in the install folder, as it was.
  void expect_untouched() {
    EXPECT_EQ(read_file(target), kOldProgram);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_TRUE(relaunched.empty());
  }

  test::TestTls tls{{kHost}};
  ReleaseHost host{tls};
  test::MinisignCli minisign;
  test::TempDir dir;
  fs::path folder = dir.path() / "Quillmark AI";
  fs::path target = folder / "quillmark-ai";
  fs::path marker = dir.path() / "started";
  std::vector<fs::path> relaunched;
  Status relaunch_result;
  CommandTable table;
  AppContext app;
};

TEST_F(UpdaterInstall, NotSetUpAnswersNotConfiguredAndRefusesToInstall) {
  auto no_target = setup();
  no_target.target.reset();  // e.g. a root-owned system package
  auto no_key = setup();
  no_key.settings.pubkey = " ";
  for (const auto& candidate :
       {std::optional<UpdaterSetup>(), std::optional(no_target), std::optional(no_key)}) {
    if (candidate) {
      set_updater_setup_for_tests(*candidate);
    } else {
      set_updater_setup_for_tests(std::nullopt);  // this build: no settings
    }
    auto checked = call("app_update_check");
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_EQ(*checked,
              json({{"configured", false}, {"available", false}, {"version", ""}, {"notes", ""}}));
    EXPECT_EQ(answer_text("app_update_check"),
              R"({"configured":false,"available":false,"version":"","notes":""})");
    auto installed = call("app_update_install");
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error(), "Updates are not set up in this build.");
  }
  set_updater_setup_for_tests(setup());
  set_package_family_name_for_tests("Quillmark.Package_1");
  EXPECT_EQ((*call("app_update_check"))["configured"], false);
  set_package_family_name_for_tests(std::nullopt);
  expect_untouched();
}

TEST_F(UpdaterInstall, NewerSignedReleaseIsOfferedInstalledAndStarted) {
  for (bool legacy : {false, true}) {
    write_file(target, kOldProgram);
    relaunched.clear();
    publish_good("1.2.0", legacy);
    auto checked = call("app_update_check");
    ASSERT_TRUE(checked) << checked.error();
    EXPECT_EQ(*checked, json({{"configured", true},
                              {"available", true},
                              {"version", "1.2.0"},
                              {"notes", "Faster sorting"}}));
    EXPECT_EQ(answer_text("app_update_check"),
              R"({"configured":true,"available":true,"version":"1.2.0","notes":"Faster sorting"})");
    auto installed = call("app_update_install");
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(*installed, nullptr);
    EXPECT_EQ(read_file(target), release_program("1.2.0"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0755));
    EXPECT_EQ(relaunched, std::vector<fs::path>{target});
    // The previous program stays beside it until a start of the new one has come up.
    EXPECT_EQ(folder_names(), (std::set<std::string>{".quillmark-ai.previous", "quillmark-ai"}));
    EXPECT_EQ(read_file(update_files_of(target).kept), kOldProgram);
    EXPECT_EQ(confirm_started_update(target).undone_version, "");
    EXPECT_EQ(folder_names(), std::set<std::string>{"quillmark-ai"});
  }
  EXPECT_NE(read_file(dir.path() / "logs" / "app.log").find(" INFO Installing update 1.2.0\n"),
            std::string::npos);
}

TEST_F(UpdaterInstall, RefusedReleasesLeaveTheProgramAsItWas) {
  test::MinisignCli other_key;
  const auto program = release_program("1.2.0");
  const std::string comment = "timestamp:1\tfile:quillmark-ai\tversion:1.2.0";
  struct Case {
    const char* name;
    std::function<void()> publish;
    std::string error;
    bool fetches_release = false;  // refused only once its bytes are there
  };
  const Case cases[] = {
      {"other key", [&] { publish("1.2.0", program, sign(program, comment, other_key)); },
       "check the update signature: it was made with a different key"},
      {"tampered release",
       [&] { publish("1.2.0", program + "rm -rf ~\n", sign(program, comment, minisign)); },
       "check the update signature: the file does not match its signature", true},
      {"no signature", [&] { publish("1.2.0", program, nullptr); },
       "read the update feed: the download for linux-x86_64 is not signed"},
      {"signature not base64", [&] { publish("1.2.0", program, "RWQ not base64"); },
       "read the update signature: it is not valid base64"},
      {"no version statement",
       [&] {
         publish("1.2.0", program, sign(program, "timestamp:1\tfile:quillmark-ai", minisign));
       },
       "The update signature does not specify the version it was signed for, which "
       "`requireSignedVersion` requires. Re-sign and re-publish this release, or disable "
       "`requireSignedVersion`."},
      {"signed for another version",
       [&] { publish("1.3.0", program, sign(program, "version:1.1.0", minisign)); },
       "The update was signed for version 1.1.0 but the update endpoint announced version "
       "1.3.0. The endpoint response may have been tampered with to force installing a "
       "different release."},
      {"older version",
       [&] { publish("1.1.0", program, sign(program, "version:1.1.0", minisign)); },
       "There is no update to install."},
      {"same version",
       [&] { publish("v1.1.2", program, sign(program, "version:1.1.2", minisign)); },
       "There is no update to install."},
      {"redirect to plain http",
       [&] { publish("1.2.0", program, sign(program, comment, minisign), "/to-plain-http"); },
       "download the update: a redirect leads to an address that is not https: "
       "\"http://updates.quillmark.test/download/quillmark-ai\""},
  };
  for (const auto& c : cases) {
    c.publish();
    host.release_bytes_served = 0;
    auto installed = call("app_update_install");
    ASSERT_FALSE(installed) << c.name;
    EXPECT_EQ(installed.error(), c.error) << c.name;
    // The signature's key and signed version are checked before the release is fetched.
    if (!c.fetches_release) {
      EXPECT_EQ(host.release_bytes_served, 0u) << c.name;
    }
    expect_untouched();
  }
  // An older feed is no update for the check either.
  publish("1.1.0", program, sign(program, "version:1.1.0", minisign));
  EXPECT_EQ((*call("app_update_check"))["available"], false);
}

TEST_F(UpdaterInstall, FollowsHttpsRedirectsAndHonoursNoContentAndFailures) {
  const auto program = release_program("1.2.0");
  publish("1.2.0", program, sign(program, "version:1.2.0", minisign), "/moved");
  auto installed = call("app_update_install");
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read_file(target), program);  // the redirect's own body is not kept

  host.feed_status = 204;
  EXPECT_EQ((*call("app_update_check"))["available"], false);
  EXPECT_EQ(call("app_update_install").error(), "There is no update to install.");
  host.feed_status = 404;
  EXPECT_EQ(call("app_update_check").error(), "read the update feed: the server answered 404");
}

TEST_F(UpdaterInstall, APreviousVersionIsPutBackWhenTheNewOneCannotStart) {
  publish_good();
  relaunch_result = fail("start the new version: Exec format error");
  auto installed = call("app_update_install");
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "start the new version: Exec format error");
  EXPECT_EQ(read_file(target), kOldProgram);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0755));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(UpdaterInstall, ReleaseLargerThanTheCapIsRefused) {
  publish_good();
  auto update = FoundUpdate{"1.2.0", "", {"linux-x86_64", ReleaseHost::url(kReleasePath), ""}};
  update.download.signature = json::parse(host.feed)["platforms"]["linux-x86_64"]["signature"];
  auto key = parse_public_key(minisign.public_key_setting());
  InstallSteps steps{.log = {}, .relaunch = setup().relaunch, .max_bytes = 16};
  auto installed = install_update(update, *key, {target, InstallKind::Folder}, steps);
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "download the update: it is larger than 16 bytes");
  expect_untouched();
}

// The real relaunch: the process becomes the new version, which runs and exits 0.
TEST_F(UpdaterInstall, InstalledReleaseTakesOverTheProcess) {
  GTEST_FLAG_SET(death_test_style, "fast");
  publish_good();
  auto real = setup();
  real.relaunch = [](const NewVersion& update) { return relaunch_program(update); };
  set_updater_setup_for_tests(real);
  EXPECT_EXIT(
      {
        auto installed = call("app_update_install");
        std::fprintf(stderr, "%s\n", installed ? "returned" : installed.error().c_str());
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(marker), "1.2.0\n");
  EXPECT_EQ(read_file(target), release_program("1.2.0"));
}

// Waits (bounded) until `done` holds.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// The old process: a child that installs on a worker thread, as the program does, and
// becomes the new version. Answers its pid; `_exit(99)` when the install returned.
pid_t install_in_child(const std::function<Result<json>()>& install) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::thread worker([&] {
      auto installed = install();
      std::fprintf(stderr, "install returned: %s\n",
                   installed ? "null" : installed.error().c_str());
      std::_Exit(99);
    });
    worker.join();
    std::_Exit(98);
  }
  return child;
}

int wait_for(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// What `app_update_started` answers the page.
json started_answer(const std::string& undone = "", const std::string& kept = "",
                    const std::string& problem = "") {
  return {{"undoneVersion", undone}, {"previousKept", kept}, {"confirmProblem", problem}};
}

// One line from a child over a pipe.
std::string read_line_from(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// A second install asked for while one is downloading (a reloaded page) is refused, so the
// kept copy is the program as it was before either.
TEST_F(UpdaterInstall, ASecondInstallWhileOneIsAtWorkIsRefused) {
  const auto program = release_program("1.2.0");
  publish("1.2.0", program, sign(program, "version:1.2.0", minisign), kGatedReleasePath);
  Result<json> first = nullptr;
  std::jthread worker([&] { first = call("app_update_install"); });
  ASSERT_TRUE(eventually([&] { return host.requests_at_gate() == 1; }));
  auto second = call("app_update_install");
  host.open_gate();
  worker.join();
  EXPECT_EQ(second ? "installed" : second.error(), "An update is already being installed.");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(host.requests_at_gate(), 1);
  EXPECT_EQ(read_file(target), program);
  EXPECT_EQ(read_file(update_files_of(target).kept), kOldProgram);
  EXPECT_EQ(relaunched, std::vector<fs::path>{target});
}

// The real relaunch with its rollback watcher: a release that never comes up is replaced by
// the previous program (same bytes, same mode), which is started and told what was undone.
TEST_F(UpdaterInstall, ANewVersionThatDoesNotComeUpIsRolledBackAndThePreviousOneStarted) {
  const fs::path old_started = dir.path() / "old-started";
  const std::string old_program = "#!/bin/sh\necho old > '" + old_started.string() + "'\n";
  const auto files = update_files_of(target);
  struct Case {
    const char* name;
    std::string release;
    std::chrono::milliseconds window;
    bool exited;  // otherwise killed by the watcher
    int code;
  };
  const Case cases[] = {
      {"loader failure", "#!/bin/sh\nexit 127\n", std::chrono::seconds(20), true, 127},
      {"exits after start", "#!/bin/sh\nsleep 0.3\nexit 3\n", std::chrono::seconds(20), true, 3},
      {"never comes up", "#!/bin/sh\nexec sleep 30\n", std::chrono::milliseconds(1500), false,
       SIGKILL},
  };
  for (const auto& c : cases) {
    write_file(target, old_program);
    fs::permissions(target, fs::perms(0750));
    fs::remove(old_started);
    publish("1.2.0", c.release, sign(c.release, "version:1.2.0", minisign));
    auto real = setup();
    real.relaunch = [window = c.window](const NewVersion& update) {
      return relaunch_program(update, window);
    };
    set_updater_setup_for_tests(real);

    const int status = wait_for(install_in_child([this] { return call("app_update_install"); }));
    if (c.exited) {
      ASSERT_TRUE(WIFEXITED(status)) << c.name;
      EXPECT_EQ(WEXITSTATUS(status), c.code) << c.name;
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << c.name;
      EXPECT_EQ(WTERMSIG(status), c.code) << c.name;
    }
    ASSERT_TRUE(eventually([&] { return fs::exists(old_started); })) << c.name;
    EXPECT_EQ(read_file(old_started), "old\n") << c.name;
    EXPECT_EQ(read_file(target), old_program) << c.name;
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0750)) << c.name;
    EXPECT_FALSE(fs::exists(files.kept)) << c.name;
    EXPECT_FALSE(fs::exists(files.confirmed)) << c.name;
    // The next page start tells it once.
    EXPECT_EQ(*call("app_update_started"), started_answer("1.2.0")) << c.name;
    EXPECT_EQ(*call("app_update_started"), started_answer()) << c.name;
    EXPECT_EQ(folder_names(), std::set<std::string>{"quillmark-ai"}) << c.name;
  }
}

TEST_F(UpdaterInstall, ANewVersionThatComesUpStaysAndTheKeptCopyGoes) {
  publish_good();
  auto real = setup();
  real.relaunch = [](const NewVersion& update) { return relaunch_program(update); };
  set_updater_setup_for_tests(real);
  const int status = wait_for(install_in_child([this] { return call("app_update_install"); }));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(marker), "1.2.0\n");
  ASSERT_TRUE(eventually([&] { return folder_names() == std::set<std::string>{"quillmark-ai"}; }))
      << ::testing::PrintToString(folder_names());
  EXPECT_EQ(read_file(target), release_program("1.2.0"));
  EXPECT_EQ(*call("app_update_started"), started_answer());
}

// A start confirms; while a watcher holds the kept copy, the watcher removes it.
TEST_F(UpdaterInstall, AStartConfirmsAndRemovesAKeptCopyNoWatcherHolds) {
  const auto files = update_files_of(target);
  write_file(files.kept, kOldProgram);
  {
    UniqueFd watcher(::open(files.kept.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(watcher.get(), LOCK_EX), 0);
    confirm_started_update(target);
    EXPECT_TRUE(fs::exists(files.kept));
    EXPECT_TRUE(fs::exists(files.confirmed));
  }
  confirm_started_update(target);
  EXPECT_EQ(folder_names(), std::set<std::string>{"quillmark-ai"});
  // A note that does not read as a version is dropped unread.
  write_file(files.undone, "1.2.0\n<script>");
  EXPECT_EQ(confirm_started_update(target).undone_version, "");
  EXPECT_FALSE(fs::exists(files.undone));
}

// The new version's page came up, but its confirmation cannot be written (creating files
// fails, as on a full disk): the failure is answered and logged, and the watcher keeps the
// version running past its window instead of killing it.
TEST_F(UpdaterInstall, AnUnwritableConfirmationIsReportedAndTheVersionIsNotKilled) {
  const auto files = update_files_of(target);
  const std::string release = release_program("1.2.0");
  write_file(files.kept, kOldProgram);  // the install kept the previous version
  write_file(target, release);
  int answer[2];
  int hold[2];
  ASSERT_EQ(::pipe(answer), 0);
  ASSERT_EQ(::pipe(hold), 0);
  // The child is the new version: the watcher watches it, then its page comes up.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    ::close(hold[1]);
    auto watcher = RollbackWatcher::start({target, "1.2.0", std::chrono::milliseconds(1500)});
    std::string line = watcher ? "" : "watcher: " + watcher.error();
    if (watcher) {
      line = test::refuse_syscall(SYS_openat, ENOSPC, 2, O_CREAT | O_TRUNC);
      if (line.empty()) {
        auto started = call("app_update_started");
        line = started ? started->dump() : started.error();
      } else {
        line = "skip: " + line;
      }
    }
    line += '\n';
    ::write(answer[1], line.data(), line.size());
    char byte = 0;
    ::read(hold[0], &byte, 1);  // until the test lets go, well past the window
    std::_Exit(0);
  }
  ::close(answer[1]);
  ::close(hold[0]);
  const std::string line = read_line_from(answer[0]);
  ::close(answer[0]);
  if (line.rfind("skip: ", 0) == 0) {
    ::close(hold[1]);
    wait_for(child);
    GTEST_SKIP() << line;
  }
  const std::string problem = "write " + files.confirmed.string() + ": No space left on device";
  EXPECT_EQ(line, started_answer("", "", problem).dump());

  // The watcher saw that the version came up: it removed the kept copy and left.
  EXPECT_TRUE(eventually([&] { return !fs::exists(files.kept); }));
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the new version was stopped";
  EXPECT_EQ(read_file(target), release);
  EXPECT_FALSE(fs::exists(files.undone));
  ::close(hold[1]);
  const int status = wait_for(child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(read_file(dir.path() / "logs" / "app.log")
                .find("WARN Could not confirm the update: " + problem),
            std::string::npos);
}

// The process that is run with `args` (NUL-separated, as /proc shows them); 0 when none.
pid_t process_running(const std::string& args) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), {});
    if (cmdline == args) return static_cast<pid_t>(std::stol(name));
  }
  return 0;
}

// Resident memory of a process in KiB, from /proc/<pid>/status.
long resident_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The watcher is a small process of its own, the program in its watch-only mode: it holds
// none of the memory of the process that installed.
TEST_F(UpdaterInstall, TheWatcherIsASmallProcessOfItsOwn) {
  const auto files = update_files_of(target);
  write_file(files.kept, kOldProgram);
  write_file(target, release_program("1.2.0"));
  constexpr std::size_t kHeld = 256u << 20;
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(hold[1]);
    std::vector<char> memory(kHeld, 'x');  // what a running program holds
    auto watcher = RollbackWatcher::start({target, "1.2.0", std::chrono::seconds(20)});
    if (!watcher) std::_Exit(97);
    char byte = 0;
    ::read(hold[0], &byte, 1);
    std::_Exit(memory[kHeld / 2] == 'x' ? 0 : 1);
  }
  ::close(hold[0]);
  using namespace std::string_literals;
  const std::string args = std::string(QM_CALL_BINARY) + "\0--rollback-watch\0"s + target.string() +
                           "\0"s + "1.2.0\0"s + "20000\0"s;
  pid_t watcher = 0;
  EXPECT_TRUE(eventually([&] { return (watcher = process_running(args)) != 0; }));
  if (watcher != 0) {
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(watcher) + "/exe"), QM_CALL_BINARY);
    EXPECT_LT(resident_kib(watcher), static_cast<long>(kHeld >> 10) / 4);
  }
  // The page came up: the watcher keeps the update and ends.
  write_file(files.confirmed, "");
  EXPECT_TRUE(eventually([&] { return !fs::exists(files.kept); }));
  EXPECT_TRUE(eventually([&] { return process_running(args) == 0; }));
  ::close(hold[1]);
  const int status = wait_for(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The rollback cannot put the previous version back (the rename fails): the kept copy stays
// with its note, and every later start tells where it is instead of removing it.
TEST_F(UpdaterInstall, ARollbackThatCannotRenameKeepsThePreviousVersionAndSaysWhere) {
  const auto files = update_files_of(target);
  write_file(files.kept, kOldProgram);
  write_file(target, release_program("1.2.0"));
  const pid_t child = ::fork();
  if (child == 0) {
    auto watcher = RollbackWatcher::start({target, "1.2.0", std::chrono::seconds(20)});
    if (!watcher) std::_Exit(97);
    // A folder now stands where the program was: nothing can be renamed over it.
    fs::remove(target);
    fs::create_directories(target / "in-the-way");
    std::_Exit(3);  // the new version ends before it came up
  }
  const int status = wait_for(child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 3);
  ASSERT_TRUE(eventually([&] { return fs::exists(files.not_undone); }));
  EXPECT_EQ(read_file(files.kept), kOldProgram);
  EXPECT_TRUE(fs::is_directory(target));

  // Started again later (the user put a program there): the copy is kept and told of.
  fs::remove_all(target);
  write_file(target, release_program("1.2.0"));
  for (int start = 0; start < 2; ++start) {
    EXPECT_EQ(*call("app_update_started"), started_answer("1.2.0", files.kept.string()));
    EXPECT_EQ(read_file(files.kept), kOldProgram);
  }
  // Once the user has taken the copy away, nothing more is told.
  fs::remove(files.kept);
  EXPECT_EQ(*call("app_update_started"), started_answer());
  EXPECT_EQ(folder_names(), std::set<std::string>{"quillmark-ai"});
}

// kill -9 in the middle of the download leaves the private folder; the next start removes it.
TEST_F(UpdaterInstall, AKilledDownloadLeavesNoFolderAfterTheNextStart) {
  const auto program = release_program("1.2.0");
  publish("1.2.0", program, sign(program, "version:1.2.0", minisign), kSlowReleasePath);
  const pid_t child = install_in_child([this] { return call("app_update_install"); });
  auto partial_download = [&] {
    for (const auto& name : folder_names()) {
      if (!is_update_folder_name(name, "quillmark-ai")) continue;
      std::error_code error;
      if (fs::file_size(folder / name / "quillmark-ai", error) > 0 && !error) return true;
    }
    return false;
  };
  ASSERT_TRUE(eventually(partial_download));
  ::kill(child, SIGKILL);
  wait_for(child);
  host.stalling_done = true;
  ASSERT_EQ(folder_names().size(), 2u);

  EXPECT_EQ(*call("app_update_started"), started_answer());
  EXPECT_EQ(read_file(target), kOldProgram);
  EXPECT_EQ(folder_names(), std::set<std::string>{"quillmark-ai"});
}

// Only our own abandoned download folders go: the exact name, a real folder of this user
// with mode 0700, and no install writing into it.
TEST_F(UpdaterInstall, OnlyAbandonedDownloadFoldersOfOursAreRemoved) {
  auto make = [&](const std::string& name, fs::perms mode) {
    fs::create_directory(folder / name);
    write_file(folder / name / "quillmark-ai", "part");
    fs::permissions(folder / name, mode);
  };
  make(".quillmark-ai.update-AbC123", fs::perms(0700));     // abandoned: removed
  make(".quillmark-ai.update-AbC12", fs::perms(0700));      // not our name
  make(".quillmark-ai.update-AbC1234", fs::perms(0700));    // not our name
  make(".quillmark-ai.update-AbC.12", fs::perms(0700));     // not our name
  make(".other-program.update-AbC123", fs::perms(0700));    // another program's
  make(".quillmark-ai.update-Mode00", fs::perms(0755));     // not made by us
  write_file(folder / ".quillmark-ai.update-File00", "x");  // not a folder
  make("elsewhere", fs::perms(0700));
  fs::create_directory_symlink(folder / "elsewhere", folder / ".quillmark-ai.update-Link00");
  if (::geteuid() == 0) {
    make(".quillmark-ai.update-User00", fs::perms(0700));
    ASSERT_EQ(::chown((folder / ".quillmark-ai.update-User00").c_str(), 65534, 65534), 0);
  }
  auto writing = UpdateFolder::create(target);  // an install at work
  ASSERT_TRUE(writing) << writing.error();
  const auto before = folder_names();

  EXPECT_EQ(remove_stale_update_folders(target), 1u);
  auto expected = before;
  expected.erase(".quillmark-ai.update-AbC123");
  EXPECT_EQ(folder_names(), expected);
  EXPECT_TRUE(fs::exists(folder / "elsewhere" / "quillmark-ai"));
  EXPECT_TRUE(fs::exists(writing->path()));
}

}  // namespace
}  // namespace qm::updater
