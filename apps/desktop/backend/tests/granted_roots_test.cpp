/*
 * Exercises which folders may be used as a vault: paths are resolved against the granted roots,
 * the roots file is loaded and rewritten, and commands adopt remembered folders or grant a picked
 * one. The fixture tests begin with root granted and share granted_roots() with the code they
 * call. Loading replaces the roots in memory and decides whether adoption is open, while a grant
 * updates both memory and file. The last two tests go through run_qm_call instead, where grants
 * carry from one run to the next through the home folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "support/harness.h"
#include "support/temp_dir.h"
#include "support/vault_fixture.h"
#include "vault/default_roots.h"
#include "vault/granted_roots.h"
#include "vault/roots_file.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class GrantedRootsTest : public test::VaultTest {};

std::string not_granted(const std::string& path) {
  return "The app does not have your permission to use the task folder at " + path +
         ". Nothing in it was changed. Choose the folder again to let the app open it.";
}

std::string not_plain(const std::string& path) {
  return "The app does not have your permission to use the task folder at " + path +
         ", because the path is not written plainly. Nothing in it was changed. Choose the "
         "folder again to let the app open it.";
}

TEST_F(GrantedRootsTest, ResolvesTheGrantedFormAndRefusesEverythingElse) {
  fs::create_directories(root);
  const std::string text = root.string();
  // Trailing separators are dropped, so the answer equals the granted path exactly.
  EXPECT_EQ(resolve_vault_root(text + "//").value(), root);
  // The explicit length 3 keeps the NUL, the slash and the x. Without it the literal would end at
  // the NUL and add nothing to the path.
  const std::string with_nul = text + std::string("\0/x", 3);
  const std::pair<std::string, std::string> refused[] = {
      {"vault", "Vault path must be absolute."},
      {"C:\\Users\\me", "Vault path must be absolute."},
      {text + "/../vault", not_plain(text + "/../vault")},
      {text + "/.", not_plain(text + "/.")},
      {text + "\"", not_plain(text + "\"")},
      {with_nul, not_plain(text + "\\u0000/x")},
      {"/elsewhere", not_granted("/elsewhere")},
      // Names are case-sensitive here, and "\" is an ordinary character.
      {(home() / "VAULT").string(), not_granted((home() / "VAULT").string())},
      {text + "\\", not_granted(text + "\\")},
  };
  for (const auto& [path, error] : refused) {
    const auto resolved = resolve_vault_root(path);
    ASSERT_FALSE(resolved.has_value()) << path;
    EXPECT_EQ(resolved.error(), error);
  }
  // The same folder reached through a link or a doubled separator: the resolved form decides.
  fs::create_directory_symlink(root, home() / "alias");
  EXPECT_EQ(resolve_vault_root((home() / "alias").string()).value(), root);
  EXPECT_EQ(resolve_vault_root(home().string() + "//vault").value(), root);
}

TEST_F(GrantedRootsTest, DefaultFoldersAreGrantedWithoutExisting) {
  const fs::path documents = home() / "Documents";
  // Neither folder exists yet, and the fixture granted only root, so these two answers come from
  // the default folders. The slash at the end of the second is dropped.
  EXPECT_EQ(resolve_vault_root((documents / "Quillmark AI").string()).value(),
            documents / "Quillmark AI");
  EXPECT_EQ(resolve_vault_root((documents / "Quillmark AI Roda/").string()).value(),
            documents / "Quillmark AI Roda");
  // The default depends on what is on disk: with neither folder present the first name is offered,
  // with only the second present that one is, and once both exist the first wins again.
  EXPECT_EQ(call("vault_default_root").value(), (documents / "Quillmark AI").string());
  fs::create_directories(documents / "Quillmark AI Roda");
  EXPECT_EQ(call("vault_default_root").value(), (documents / "Quillmark AI Roda").string());
  fs::create_directories(documents / "Quillmark AI");
  EXPECT_EQ(call("vault_default_root").value(), (documents / "Quillmark AI").string());
}

TEST_F(GrantedRootsTest, DocumentsFolderComesFromUserDirs) {
  test::write_file(home() / ".config/user-dirs.dirs",
                   "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  // A leading $HOME is expanded, and the comment line and the other key in the file are skipped.
  EXPECT_EQ(documents_dir().value(), home() / "Dokumente");
  test::write_file(home() / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(documents_dir().value(), fs::path("/srv/docs"));
  test::write_file(home() / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
  // An entry that names the home folder itself does not count as a documents folder, so the result
  // falls back to Documents under home.
  EXPECT_EQ(documents_dir().value(), home() / "Documents");
  // HOME is removed last because the cases above need it. The lookup and the command then report
  // an error, whereas default_vault_roots answers with an empty list.
  test::ScopedEnv no_home("HOME", nullptr);
  EXPECT_EQ(documents_dir().error(), "Could not resolve the user home directory.");
  EXPECT_EQ(call("vault_default_root").error(), "Could not resolve the user home directory.");
  EXPECT_TRUE(default_vault_roots().empty());
}

TEST_F(GrantedRootsTest, RootsFileTextIsExact) {
  EXPECT_EQ(stored_roots_text({}), "{\n  \"version\": 1,\n  \"roots\": []\n}");
  // Quotes are escaped, and the byte 0xFF, which is not valid UTF-8, is stored as the replacement
  // character EF BF BD, so the file stays valid JSON. The text ends at the brace with no newline.
  EXPECT_EQ(stored_roots_text({"/a/b", "/c \"q\"", std::string("/bad\xff")}),
            "{\n  \"version\": 1,\n  \"roots\": [\n    \"/a/b\",\n    \"/c \\\"q\\\"\",\n"
            "    \"/bad\xEF\xBF\xBD\"\n  ]\n}");
  EXPECT_EQ(test::read_file(roots_file),
            "{\n  \"version\": 1,\n  \"roots\": [\n    \"" + root.string() + "\"\n  ]\n}");
  // A leftover .tmp file would mean that a save had not finished by moving its text into place.
  EXPECT_FALSE(fs::exists(roots_file.string() + ".tmp"));
}

TEST_F(GrantedRootsTest, LoadTakesAVersionOneFileUnchangedAndReopensAdoptionOtherwise) {
  // Just the first text is accepted: an unknown key does no harm and the repeated "/x" is kept
  // twice, hence the size of 2 below. A wrong or quoted version, missing roots, a root that is no
  // string, trailing text or plain garbage each give no roots and open adoption.
  const std::pair<std::string, bool> files[] = {
      {R"({"version":1,"roots":["/x","/x"],"other":true})", true},
      {R"({"version":2,"roots":["/x"]})", false},
      {R"({"version":1})", false},
      {R"({"version":"1","roots":[]})", false},
      {R"({"version":1,"roots":[1]})", false},
      {R"({"version":1,"roots":[]} x)", false},
      {"not json", false},
  };
  for (const auto& [text, valid] : files) {
    test::write_file(roots_file, text);
    load_vault_roots(roots_file);
    EXPECT_EQ(granted_roots().adoption_open(), !valid) << text;
    EXPECT_EQ(granted_roots().roots().size(), valid ? 2u : 0u) << text;
  }
  fs::remove(roots_file);
  load_vault_roots(roots_file);
  EXPECT_TRUE(granted_roots().adoption_open());
  EXPECT_FALSE(fs::exists(roots_file));  // loading never writes
}

TEST_F(GrantedRootsTest, AdoptionGrantsQualifyingFoldersOnceAndRewritesTheFile) {
  // Version 2 is not accepted, so adoption opens and "/old" is not carried over into the rewritten
  // file.
  test::write_file(roots_file, R"({"version":2,"roots":["/old"]})");
  load_vault_roots(roots_file);
  const fs::path remembered = home() / "remembered";
  fs::create_directories(remembered / "Tasks");
  fs::create_directories(home() / "no-tasks");
  // A folder qualifies here when its path is absolute and it holds a Tasks folder. The answer
  // repeats the remembered path for both of its entries, yet the grant is stored once.
  const json paths = {remembered.string(), remembered.string(), "relative/path",
                      (home() / "no-tasks").string()};
  EXPECT_EQ(call("vault_adopt_roots", {{"paths", paths}}).value(),
            json({remembered.string(), remembered.string()}));
  EXPECT_EQ(granted_roots().roots(), std::vector<fs::path>{remembered});
  EXPECT_EQ(test::read_file(roots_file),
            "{\n  \"version\": 1,\n  \"roots\": [\n    \"" + remembered.string() + "\"\n  ]\n}");
  // The first adoption closed the offer, so the same paths now yield an empty list although they
  // still qualify.
  EXPECT_EQ(call("vault_adopt_roots", {{"paths", paths}}).value(), json::array());
}

TEST_F(GrantedRootsTest, ThirtyThirdGrantDropsTheOldestAndAGrantAgainMovesItLast) {
  std::vector<fs::path> folders;
  // With the fixture's root this makes 34 grants against a limit of 32, so root and f0 drop out
  // and f1 becomes the oldest. The folders are never created, which shows that a grant does not
  // need the folder to exist.
  for (int i = 0; i < 33; ++i) {
    folders.push_back(home() / ("f" + std::to_string(i)));
    ASSERT_TRUE(granted_roots().grant_chosen(folders.back()).has_value());
  }
  auto roots = granted_roots().roots();
  ASSERT_EQ(roots.size(), 32u);
  EXPECT_EQ(roots.front(), folders[1]);
  EXPECT_FALSE(resolve_vault_root(root.string()).has_value());  // the first grant went
  // f5 is still among the 32, so granting it again moves its entry to the end: the size stays the
  // same and no second entry appears.
  ASSERT_TRUE(granted_roots().grant_chosen(folders[5]).has_value());
  roots = granted_roots().roots();
  EXPECT_EQ(roots.size(), 32u);
  EXPECT_EQ(roots.back(), folders[5]);
  EXPECT_EQ(std::count(roots.begin(), roots.end(), folders[5]), 1);
}

TEST_F(GrantedRootsTest, ChooseRootGrantsThePickWithoutHoldingTheLockWhileOpen) {
  const fs::path picked = home() / "picked";
  fs::create_directories(picked);
  fs::create_directories(home() / "start");
  picker->push(std::optional<fs::path>(picked));
  bool resolved_while_open = false;
  picker->while_open = [&] {
    // The lookup needs a thread of its own, since it must run while the command is still inside
    // the picker. It can be ready within the five seconds only if the command is not holding the
    // lock that resolving takes. The async policy matters: a deferred call would never report
    // ready.
    auto other = std::async(std::launch::async, [&] { return resolve_vault_root(root.string()); });
    resolved_while_open = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  };
  EXPECT_EQ(
      call("vault_choose_root", {{"title", "Choose"}, {"startAt", (home() / "start").string()}})
          .value(),
      picked.string());
  EXPECT_TRUE(resolved_while_open);
  ASSERT_EQ(picker->requests().size(), 1u);
  EXPECT_EQ(picker->requests()[0].title, "Choose");
  EXPECT_EQ(picker->requests()[0].start_folder, home() / "start");
  EXPECT_EQ(resolve_vault_root(picked.string()).value(), picked);
  // The grant has to reach the file as well as memory, or the pick would be forgotten at the next
  // load.
  EXPECT_NE(test::read_file(roots_file).find(picked.string()), std::string::npos);
  EXPECT_FALSE(granted_roots().adoption_open());

  // Cancelled: null; a start folder that does not exist falls back to none here.
  picker->while_open = nullptr;
  EXPECT_EQ(call("vault_choose_root", {{"title", "T"}, {"startAt", "/no/such"}}).value(), nullptr);
  EXPECT_EQ(picker->requests()[1].start_folder, std::nullopt);
  picker->push(fail("read the chosen folder: not a local folder"));
  EXPECT_EQ(call("vault_choose_root", {{"title", "T"}}).error(),
            "read the chosen folder: not a local folder");
  EXPECT_TRUE(call("vault_choose_root", {{"title", "T"}, {"startAt", 42}})
                  .error()
                  .starts_with("invalid args `startAt` for command `vault_choose_root`: "));
  EXPECT_EQ(picker->requests().size(), 3u);  // refused before any picker opened
}

TEST_F(GrantedRootsTest, FailedSaveKeepsTheGrantInMemory) {
  // The roots file's folder cannot be made: a plain file stands in its way.
  test::write_file(home() / "blocked", "x");
  // Loading from the blocked path succeeds quietly and makes it the place for later saves. The
  // grant that follows then fails to create the folder and returns that error, but the folder
  // resolves all the same, so a caller must not read the error as a refused grant.
  load_vault_roots(home() / "blocked" / "vault-roots.json");
  const auto saved = granted_roots().grant_chosen(home() / "kept");
  ASSERT_FALSE(saved.has_value());
  EXPECT_TRUE(saved.error().starts_with("create " + (home() / "blocked").string() + ": "));
  EXPECT_TRUE(resolve_vault_root((home() / "kept").string()).has_value());
}

TEST(QmCallRoots, HeadlessPickerFailsAndGrantsSurviveARestart) {
  test::TempDir home;
  const fs::path folder = home.path() / "remembered";
  fs::create_directories(folder / "Tasks");
  const std::string adopt =
      R"({"cmd":"vault_adopt_roots","args":{"paths":[")" + folder.string() + R"("]}})";
  const std::string ensure =
      R"({"cmd":"vault_ensure","args":{"rootPath":")" + folder.string() + R"("}})";
  auto lines = test::run_qm_call(
      {R"({"cmd":"vault_choose_root","args":{"title":"T","startAt":null}})", adopt}, home.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"error":"show the folder picker: there is no window to show it in"})");
  EXPECT_EQ(lines[1], R"({"ok":[")" + folder.string() + R"("]})");
  // The second run finds the grant saved by the first, so adoption is closed and answers an empty
  // list, while vault_ensure accepts the folder without a new grant.
  lines = test::run_qm_call({adopt, ensure}, home.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"ok":[]})");
  EXPECT_EQ(lines[1], R"({"ok":true})");
}

TEST(QmCallRoots, WriteThenReadThroughTheHarness) {
  test::TempDir home;
  // This is one of the default folders, so no adoption or pick is needed before the first command.
  const fs::path folder = home.path() / "Documents/Quillmark AI";
  const std::string root = "\"rootPath\":\"" + folder.string() + "\"";
  // Calls of one run may execute side by side, as the page's own calls could; each step
  // here gets its own run.
  std::vector<std::string> lines;
  for (const std::string& line : {R"({"cmd":"vault_ensure","args":{)" + root + "}}",
                                  R"({"cmd":"vault_write_text_file","args":{)" + root +
                                      R"(,"relativePath":"Tasks/active/a.md","content":"hi"}})",
                                  R"({"cmd":"vault_read_markdown_files","args":{)" + root + "}}",
                                  R"({"cmd":"vault_read_matrices","args":{)" + root + "}}"}) {
    const auto answer = test::run_qm_call({line}, home.path());
    lines.insert(lines.end(), answer.begin(), answer.end());
  }
  ASSERT_EQ(lines.size(), 4u);
  // Nothing exists at this path yet, hence false; the test above gets true for a folder that
  // already holds Tasks.
  EXPECT_EQ(lines[0], R"({"ok":false})");
  const auto written = json::parse(lines[1])["ok"];
  EXPECT_EQ(written["written"], true);
  // The digest of "hi" is written out rather than computed with content_hash, so a change in the
  // hash or in the bytes written would show here.
  EXPECT_EQ(written["contentHash"],
            "8f434346648f6b96df89dda901c5176b10a6d83961dd3c1ac88b59b2dc327aa4");
  const auto listing = json::parse(lines[2])["ok"];
  ASSERT_EQ(listing["files"].size(), 1u);
  EXPECT_EQ(listing["files"][0]["path"], "Tasks/active/a.md");
  EXPECT_EQ(listing["files"][0]["content"], "hi");
  // Both commands must report the same time for the same file, or a caller comparing them would
  // see a change that never happened.
  EXPECT_EQ(listing["files"][0]["mtimeMs"], written["mtimeMs"]);
  EXPECT_EQ(lines[3], R"({"ok":null})");
}

}  // namespace
}  // namespace qm
