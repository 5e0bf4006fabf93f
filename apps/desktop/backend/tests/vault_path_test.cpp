/*
 * Pins down how vault paths given as text are joined to the root, classified, compared and turned
 * back into relative form. Joining is the strict step: it refuses unsafe components as well as
 * links that lead outside the root. The other path helpers judge names alone, so their answers do
 * not show that a path stays inside the vault. The link and folder tests build real directories in
 * a temporary folder, because those answers depend on what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "vault/vault_path.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct JoinCase {
  std::string relative;
  std::string expected;  // the joined tail, or the error text
  bool ok;
};

TEST(VaultJoin, RefusesUnsafeTextsAndAcceptsPlainOnes) {
  test::TempDir dir;
  const fs::path root = dir.path();
  // The explicit length of 12 counts the NUL. Without it the constructor would stop there and the
  // case would test plain Tasks/a.
  const std::string nul_inside = std::string("Tasks/a\0b.md", 12);
  const std::string longest = "Tasks/" + std::string(252, 'a') + ".md";  // a 255-byte name
  // A 256-byte name, one over the limit. The limit holds for a single name and not for the whole
  // text: the accepted path above is 261 bytes long.
  const std::string too_long = "Tasks/" + std::string(253, 'a') + ".md";
  // Backslashes separate like slashes, and "." and empty components drop out. Windows device names
  // are refused in any case, with an extension or with a space before it, but only as whole names:
  // console and COM0 pass. A leading backslash is reported as an unsafe component, a leading slash
  // as a path that is not relative.
  const JoinCase cases[] = {
      {longest, longest, true},
      {too_long, "Unsafe path component in: " + too_long, false},
      {"Tasks/active/x.md", "Tasks/active/x.md", true},
      {"./Tasks//active\\x.md", "Tasks/active/x.md", true},
      {"C:\\x", "Unsafe path component in: C:\\x", false},
      {"/etc/passwd", "Path must be relative: /etc/passwd", false},
      {"\\Tasks\\x.md", "Unsafe path component in: \\Tasks\\x.md", false},
      {"Tasks/../../x.md", "Unsafe path component in: Tasks/../../x.md", false},
      {"Tasks/aux.md", "Unsafe path component in: Tasks/aux.md", false},
      {"Tasks/Com1 .md", "Unsafe path component in: Tasks/Com1 .md", false},
      {"Tasks/nul", "Unsafe path component in: Tasks/nul", false},
      {"Tasks/a:b.md", "Unsafe path component in: Tasks/a:b.md", false},
      {"Tasks/x.", "Unsafe path component in: Tasks/x.", false},
      {"Tasks/x ", "Unsafe path component in: Tasks/x ", false},
      {"Tasks/COM0.md", "Tasks/COM0.md", true},
      {"Tasks/console.md", "Tasks/console.md", true},
      // The NUL is quoted, so the text is not cut short where it becomes a C string.
      {nul_inside, "Unsafe path component in: Tasks/a\\u0000b.md", false},
  };
  for (const auto& c : cases) {
    const auto joined = vault_join(root, c.relative);
    if (c.ok) {
      ASSERT_TRUE(joined.has_value()) << c.relative << ": " << joined.error();
      EXPECT_EQ(*joined, root / c.expected) << c.relative;
    } else {
      ASSERT_FALSE(joined.has_value()) << c.relative;
      EXPECT_EQ(joined.error(), c.expected);
    }
  }
}

TEST(VaultJoin, LinksLeavingTheRootAreRefusedEvenBeforeTheTargetExists) {
  test::TempDir dir;
  const fs::path root = dir.path() / "vault";
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(root / "Tasks" / "inner");
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, root / "Tasks" / "away");
  fs::create_directory_symlink(root / "Tasks" / "inner", root / "Tasks" / "near");
  // The target does not exist, so the join has to judge where the link points and cannot treat a
  // missing target as harmless.
  fs::create_directory_symlink(dir.path() / "nowhere", root / "Tasks" / "dangling");

  // Neither new nor x.md exists in the outside folder; the link above them is enough for a
  // refusal. The error names the path as written under the root, not the place the link leads to.
  const auto away = vault_join(root, "Tasks/away/new/x.md");
  ASSERT_FALSE(away.has_value());
  EXPECT_EQ(away.error(),
            "Path leaves the vault through a link: " + (root / "Tasks/away/new/x.md").string());
  EXPECT_FALSE(vault_join(root, "Tasks/dangling/x.md").has_value());
  EXPECT_TRUE(vault_join(root, "Tasks/near/x.md").has_value());

  // A root that is itself reached through a link is compared in its resolved form.
  fs::create_directory_symlink(root, dir.path() / "alias");
  EXPECT_TRUE(vault_join(dir.path() / "alias", "Tasks/near/x.md").has_value());
  EXPECT_FALSE(vault_join(dir.path() / "alias", "Tasks/away/x.md").has_value());

  // A deleted root cannot be resolved; the join still succeeds.
  EXPECT_TRUE(vault_join(dir.path() / "gone", "Tasks/x.md").has_value());
}

TEST(TaskFilePath, AcceptsMarkdownBelowTasksOrArchiveOnly) {
  // Folder and extension match in any case and with either separator. Only the text is judged, so
  // Tasks/../a.md counts as a task file; refusing ".." components is left to vault_join.
  const std::pair<const char*, bool> cases[] = {
      {"tasks/x.MD", true},
      {"Archive/2024/y.md", true},
      {"TASKS\\active\\z.Md", true},
      {"Tasks/.md", false},
      {"Notes/x.md", false},
      {"x.md", false},
      {"Tasks/x.txt", false},
      {"./Tasks/a.md", true},
      {"Tasks/../a.md", true},
      // Hidden names are never listed, so no write may create one; hidden folders are.
      {"Tasks/active/.x.md", false},
      {"Tasks/.sync/x.md", true},
      {"Archive/.md.md", false},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(is_task_file_path(path), expected) << path;
}

TEST(VaultPathKey, FoldsSeparatorsDotPrefixesAndCase) {
  EXPECT_EQ(vault_path_key("./Tasks\\Active/X.md"), vault_path_key("tasks/active/x.md"));
  // Repeated ./ prefixes all go. Case folding also covers letters beyond ASCII, as the next line
  // shows, so a plain ASCII lowercase would not do.
  EXPECT_EQ(vault_path_key("././Tasks/A.md"), "tasks/a.md");
  EXPECT_EQ(vault_path_key("Tasks/ÄRGER.md"), "tasks/ärger.md");
  EXPECT_TRUE(same_vault_path(".quillmark\\Matrices.json", ".quillmark/matrices.json"));
  EXPECT_FALSE(same_vault_path("Tasks/a.md", "Tasks/b.md"));
}

TEST(VaultRelativePath, KeepsPlainUtf8ComponentsBelowTheFolder) {
  EXPECT_EQ(vault_relative_path("/v", "/v/Tasks/active/a.md"), "Tasks/active/a.md");
  EXPECT_EQ(vault_relative_path("/v/", "/v/Tasks/a.md"), "Tasks/a.md");
  // A file outside the folder is no error: it keeps its full path minus the leading slash, so the
  // result cannot be used to tell whether the file lies in the vault.
  EXPECT_EQ(vault_relative_path("/v", "/w/Tasks/a.md"), "w/Tasks/a.md");
}

TEST(VaultRelativePath, NamesThatAreNotUtf8KeepTheirPlace) {
  // Two names with bytes that are not UTF-8. The byte form keeps them as they are, while the text
  // form puts one U+FFFD in place of each and so no longer names the file on disk.
  const fs::path file = "/v/Tasks/\xff dir/caf\xe9.md";
  EXPECT_EQ(vault_relative_bytes("/v", file), "Tasks/\xff dir/caf\xe9.md");
  EXPECT_EQ(vault_relative_path("/v", file), "Tasks/\uFFFD dir/caf\uFFFD.md");
  // Dot components are left out, not resolved: ".." does not cancel the Tasks before it.
  EXPECT_EQ(vault_relative_bytes("/v", "/v/./Tasks/../a.md"), "Tasks/a.md");
}

TEST(RequireVaultFolder, AnswersTheFolderGoneTextForMissingFoldersAndFiles) {
  test::TempDir dir;
  EXPECT_TRUE(require_vault_folder(dir.path()).has_value());
  test::write_file(dir.path() / "file", "x");
  // The path exists but is not a folder, and it gets the text for a folder that is gone.
  const auto file = require_vault_folder(dir.path() / "file");
  ASSERT_FALSE(file.has_value());
  EXPECT_EQ(file.error(), "The task folder is no longer at " + (dir.path() / "file").string() +
                              ". It may have been moved, renamed, or deleted. Choose it again "
                              "in Settings.");
}

}  // namespace
}  // namespace qm
