/*
 * Feeds lines of JSON calls to the qm_call program through run_qm_call, with a temporary home
 * folder, and checks that each input line gets one answer line at the same position. The second
 * test puts a good call after each bad one, so input that upsets the reading of the next line
 * shows at once. Both tests then look on disk for what the calls left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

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
  // A call without `args` still reaches its command, which then reports the missing key.
  EXPECT_EQ(lines[3],
            R"({"error":"invalid args `report` for command `app_log_renderer_error`: command )"
            R"(app_log_renderer_error missing required key report"})");
  const auto log = test::read_file(home.path() / ".local/share/raz.adedidirazo.ziro/logs/app.log");
  EXPECT_NE(log.find(" RENDERER x\n"), std::string::npos);
}

// Bad input of every kind gets its own clear text, and the program answers the next call.
TEST(QmCall, RefusesBadInputClearlyAndKeepsAnswering) {
  using nlohmann::json;
  test::TempDir home;
  const auto vault = home.path() / "vault";
  std::filesystem::create_directories(vault);
  // Grants the vault folder before the program starts; the calls below pass it as rootPath.
  test::write_file(home.path() / ".local/share/raz.adedidirazo.ziro/vault-roots.json",
                   json{{"version", 1}, {"roots", {vault.string()}}}.dump());
  const std::string root = vault.string();
  auto call = [](const std::string& cmd, const json& args) {
    return json{{"cmd", cmd}, {"args", args}}.dump();
  };
  auto write = [&](const std::string& relative, const std::string& content) {
    return call("vault_write_text_file",
                {{"rootPath", root}, {"relativePath", relative}, {"content", content}});
  };
  // The brackets are balanced and sit under an extra key `x`, so the depth is what gets this line
  // refused, not broken JSON.
  std::string deep = R"({"cmd":"vault_ensure","args":{"rootPath":")" + root + R"(","x":)";
  deep += std::string(200000, '[') + std::string(200000, ']') + "}}";
  // One byte over 32 MB. JSON allows spaces after a value, so the call in front of them stays well
  // formed and only its size is wrong.
  const std::string too_large(32u * 1024 * 1024 + 1, ' ');
  const std::string not_run = ", so the app did not run it.";
  // The sizes are one byte over each limit. Strings with a NUL inside pass their length (18 and
  // 13), since a plain literal would end at the NUL. 2025 is not a leap year, so its February 29
  // is refused like 9999-99-99.
  const std::pair<std::string, std::string> cases[] = {
      {deep, "Command message nests deeper than 32 levels" + not_run},
      {"{\"cmd\":\"app_quit\"}" + too_large, "Command message is larger than 32 MB" + not_run},
      {write("Tasks/active/big.md", std::string(1024 * 1024 + 1, 'x')),
       "Tasks/active/big.md: Task file is larger than 1 MB, so the app leaves it unchanged."},
      {write(".quillmark/matrices.json", std::string(256 * 1024 + 1, ' ')),
       ".quillmark/matrices.json is larger than 256 KB, so the app leaves it unchanged."},
      {write(std::string("Tasks/active/a\0.md", 18), "x"),
       "Unsafe path component in: Tasks/active/a\\u0000.md"},
      {call(std::string("vault\0_ensure", 13), json::object()),
       "Command vault\\u0000_ensure not found"},
      {write("Tasks/active/.x.md", "x"), "Not a task file: Tasks/active/.x.md"},
      {call("vault_auto_backup", {{"rootPath", root}, {"today", "9999-99-99"}}),
       "9999-99-99 is not a date."},
      {call("vault_auto_backup", {{"rootPath", root}, {"today", "2025-02-29"}}),
       "2025-02-29 is not a date."},
  };
  const std::string probe = call("vault_ensure", {{"rootPath", root}});
  std::vector<std::string> input;
  for (const auto& c : cases) {
    input.push_back(c.first);
    input.push_back(probe);
  }
  // Exactly 1 MB, the largest task file that is still written; big.md above has one byte more.
  input.push_back(write("Tasks/active/full.md", std::string(1024 * 1024, 'x')));
  const auto lines = test::run_qm_call(input, home.path());
  ASSERT_EQ(lines.size(), input.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const json answer = json::parse(lines[2 * i], nullptr, false);
    EXPECT_EQ(answer.value("error", lines[2 * i].substr(0, 200)), cases[i].second);
    EXPECT_EQ(lines[2 * i + 1], R"({"ok":true})") << "after " << cases[i].second;
  }
  EXPECT_EQ(json::parse(lines.back())["ok"]["written"], true);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(vault)) {
    if (entry.is_regular_file()) written.push_back(entry.path().lexically_relative(vault));
  }
  // full.md alone proves that no refused write left a file or a temporary file in the vault.
  EXPECT_EQ(written, std::vector<std::string>{"Tasks/active/full.md"});
}

}  // namespace
}  // namespace qm
