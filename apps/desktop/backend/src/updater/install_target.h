#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "util/result.h"

namespace qm::updater {

// How this program was put on the computer, when it can replace itself: a program file
// in a folder of the user's own, or a single-file image (AppImage) the user owns.
enum class InstallKind { Folder, Image };

struct InstallTarget {
  std::filesystem::path path;  // the file an update replaces
  InstallKind kind = InstallKind::Folder;
};

// The feed's platform targets for this kind of install, preferred first.
std::span<const std::string_view> platform_keys(InstallKind kind);

// What the running process tells about where it came from.
struct RunningProgram {
  std::filesystem::path executable;                 // the program file it was started from
  std::optional<std::filesystem::path> image;       // the image file an AppImage runs from
  std::optional<std::filesystem::path> image_root;  // where that image is mounted
  uid_t user = 0;
};

RunningProgram running_program();

// The file an update replaces, when the user running the program owns it and its folder;
// otherwise why not. A root-owned install (a system package) is the package manager's
// to update, and a program run by root never replaces itself.
Result<InstallTarget> install_target_of(const RunningProgram& program);

}  // namespace qm::updater
