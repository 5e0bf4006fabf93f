/*
 * Checks how a task file is written without losing text that someone else put there. A write names
 * the target and its content, and may add the task's previous path and the hash the caller last
 * saw. These decide whether the file is created, replaced, moved or left alone, and whether other
 * text is first kept under a conflict name. The fixture's put sets up the disk beneath root, at
 * reads a file back, and entries shows leftovers such as temporary files or unwanted copies. Later
 * tests cover refused paths, planted links and failures midway.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/vault_fixture.h"
#include "vault/conflict_copy.h"
#include "vault/content_hash.h"
#include "vault/temp_names.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class GuardedWriteTest : public test::VaultTest {
 protected:
  void SetUp() override { fs::create_directories(root / "Tasks/active"); }
  // Missing parent folders are made along with the file; tests rely on this after removing Tasks
  // and for the .quillmark folder.
  void put(const std::string& relative, const std::string& bytes) {
    test::write_file(root / relative, bytes);
  }
  std::string at(const std::string& relative) { return test::read_file(root / relative); }
  std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to compare equal to a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The middle of a copy's name varies from run to run, so just its beginning and end are compared.
// A null path, meaning that no copy was made, gives false.
bool is_copy_of(const json& path, const std::string& stem) {
  if (!path.is_string()) return false;
  const std::string text = path;
  return text.starts_with(stem + ".conflict-") && text.ends_with(".md");
}

TEST_F(GuardedWriteTest, NewTaskCreatesItsMonthFolderAndAnswersTheHash) {
  const auto answer = write("Tasks/completed/2025-01/a.md", "new");
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(at("Tasks/completed/2025-01/a.md"), "new");
  struct stat info {};
  ::stat((root / "Tasks/completed/2025-01/a.md").c_str(), &info);
  // The expected time is in whole milliseconds with the rest cut off: 5 s and 1,999,999 ns give
  // 5001. The whole object is compared, so an added or missing key fails too.
  EXPECT_EQ(*answer,
            json({{"written", true},
                  {"conflictPath", nullptr},
                  {"displacedPath", nullptr},
                  {"contentHash", content_hash("new")},
                  {"mtimeMs", info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000}}));
  EXPECT_EQ(entries("Tasks/completed/2025-01"), std::vector<std::string>{"a.md"});
  ASSERT_TRUE(write("Tasks/active/empty.md", "").has_value());
  EXPECT_EQ(fs::file_size(root / "Tasks/active/empty.md"), 0u);
}

TEST_F(GuardedWriteTest, HashCheckKeepsTheOutsideVersionAsAConflictCopy) {
  put("Tasks/active/a.md", "ours");
  const std::string ours = content_hash("ours");
  std::string upper = ours;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // The hash comparison ignores letter case and a trailing line break, so all three spellings
  // match the file and no conflict copy is made.
  for (const std::string& expected : {ours, upper, ours + "\n"}) {
    const auto same = write("Tasks/active/a.md", "ours", "Tasks/active/a.md", expected);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ((*same)["conflictPath"], nullptr) << expected;
  }
  // The file now holds "theirs" while the caller still expects the hash of "ours". The write goes
  // ahead, but the outside text is copied first and its path is returned.
  put("Tasks/active/a.md", "theirs");
  const auto answer = write("Tasks/active/a.md", "mine", "Tasks/active/a.md", ours);
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(is_copy_of((*answer)["conflictPath"], "Tasks/active/a"));
  EXPECT_EQ(at((*answer)["conflictPath"]), "theirs");
  EXPECT_EQ(at("Tasks/active/a.md"), "mine");
  // The undo marker never equals a real hash.
  const auto undo = write("Tasks/active/a.md", "again", "Tasks/active/a.md", "unexpected-file");
  ASSERT_TRUE(undo.has_value());
  EXPECT_NE((*undo)["conflictPath"], (*answer)["conflictPath"]);
  // These are a.md and two copies. The second copy needs a name of its own even when both are made
  // in quick succession, or it would replace the first.
  EXPECT_EQ(entries("Tasks/active").size(), 3u);
}

TEST_F(GuardedWriteTest, TaskDeletedOutsideIsNotBroughtBack) {
  const std::string hash = content_hash("old");
  // A hash says the caller has seen this file, so its absence means it was deleted and nothing is
  // written. The answer returns the expected hash with the surrounding white space removed, and 0
  // as the time.
  const auto answer =
      write("Tasks/active/gone.md", "new", "Tasks/active/gone.md", " " + hash + "\n");
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, json({{"written", false},
                           {"conflictPath", nullptr},
                           {"displacedPath", nullptr},
                           {"contentHash", hash},
                           {"mtimeMs", 0}}));
  EXPECT_FALSE(fs::exists(root / "Tasks/active/gone.md"));
  // Without a hash there is no claim about earlier content, so the same call creates the file.
  ASSERT_TRUE(write("Tasks/active/gone.md", "new", "Tasks/active/gone.md").has_value());
  EXPECT_EQ(at("Tasks/active/gone.md"), "new");
}

TEST_F(GuardedWriteTest, MoveOntoADifferentFileKeepsItAsADisplacedCopy) {
  put("Tasks/active/old.md", "task");
  put("Tasks/active/new.md", "other");
  // The hash covers the old file, not the target. It matches "task", so there is no conflict
  // there, but the target's "other" is unrelated text and is copied before being replaced. The old
  // name disappears once the move is done.
  const auto answer =
      write("Tasks/active/new.md", "task v2", "Tasks/active/old.md", content_hash("task"));
  ASSERT_TRUE(answer.has_value()) << answer.error();
  ASSERT_TRUE(is_copy_of((*answer)["displacedPath"], "Tasks/active/new"));
  EXPECT_EQ(at((*answer)["displacedPath"]), "other");
  EXPECT_EQ(at("Tasks/active/new.md"), "task v2");
  EXPECT_FALSE(fs::exists(root / "Tasks/active/old.md"));

  // The same text at the new place: no copy.
  put("Tasks/active/old.md", "same");
  put("Tasks/active/dup.md", "same");
  const auto same = write("Tasks/active/dup.md", "same", "Tasks/active/old.md");
  ASSERT_TRUE(same.has_value());
  EXPECT_EQ((*same)["displacedPath"], nullptr);
  EXPECT_FALSE(fs::exists(root / "Tasks/active/old.md"));
}

TEST_F(GuardedWriteTest, BlindCreateOntoAnExistingDifferentFileKeepsIt) {
  put("Tasks/active/x.md", "---\nschema_version: 2\n---\n");
  // With no previous path the caller believes the name is free, so whatever is found there is
  // treated as another file and kept.
  const auto answer = write("Tasks/active/x.md", "fresh");
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(is_copy_of((*answer)["displacedPath"], "Tasks/active/x"));
  EXPECT_EQ(at((*answer)["displacedPath"]), "---\nschema_version: 2\n---\n");
  EXPECT_EQ(at("Tasks/active/x.md"), "fresh");
  // Identical bytes need no copy; the matrix list keeps its plain write.
  EXPECT_EQ((*write("Tasks/active/x.md", "fresh"))["displacedPath"], nullptr);
  put(".quillmark/matrices.json", "[1]");
  EXPECT_EQ((*write(".quillmark/matrices.json", "[2]"))["displacedPath"], nullptr);
  EXPECT_EQ(at(".quillmark/matrices.json"), "[2]");
  EXPECT_EQ(entries(".quillmark"), std::vector<std::string>{"matrices.json"});
}

TEST_F(GuardedWriteTest, SamePathIsDecidedByFileIdentityWhenBothExist) {
  // Two names of one file (as on a disk that ignores letter case): the write must survive.
  put("Tasks/active/Case.md", "v1");
  fs::create_hard_link(root / "Tasks/active/Case.md", root / "Tasks/active/case.md");
  // Treating this as a move would displace the task's own text as if it were a stranger's, and
  // removing the old name could take the new text with it. Both names lead to one file, so it
  // counts as a write in place.
  const auto one = write("Tasks/active/case.md", "v2", "Tasks/active/Case.md", content_hash("v1"));
  ASSERT_TRUE(one.has_value()) << one.error();
  EXPECT_EQ((*one)["displacedPath"], nullptr);
  EXPECT_EQ(at("Tasks/active/case.md"), "v2");

  // On a case-sensitive disk Tasks/Active and Tasks/active are two folders: a real move.
  fs::remove_all(root / "Tasks");
  put("Tasks/Active/x.md", "mine");
  put("Tasks/active/x.md", "another task");
  // The paths differ only in letter case, as above, but here two separate files exist. Comparing
  // names without case would lose "another task".
  const auto two = write("Tasks/active/x.md", "mine v2", "Tasks/Active/x.md", content_hash("mine"));
  ASSERT_TRUE(two.has_value()) << two.error();
  ASSERT_TRUE(is_copy_of((*two)["displacedPath"], "Tasks/active/x"));
  EXPECT_EQ(at((*two)["displacedPath"]), "another task");
  EXPECT_EQ(at("Tasks/active/x.md"), "mine v2");
  EXPECT_FALSE(fs::exists(root / "Tasks/Active/x.md"));

  // Only the letter case differs and the new name is free: the file is renamed.
  put("Tasks/active/Title.md", "t");
  ASSERT_TRUE(write("Tasks/active/title.md", "t2", "Tasks/active/Title.md").has_value());
  EXPECT_EQ(at("Tasks/active/title.md"), "t2");
  EXPECT_FALSE(fs::exists(root / "Tasks/active/Title.md"));
}

TEST_F(GuardedWriteTest, KindOfPathIsCheckedFirst) {
  // One byte more than a file name may hold: the old file of a move can be no such file.
  const std::string too_long = "Tasks/active/" + std::string(253, 'a') + ".md";
  // Each pair holds the target, the previous path and the expected error. The matrix list is
  // refused as soon as a previous path comes with it, and con.md is refused although Linux allows
  // it, because CON is a reserved device name on Windows. A bad previous path is named in the
  // error instead of the target.
  const std::pair<std::pair<std::string, json>, std::string> cases[] = {
      {{"Notes/x.md", nullptr}, "Not a task file: Notes/x.md"},
      {{".quillmark/matrices.json", "Tasks/active/a.md"},
       "Not a task file: .quillmark/matrices.json"},
      {{"Tasks/active/a.md", "Notes/x.md"}, "Not a task file: Notes/x.md"},
      {{"Tasks/../../x.md", nullptr}, "Unsafe path component in: Tasks/../../x.md"},
      {{"Tasks/active/con.md", nullptr}, "Unsafe path component in: Tasks/active/con.md"},
      {{"Tasks/active/a.md", too_long}, "Unsafe path component in: " + too_long},
      {{too_long, nullptr}, "Unsafe path component in: " + too_long},
  };
  for (const auto& [args, error] : cases) {
    const auto answer = write(args.first, "x", args.second);
    ASSERT_FALSE(answer.has_value()) << args.first;
    EXPECT_EQ(answer.error(), error);
  }
  // The length counts 7 bytes before the NUL, the NUL itself and 3 after it; without it the string
  // would stop at "Tasks/a".
  const std::string nul = std::string("Tasks/a\0.md", 11);
  EXPECT_EQ(write(nul, "x").error(), "Unsafe path component in: Tasks/a\\u0000.md");
  const std::string nul_root = root.string() + std::string("\0", 1);
  EXPECT_EQ(call("vault_write_text_file",
                 {{"rootPath", nul_root}, {"relativePath", "Tasks/a.md"}, {"content", "x"}})
                .error(),
            "The app does not have your permission to use the task folder at " + root.string() +
                "\\u0000, because the path is not written plainly. Nothing in it was changed. Choose "
                "the folder again to let the app open it.");
  // An empty folder shows that the refusals came before any file was created.
  EXPECT_EQ(entries("Tasks/active"), std::vector<std::string>{});
}

TEST_F(GuardedWriteTest, AFifoAtTheNameFailsInsteadOfHanging) {
  // Opening a FIFO for reading normally waits until a writer appears, so the kind of file must be
  // checked without blocking. The two calls cover both reads: the hash check reports "before
  // write", the look at an existing target "before move".
  ASSERT_EQ(::mkfifo((root / "Tasks/active/p.md").c_str(), 0600), 0);
  const auto checked = write("Tasks/active/p.md", "x", "Tasks/active/p.md", content_hash("x"));
  EXPECT_EQ(checked.error(),
            "read " + (root / "Tasks/active/p.md").string() + " before write: not a regular file");
  EXPECT_EQ(write("Tasks/active/p.md", "x").error(),
            "read " + (root / "Tasks/active/p.md").string() + " before move: not a regular file");
}

TEST_F(GuardedWriteTest, PlantedLinksAtTemporaryNamesDoNotRedirectTheWrite) {
  const fs::path victim = home() / "victim";
  test::write_file(victim, "untouched");
  // Asking for the counter uses up a number, so the next write should take the one after it. Three
  // names in a row are planted, each with this process's id, which works because the write runs in
  // the same process.
  const std::uint64_t next = next_temp_counter() + 1;
  for (std::uint64_t n = next; n < next + 3; ++n) {
    fs::create_symlink(victim, root / ("Tasks/active/a.md." + std::to_string(::getpid()) + "-" +
                                       std::to_string(n) + ".tmp"));
  }
  ASSERT_TRUE(write("Tasks/active/a.md", "safe").has_value());
  EXPECT_EQ(test::read_file(victim), "untouched");
  EXPECT_EQ(at("Tasks/active/a.md"), "safe");
}

TEST_F(GuardedWriteTest, ConflictCopiesAreCreatedExclusively) {
  const fs::path file = root / "Tasks/active/a.md";
  EXPECT_EQ(conflict_copy_name(file, 7, 0), root / "Tasks/active/a.conflict-7.md");
  // The attempt number starts at 0 and adds nothing to the name; from 1 on, the suffix is the
  // attempt plus one. A file without an extension still gets .md.
  EXPECT_EQ(conflict_copy_name(file, 7, 1), root / "Tasks/active/a.conflict-7-2.md");
  EXPECT_EQ(conflict_copy_name(root / "Tasks/noext", 7, 2), root / "Tasks/noext.conflict-7-3.md");
  put("Tasks/active/a.md", "text");
  const fs::path victim = home() / "victim";
  test::write_file(victim, "untouched");
  // The first candidate name is taken by a link. Opening it for writing would overwrite the
  // victim, so creation must fail on any existing entry and move on to attempt 1, which gives the
  // name ending in -2.
  fs::create_symlink(victim, conflict_copy_name(file, 9, 0));
  auto copied =
      copy_to_new_file(file, [&](std::size_t n) { return conflict_copy_name(file, 9, n); });
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(*copied, conflict_copy_name(file, 9, 1));
  EXPECT_EQ(test::read_file(*copied), "text");
  EXPECT_EQ(test::read_file(victim), "untouched");
}

TEST_F(GuardedWriteTest, TemporaryFileTakesTheTargetsModeAndIsNeverLeftBehind) {
  put("Tasks/active/a.md", "v1");
  // The new text arrives as a temporary file renamed over the target, which would bring its own
  // mode along unless the old one were applied to it first.
  fs::permissions(root / "Tasks/active/a.md", fs::perms(0640));
  ASSERT_TRUE(write("Tasks/active/a.md", "v2", "Tasks/active/a.md").has_value());
  EXPECT_EQ(fs::status(root / "Tasks/active/a.md").permissions(), fs::perms(0640));
  EXPECT_EQ(entries("Tasks/active"), std::vector<std::string>{"a.md"});
}

TEST_F(GuardedWriteTest, FailedRenameLeavesTheTargetAndRemovesTheTemporaryFile) {
  // A folder with content at the target's name cannot be replaced by a file.
  put("Tasks/active/d.md/inside", "keep");
  // No hash is passed and the previous path equals the target, so the write gets as far as the
  // rename, which cannot put a file in place of a folder. By then the temporary file exists, and
  // the listing below shows that it was removed.
  const auto answer = write("Tasks/active/d.md", "x", "Tasks/active/d.md");
  ASSERT_FALSE(answer.has_value());
  EXPECT_TRUE(answer.error().starts_with("replace " + (root / "Tasks/active/d.md").string() + ": "))
      << answer.error();
  EXPECT_EQ(at("Tasks/active/d.md/inside"), "keep");
  EXPECT_EQ(entries("Tasks/active"), std::vector<std::string>{"d.md"});
}

}  // namespace
}  // namespace qm
