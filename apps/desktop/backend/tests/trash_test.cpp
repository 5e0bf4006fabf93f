#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/vault_fixture.h"
#include "vault/trash_names.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class TrashTest : public test::VaultTest {
 protected:
  void SetUp() override { fs::create_directories(root / "Tasks/active"); }
  fs::path trash() const { return root / ".quillmark/trash"; }
  Result<json> remove(const std::string& relative) {
    return call("vault_delete_task_file",
                {{"rootPath", root.string()}, {"relativePath", relative}});
  }
  std::vector<std::string> trash_names() const {
    std::vector<std::string> names;
    if (!fs::exists(trash())) return names;
    for (const auto& entry : fs::directory_iterator(trash())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(TrashNames, StemAndSuffixes) {
  EXPECT_EQ(trash_stem("Tasks/active/2025-03-01-call-bank--a1b2c3d4.md"),
            "2025-03-01-call-bank--a1b2c3d4");
  EXPECT_EQ(trash_stem("Tasks/x.MD"), "x");
  EXPECT_EQ(trash_stem("Tasks/a.b.md"), "a.b");
  EXPECT_EQ(trash_stem("Tasks/\xff.md"), "task");
  EXPECT_EQ(trash_file_name("x", 1741503900, 1), "x--deleted-1741503900.md");
  EXPECT_EQ(trash_file_name("x", 1741503900, 2), "x--deleted-1741503900-2.md");
  EXPECT_EQ(trash_file_name("x", -3, 12), "x--deleted-0-12.md");
}

TEST_F(TrashTest, MovesTheFileInOneStepKeepingItsBytes) {
  const auto file = root / "Tasks/active/2025-03-01-call-bank--a1b2c3d4.md";
  test::write_file(file, "---\ntitle: Call bank\n---\n# Call bank\n");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const auto seconds = trash_seconds_now();
  ASSERT_TRUE(remove("Tasks/active/2025-03-01-call-bank--a1b2c3d4.md"));
  EXPECT_FALSE(fs::exists(file));
  const auto names = trash_names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with("2025-03-01-call-bank--a1b2c3d4--deleted-")) << names[0];
  const auto stamp = std::stoll(names[0].substr(names[0].rfind('-') + 1));
  EXPECT_GE(stamp, seconds);
  EXPECT_LE(stamp, seconds + 2);
  EXPECT_EQ(test::read_file(trash() / names[0]), "---\ntitle: Call bank\n---\n# Call bank\n");
  struct stat after {};
  ASSERT_EQ(::stat((trash() / names[0]).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // renamed, not copied
}

TEST_F(TrashTest, TakenNamesGetSuffixes) {
  // Plant the unsuffixed and "-2" names for every second the deletes may fall in.
  const auto now = trash_seconds_now();
  for (auto s = now - 1; s <= now + 5; ++s) {
    test::write_file(trash() / trash_file_name("a", s, 1), "old");
    test::write_file(trash() / trash_file_name("a", s, 2), "old");
  }
  test::write_file(root / "Tasks/active/a.md", "one");
  test::write_file(root / "Archive/a.md", "two");
  ASSERT_TRUE(remove("Tasks/active/a.md"));
  ASSERT_TRUE(remove("Archive/a.md"));
  std::vector<std::string> fresh;
  for (const auto& name : trash_names()) {
    if (test::read_file(trash() / name) != "old") fresh.push_back(name);
  }
  ASSERT_EQ(fresh.size(), 2u);
  for (const auto& name : fresh)
    EXPECT_TRUE(name.ends_with("-3.md") || name.ends_with("-4.md")) << name;
}

TEST_F(TrashTest, MissingFileCountsAsDeletedAndMakesNoTrash) {
  EXPECT_TRUE(remove("Tasks/active/gone.md"));
  EXPECT_FALSE(fs::exists(root / ".quillmark"));
}

TEST_F(TrashTest, OnlyRegularTaskFilesAreTrashed) {
  for (const char* path : {"notes/x.md", "Tasks/x.txt", "x.md"}) {
    const auto answer = remove(path);
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), std::string("Not a task file: ") + path);
  }
  test::write_file(root / "Tasks/active/x.MD", "upper");
  ASSERT_TRUE(remove("Tasks/active/x.MD"));
  ASSERT_EQ(trash_names().size(), 1u);
  EXPECT_TRUE(trash_names()[0].starts_with("x--deleted-"));
  EXPECT_TRUE(trash_names()[0].ends_with(".md"));

  // A link, a FIFO and a folder with a task file's name are refused and left alone.
  test::write_file(root / "Tasks/target.md", "kept");
  fs::create_symlink(root / "Tasks/target.md", root / "Tasks/active/link.md");
  ASSERT_EQ(::mkfifo((root / "Tasks/active/pipe.md").c_str(), 0600), 0);
  fs::create_directories(root / "Tasks/active/folder.md");
  for (const char* path :
       {"Tasks/active/link.md", "Tasks/active/pipe.md", "Tasks/active/folder.md"}) {
    const auto answer = remove(path);
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error(), std::string("Not a task file: ") + path);
    EXPECT_TRUE(fs::exists(fs::symlink_status(root / path)));
  }
  EXPECT_EQ(test::read_file(root / "Tasks/target.md"), "kept");
  EXPECT_EQ(trash_names().size(), 1u);
}

