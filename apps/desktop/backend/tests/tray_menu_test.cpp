#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/tray_menu.h"
#include "platform/fake/fake_tray.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

using nlohmann::json;
using platform::TrayItem;

TEST(TrayLabel, CleansOrFallsBack) {
  const std::string sixty(60, 'x');
  // U+1F600 is four bytes in UTF-8 and one scalar value.
  const std::string emoji_at_48 = std::string(47, 'a') + "\U0001F600" + "bc";
  struct Case {
    std::string label;
    std::string expected;
  } cases[] = {
      {"  Schnell  ", "Schnell"},
      {" \t\u3000 ", "Quick Add"},
      {"", "Quick Add"},
      {"Quick\tAdd", "Quick Add"},
      {"Quick\nAdd", "Quick Add"},
      {"Quick\u0085Add", "Quick Add"},  // C1 control inside
      {"Quick\u007fAdd", "Quick Add"},
      {sixty, std::string(48, 'x')},
      {emoji_at_48, std::string(47, 'a') + "\U0001F600"},
      {"\u00a0Neu\u00a0", "Neu"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clean_tray_label(c.label, "Quick Add"), c.expected) << c.label;
  }
}

TEST(TrayLabel, CommandSetsAllFourInOrder) {
  test::AppFixture fixture;
  auto tray = std::make_shared<platform::FakeTray>();
  fixture.app.services.tray = tray;
  const auto table = build_command_table();
  auto answer = fixture.call(
      table, "app_set_tray_labels",
      {{"labels",
        {{"quickAdd", " Neu "}, {"showApp", ""}, {"hide", "Ver\tbergen"}, {"quit", "Ende"}}}});
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, json(nullptr));
  EXPECT_EQ(tray->labels[TrayItem::QuickAdd], "Neu");
  EXPECT_EQ(tray->labels[TrayItem::ShowApp], "Show App");
  EXPECT_EQ(tray->labels[TrayItem::Hide], "Hide");
  EXPECT_EQ(tray->labels[TrayItem::Quit], "Ende");
}

TEST(TrayLabel, MenuFailureStopsAndRejects) {
  test::AppFixture fixture;
  auto tray = std::make_shared<platform::FakeTray>();
  tray->fail_on = TrayItem::Hide;
  fixture.app.services.tray = tray;
  const auto table = build_command_table();
  auto answer = fixture.call(table, "app_set_tray_labels", {{"labels", {"a", "b", "c", "d"}}});
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "menu item is gone");
  EXPECT_EQ(tray->labels[TrayItem::ShowApp], "b");
  EXPECT_EQ(tray->labels.count(TrayItem::Quit), 0u);
}

TEST(TrayLabel, WithoutTrayAnswersNullAndBadShapesFail) {
  test::AppFixture fixture;
  const auto table = build_command_table();
  auto answer = fixture.call(table, "app_set_tray_labels", {{"labels", {"a", "b", "c", "d"}}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, json(nullptr));
  auto short_list = fixture.call(table, "app_set_tray_labels", {{"labels", {"a", "b"}}});
  ASSERT_FALSE(short_list);
  EXPECT_NE(short_list.error().find("invalid args `labels`"), std::string::npos);
}

}  // namespace
}  // namespace qm
