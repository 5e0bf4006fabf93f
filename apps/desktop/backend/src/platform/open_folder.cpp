/*
 * Asks the opener to show a folder and puts the path before its cause.
 */
#include "platform/open_folder.h"

namespace qm {

Status open_folder_in_file_manager(platform::Opener& opener, const std::filesystem::path& folder) {
  if (auto opened = opener.open_folder(folder); !opened) {
    return fail("open " + folder.string() + ": " + opened.error());
  }
  return ok();
}

}  // namespace qm