TEST_F(TrashTest, ListingKeepsReadableMarkdownFilesOnly) {
  EXPECT_EQ(call("vault_list_trash", {{"rootPath", root.string()}}).value(), json::array());
  test::write_file(trash() / "a.md", std::string(1'048'577, 'a'));
  test::write_file(trash() / "b.MD", "upper");
  fs::create_directories(trash() / "c.md");
  test::write_file(trash() / "d.md", "bad \xff utf-8");
  ASSERT_EQ(::mkfifo((trash() / "e.md").c_str(), 0600), 0);
  test::write_file(root / "Tasks/target.md", "outside the trash");
  fs::create_symlink(root / "Tasks/target.md", trash() / "f.md");
  test::write_file(trash() / "g.md", std::string(1'048'576, 'g'));
  test::write_file(trash() / ".h.md", "hidden names are ordinary");
  const auto listed = call("vault_list_trash", {{"rootPath", root.string()}});
  ASSERT_TRUE(listed) << listed.error();
  std::map<std::string, std::size_t> sizes;
  for (const auto& entry : *listed) {
    sizes[entry["name"]] = entry["content"].get<std::string>().size();
  }
  const std::map<std::string, std::size_t> expected = {{"g.md", 1'048'576u}, {".h.md", 25u}};
  EXPECT_EQ(sizes, expected);
}

TEST_F(TrashTest, ListingAGoneRootFails) {
  fs::remove_all(root);
  const auto gone = call("vault_list_trash", {{"rootPath", root.string()}});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), "The task folder is no longer at " + root.string() +
                              ". It may have been moved, renamed, or deleted. Choose it again in "
                              "Settings.");
}

TEST_F(TrashTest, RemovingTrashFiles) {
  auto remove_named = [&](const std::string& name) {
    return call("vault_remove_trash_file", {{"rootPath", root.string()}, {"name", name}});
  };
  for (const char* name :
       {"../x.md", "sub/x.md", "sub\\x.md", ".x.md", "x.txt", "", "md", "x.MD"}) {
    const auto answer = remove_named(name);
    ASSERT_FALSE(answer) << name;
    EXPECT_EQ(answer.error(), std::string(name) + " is not a file in the trash.");
  }
  EXPECT_TRUE(remove_named("absent.md"));
  fs::create_directories(trash() / "x.md");
  ASSERT_EQ(::mkfifo((trash() / "p.md").c_str(), 0600), 0);
  fs::create_symlink(root / "Tasks", trash() / "l.md");
  for (const char* name : {"x.md", "p.md", "l.md"}) {
    const auto answer = remove_named(name);
    ASSERT_FALSE(answer) << name;
    EXPECT_EQ(answer.error(), std::string(name) + " is not a file in the trash.");
  }
  test::write_file(trash() / "y.md", "bye");
  EXPECT_TRUE(remove_named("y.md"));
  EXPECT_FALSE(fs::exists(trash() / "y.md"));
}

TEST_F(TrashTest, FileActionsGoThroughTheOpener) {
  const json args = {{"rootPath", root.string()}};
  ASSERT_TRUE(call("vault_open_trash_folder", args));
  EXPECT_TRUE(fs::is_directory(trash()));
  ASSERT_TRUE(call("vault_open_folder", args));
  test::write_file(root / "Tasks/active/a b.md", "x");
  test::write_file(root / "Tasks/active/x.MD", "x");
  ASSERT_TRUE(call("vault_reveal_task_file",
                   {{"rootPath", root.string()}, {"relativePath", "Tasks/active/a b.md"}}));
  ASSERT_TRUE(
      call("vault_open_markdown_file",
           {{"rootPath", root.string()}, {"relativePath", ".quillmark/../Tasks/active/a b.md"}})
          .error()
          .starts_with("Unsafe path component in: "));
  ASSERT_TRUE(call("vault_open_markdown_file",
                   {{"rootPath", root.string()}, {"relativePath", "Tasks/active/a b.md"}}));
  const auto calls = fixture.opener->calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, "folder");
  EXPECT_EQ(calls[0].target, trash().string());
  EXPECT_EQ(calls[1].target, root.string());
  EXPECT_EQ(calls[2].kind, "reveal");
  EXPECT_EQ(calls[2].target, (root / "Tasks/active/a b.md").string());
  EXPECT_EQ(calls[3].kind, "text");

  for (const char* command : {"vault_reveal_task_file", "vault_open_markdown_file"}) {
    const auto upper =
        call(command, {{"rootPath", root.string()}, {"relativePath", "Tasks/active/x.MD"}});
    EXPECT_EQ(upper.error(), "Only Markdown task files can be opened.");
    const auto missing =
        call(command, {{"rootPath", root.string()}, {"relativePath", "Tasks/active/no.md"}});
    EXPECT_EQ(missing.error(),
              "Task file does not exist: " + (root / "Tasks/active/no.md").string());
  }
  fixture.opener->set_failure("no file manager");
  EXPECT_EQ(call("vault_reveal_task_file",
                 {{"rootPath", root.string()}, {"relativePath", "Tasks/active/a b.md"}})
                .error(),
            "reveal " + (root / "Tasks/active/a b.md").string() + ": no file manager");
  fs::remove_all(root);
  for (const char* command : {"vault_open_folder", "vault_open_trash_folder"}) {
    EXPECT_EQ(call(command, args).error(), "Vault folder does not exist: " + root.string());
  }
}

}  // namespace
}  // namespace qm
