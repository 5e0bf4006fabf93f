/*
 * Finds out which file an update would replace and whether the user may replace it.
 * running_program gathers the facts from the process and its environment, and install_target_of
 * judges them without reading the environment itself. The resulting kind then selects the feed
 * keys through platform_keys.
 */
#include "updater/install_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/program_file.h"

namespace qm::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFolderKeys[] = {"linux-x86_64"};
constexpr std::string_view kImageKeys[] = {"linux-x86_64-appimage", "linux-x86_64"};

std::optional<fs::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return fs::path(value).lexically_normal();
}

// Compares path text only and resolves no links. Against /mnt/app, /mnt/app/bin/qm becomes bin/qm
// and passes, while /usr/qm becomes ../../usr/qm and fails.
bool inside(const fs::path& path, const fs::path& folder) {
  const auto relative = path.lexically_normal().lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// The file and its folder must belong to `user`; the file a plain regular file.
Status owned_by(const fs::path& file, uid_t user) {
  struct stat info {};
  // lstat looks at the link itself, so a symbolic link fails the regular file test.
  if (::lstat(file.c_str(), &info) != 0) {
    return fail("read " + file.string() + ": " + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return fail(file.string() + " is not a regular file");
  if (info.st_uid != user) return fail(file.string() + " belongs to another user");
  const auto folder = file.parent_path();
  if (::lstat(folder.c_str(), &info) != 0) {
    return fail("read " + folder.string() + ": " + std::strerror(errno));
  }
  // Replacing a file by rename changes its folder, so the folder needs the owner's write
  // permission too.
  if (!S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & S_IWUSR) == 0) {
    return fail(folder.string() + " is not a folder its user may change");
  }
  return ok();
}

}  // namespace

std::span<const std::string_view> platform_keys(InstallKind kind) {
  if (kind == InstallKind::Image) return kImageKeys;
  return kFolderKeys;
}

RunningProgram running_program() {
  RunningProgram program;
  // On failure the path stays empty, which install_target_of refuses.
  if (auto file = program_file()) program.executable = *file;
  // Set by the AppImage runtime for the program it mounted.
  program.image = absolute_env("APPIMAGE");
  program.image_root = absolute_env("APPDIR");
  program.user = ::geteuid();
  return program;
}

Result<InstallTarget> install_target_of(const RunningProgram& program) {
  if (program.user == 0) return fail("the program runs as root");
  if (program.image) {
    // Child processes inherit APPIMAGE, so the variable alone may describe another program; the
    // executable must also lie under the mount. A mismatch fails rather than falling back to a
    // folder install.
    if (!program.image_root || !inside(program.executable, *program.image_root)) {
      return fail("the program does not run from its image");
    }
    if (auto owned = owned_by(*program.image, program.user); !owned) return fail(owned.error());
    return InstallTarget{*program.image, InstallKind::Image};
  }
  if (program.executable.empty() || !program.executable.is_absolute()) {
    return fail("the program file is unknown");
  }
  if (auto owned = owned_by(program.executable, program.user); !owned) return fail(owned.error());
  return InstallTarget{program.executable, InstallKind::Folder};
}

}  // namespace qm::updater
