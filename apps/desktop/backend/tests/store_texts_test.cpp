#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"
#include "vault/store_texts.h"

namespace qm {
namespace {

using nlohmann::json;

// The page recognises store errors only by their exact wording; the same file is read by
// the page's tests, which parse each text back to its code.
TEST(StoreTexts, EqualTheSharedFixture) {
  const std::pair<const char*, std::string> produced[] = {
      {"folderGone", folder_gone_text("/home/ada/Documents/Quillmark AI")},
      {"rootNotChosen", root_not_granted_text("/home/ada/Tasks")},
      {"rootNotChosen", root_not_plain_text("/home/ada/../ada/Tasks")},
      {"notTaskFile", not_task_file_text("Notes/x.md")},
      {"notTaskFile", not_task_file_text(".quillmark/matrices.json")},
      {"notUtf8",
       file_error_line("Tasks/active/2025-01-05-call-bank--k3j9x0aa.md", not_utf8_message())},
      {"notUtf8", file_error_line(".quillmark/matrices.json", not_utf8_message())},
      {"tooLarge", file_error_line("Archive/2024/big.md", too_large_message())},
  };
  json texts = json::array();
  for (const auto& [code, text] : produced) texts.push_back({{"code", code}, {"text", text}});
  const auto fixture = json::parse(test::read_file(
      QM_TEST_SOURCE_DIR "/../../../../packages/markdown-store/fixtures/backend-error-texts.json"));
  EXPECT_EQ(fixture, json({{"texts", texts}}));
}

}  // namespace
}  // namespace qm
