/*
 * Compares the messages shown when the desktop cannot open a folder, text file or web address with
 * their full wording. Three builders cover no program set up, a program that needs a missing
 * terminal, and a program that failed to start. The target picks the nouns in each text, so a
 * change to a shared phrase shows up in several rows.
 */
#include "platform/open_failure.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

TEST(OpenFailure, EachTargetNamesItsProgramAndWhatToDo) {
  // The program name goes in parentheses and the detail after a colon; when both are empty, the
  // parentheses and colon disappear too. A detail that already ends in a full stop gets no second
  // one, as the row with "directory)." shows.
  const std::pair<std::string, std::string> cases[] = {
      {no_program_text(OpenTarget::Folder),
       "no file manager is set up to open folders. Install a file manager, or choose a default "
       "one for folders in your desktop's settings, then try again."},
      {no_program_text(OpenTarget::TextFile),
       "no text editor is set up to open text files. Install a text editor, or choose a default "
       "one for text files in your desktop's settings, then try again."},
      {no_program_text(OpenTarget::WebAddress),
       "no web browser is set up to open web addresses. Install a web browser, or choose a "
       "default one for web addresses in your desktop's settings, then try again."},
      {needs_terminal_text(OpenTarget::TextFile),
       "the default text editor runs in a terminal, and no terminal program was found. Choose "
       "another default text editor for text files in your desktop's settings, or install a "
       "terminal, then try again."},
      {needs_terminal_text(OpenTarget::Folder),
       "the default file manager runs in a terminal, and no terminal program was found. Choose "
       "another default file manager for folders in your desktop's settings, or install a "
       "terminal, then try again."},
      {program_failed_text(OpenTarget::Folder, "Files",
                           "Failed to execute child process “nautilus” (No such file or "
                           "directory)."),
       "the default file manager (Files) could not be started: Failed to execute child process "
       "“nautilus” (No such file or directory). Choose another default file manager for folders "
       "in your desktop's settings, then try again."},
      {program_failed_text(OpenTarget::TextFile, "", ""),
       "the default text editor could not be started. Choose another default text editor for "
       "text files in your desktop's settings, then try again."},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace qm::platform
