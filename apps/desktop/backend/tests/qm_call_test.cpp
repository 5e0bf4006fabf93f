#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

TEST(QmCall, AnswersEachLineInCallOrder) {
  test::TempDir home;
  const auto lines = test::run_qm_call({R"({"cmd":"App_Quit","args":{}})",
                                        R"({"cmd":"app_log_renderer_error","args":{"report":"x"}})",
                                        "not json", R"({"cmd":"app_log_renderer_error"})"},
                                       home.path());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], R"({"error":"Command App_Quit not found"})");
  EXPECT_EQ(lines[1], R"({"ok":null})");
  EXPECT_TRUE(lines[2].starts_with(R"({"error":"invalid call)"));
  EXPECT_EQ(lines[3],
            R"({"error":"invalid args `report` for command `app_log_renderer_error`: command )"
            R"(app_log_renderer_error missing required key report"})");
  const auto log = test::read_file(home.path() / ".local/share/raz.adedidirazo.ziro/logs/app.log");
  EXPECT_NE(log.find(" RENDERER x\n"), std::string::npos);
}

}  // namespace
}  // namespace qm
