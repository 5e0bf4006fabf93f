/*
 * Checks how a program path becomes the Exec value of a desktop entry, and how such an entry is
 * read back. Both functions answer with no value when the input cannot be used.
 */
#include <gtest/gtest.h>

#include "app/desktop_entry.h"

namespace qm {
namespace {

// Two layers of escaping add up. Quoting puts a backslash before a quote, backtick, dollar or
// backslash, then the entry format doubles every backslash, so one backslash ends up as four. A
// percent sign is doubled because it starts a field code in Exec.
TEST(DesktopEntry, ExecQuotesAndEscapes) {
  struct Case {
    const char* path;
    const char* exec;
  } cases[] = {
      {"/usr/bin/quillmark-ai", R"("/usr/bin/quillmark-ai")"},
      {"/opt/My Apps/quillmark ai", R"("/opt/My Apps/quillmark ai")"},
      {"/opt/100%/q", R"("/opt/100%%/q")"},
      {"/opt/say \"hi\"/q", R"("/opt/say \\"hi\\"/q")"},
      {"/opt/$HOME/q", R"("/opt/\\$HOME/q")"},
      {"/opt/back\\slash/q", R"("/opt/back\\\\slash/q")"},
      {"/opt/tick`/q", R"("/opt/tick\\`/q")"},
      {"/opt/\u00e9t\u00e9/q", "\"/opt/\u00e9t\u00e9/q\""},
  };
  for (const auto& c : cases) {
    auto exec = desktop_exec_for(c.path);
    ASSERT_TRUE(exec) << c.path;
    EXPECT_EQ(*exec, c.exec) << c.path;
  }
}

TEST(DesktopEntry, RefusesPathsAnEntryCannotHold) {
  // Control characters and bytes that are not UTF-8 are refused, not escaped.
  for (const char* path :
       {"/opt/line\nbreak/q", "/opt/tab\there/q", "/opt/cr\r/q", "/opt/\x7f/q", "/opt/\xff/q"}) {
    EXPECT_FALSE(desktop_exec_for(path)) << path;
  }
}

TEST(DesktopEntry, ParsesTheMainGroupOnly) {
  // The second group's Exec and Hidden must not replace the first group's. Spaces around key and
  // value are dropped.
  auto entry = parse_desktop_entry(
      "# comment\n[Desktop Entry]\nName=Q\n Exec = \"/a b\"  \nHidden=false\n"
      "[Desktop Action x]\nExec=/other\nHidden=true\n");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->exec, "\"/a b\"");
  EXPECT_FALSE(entry->hidden);
  EXPECT_FALSE(entry->autostart_disabled);

  entry = parse_desktop_entry("[Desktop Entry]\r\nExec=/x\r\nX-GNOME-Autostart-enabled=false\r\n");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->exec, "/x");
  EXPECT_TRUE(entry->autostart_disabled);

  EXPECT_FALSE(parse_desktop_entry("Exec=/x\n"));
  EXPECT_FALSE(parse_desktop_entry("[Desktop Entry]\nExec=\xff\n"));
}

}  // namespace
}  // namespace qm
