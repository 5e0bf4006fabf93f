/*
 * Checks which running programs may replace their own file. `install_target_of` takes the program,
 * image, mount and user, and answers the path and kind to replace or the reason for refusing.
 * Owner and file type are read from disk, so the test builds a real folder, hands it to one user
 * with `give`, and changes the folder's owner only after the table has run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "updater/install_target.h"

namespace qm::updater {
namespace {

namespace fs = std::filesystem;

// A user other than root who owns the test's files (chown works when the tests run as root).
uid_t owner_for_test() {
  return ::getuid() == 0 ? 4242 : ::getuid();
}

// Changes a link itself, not the file it points to. A failed assertion here leaves only this
// helper, not the calling test.
void give(const fs::path& path, uid_t user) {
  if (::getuid() == 0) {
    ASSERT_EQ(::lchown(path.c_str(), user, user), 0) << path;
  }
}

TEST(InstallTarget, OnlyAUserOwnedProgramOrImageReplacesItself) {
  test::TempDir dir;
  const uid_t user = owner_for_test();
  const auto folder = dir.path() / "Quillmark AI";
  fs::create_directories(folder);
  const auto program = folder / "quillmark-ai";
  const auto image = folder / "Quillmark_AI.AppImage";
  test::write_file(program, "program");
  test::write_file(image, "image");
  fs::create_symlink(program, folder / "link");
  for (const auto& path : {folder, program, image, folder / "link"}) give(path, user);
  // Never created on disk: the image row passes although the program path inside the mount does
  // not exist.
  const auto mount = dir.path() / ".mount_Quill";

  struct Case {
    const char* name;
    RunningProgram running;
    std::string error;  // empty: updates itself
    fs::path target = {};
    InstallKind kind = InstallKind::Folder;
  };
  // The fields of `running` are program, image, mount and user. For an image, the target is the
  // image file, not the program inside its mount. An image needs both a mount and a program
  // beneath it, so a program in `folder` or an empty mount is refused.
  const Case cases[] = {
      {"program in its own folder", {program, {}, {}, user}, "", program},
      {"image",
       {mount / "usr/bin/quillmark-ai", image, mount, user},
       "",
       image,
       InstallKind::Image},
      {"run by root", {program, {}, {}, 0}, "the program runs as root"},
      {"another user's program",
       {program, {}, {}, user + 1},
       program.string() + " belongs to another user"},
      {"not a plain file",
       {folder / "link", {}, {}, user},
       (folder / "link").string() + " is not a regular file"},
      {"image not running from its mount",
       {program, image, mount, user},
       "the program does not run from its image"},
      {"image without mount",
       {mount / "usr/bin/quillmark-ai", image, {}, user},
       "the program does not run from its image"},
      {"unknown program", {{}, {}, {}, user}, "the program file is unknown"},
  };
  for (const auto& c : cases) {
    auto target = install_target_of(c.running);
    if (c.error.empty()) {
      ASSERT_TRUE(target) << c.name << ": " << target.error();
      EXPECT_EQ(target->path, c.target) << c.name;
      EXPECT_EQ(target->kind, c.kind) << c.name;
    } else {
      ASSERT_FALSE(target) << c.name;
      EXPECT_EQ(target.error(), c.error) << c.name;
    }
  }

  // A folder of someone else's (a system location) keeps its program, even a user-owned one.
  give(folder, user + 1);
  // The program file still belongs to `user`, so only the folder's owner can cause this refusal.
  auto in_system_folder = install_target_of({program, {}, {}, user});
  ASSERT_FALSE(in_system_folder);
  EXPECT_EQ(in_system_folder.error(), folder.string() + " is not a folder its user may change");
  give(folder, user);
}

TEST(InstallTarget, EachKindHasItsFeedTargets) {
  // The two iterators come from separate calls, so `platform_keys` must refer to the same storage
  // each time.
  EXPECT_EQ(std::vector<std::string_view>(platform_keys(InstallKind::Folder).begin(),
                                          platform_keys(InstallKind::Folder).end()),
            std::vector<std::string_view>{"linux-x86_64"});
  // The order matters, as the preferred key comes first. The expected vector is in parentheses
  // because the macro would otherwise split it at its comma.
  EXPECT_EQ(std::vector<std::string_view>(platform_keys(InstallKind::Image).begin(),
                                          platform_keys(InstallKind::Image).end()),
            (std::vector<std::string_view>{"linux-x86_64-appimage", "linux-x86_64"}));
}

}  // namespace
}  // namespace qm::updater
