#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ai/ai_commands.h"
#include "platform/fake/memory_credential_store.h"
#include "support/app_fixture.h"
#include "support/cloud_provider_fake.h"

namespace qm {
namespace {

using nlohmann::json;

const std::string kGeminiKey = "AIza" + std::string(35, 'g');
const std::string kOpenAiKey = "sk-" + std::string(45, 'o');
const std::string kAnswer =
    R"({"items":[{"sourceId":1,"sourceText":"buy milk","title":"Buy milk","quadrant":2,"confidence":0.8,"reason":"An errand."}]})";

struct ClassifyCommand : ::testing::Test {
  ClassifyCommand() {
    add_ai_commands(table);
    store = std::make_shared<platform::MemoryCredentialStore>();
    fixture.app.services.credentials = store;
    fake.keys = {{"gemini", kGeminiKey}, {"openai", kOpenAiKey}};
    fake.answer_text = kAnswer;
  }
  Result<json> classify(json args) { return fixture.call(table, "ai_classify_tasks", args); }
  static json args(std::string provider, std::string text, json segmentation = "atomize") {
    return json{{"provider", provider}, {"text", text},           {"localModel", ""},
                {"localBaseUrl", ""},   {"localRuntimeMode", ""}, {"segmentation", segmentation},
                {"locale", "x\u0001"},  {"timeZone", ""}};
  }

  CommandTable table;
  test::AppFixture fixture;
  std::shared_ptr<platform::MemoryCredentialStore> store;
  test::CloudProviderFake fake;
};

TEST_F(ClassifyCommand, WithoutASavedKeyNothingIsSent) {
  auto answer = classify(args("gemini", "buy milk"));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "Save a Gemini API key before using cloud classification.");
  EXPECT_EQ(fake.hits(), 0);
}

TEST_F(ClassifyCommand, ChecksComeBeforeAnyRequest) {
  ASSERT_TRUE(store->write("ZizeduvodOZ", "api_key_gemini", "AIza-too-short"));
  std::string sixty_lines;
  for (int i = 0; i < 60; ++i) sixty_lines += "task\n";
  const std::pair<json, std::string> cases[] = {
      {args("none", ""), "Choose a supported AI provider."},
      {args("mystery", sixty_lines), "Choose a supported AI provider."},
      {args("gemini", " \n "), "Enter at least one task to classify."},
      {args("gemini", sixty_lines), "Classify at most 50 task lines at once."},
      {args("gemini", "buy milk"), "Gemini keys should be at least 30 characters."},
      {args("pro", "buy milk", "Atomize"), "Pro sorts a whole capture, not a numbered task list."},
  };
  for (const auto& [call, text] : cases) {
    auto answer = classify(call);
    ASSERT_FALSE(answer) << call.dump();
    EXPECT_EQ(answer.error(), text);
  }
  store->set_failure(platform::MemoryCredentialStore::Op::Read, "bus closed");
  auto unread = classify(args("gemini", "buy milk"));
  ASSERT_FALSE(unread);
  EXPECT_EQ(unread.error(), "read Gemini provider key: bus closed");
  EXPECT_EQ(fake.hits(), 0);
}

TEST_F(ClassifyCommand, CloudAnswerCarriesTheTableModel) {
  ASSERT_TRUE(store->write("ZizeduvodOZ", "api_key_openai", kOpenAiKey));
  auto answer = classify(args("  OpenAI ", "buy milk"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(
      *answer,
      json::parse(
          R"({"provider":"openai","label":"OpenAI","model":"gpt-5.4-mini","items":[)"
          R"({"title":"Buy milk","quadrant":2,"confidence":0.8,"reason":"An errand.","sourceId":1,"sourceText":"buy milk"}]})"));
  ASSERT_EQ(fake.requests().size(), 1u);
  EXPECT_NE(fake.requests()[0].body.find(R"("max_output_tokens":4000)"), std::string::npos);

  // Any other segmentation asks for the candidates prompts and 1200 tokens.
  for (const json& segmentation : {json(" atomize"), json("Atomize"), json(""), json(nullptr)}) {
    ASSERT_TRUE(classify(args("openai", "buy milk", segmentation)));
    EXPECT_NE(fake.requests().back().body.find(R"("max_output_tokens":1200)"), std::string::npos)
        << segmentation.dump();
  }
}

TEST_F(ClassifyCommand, AnswersWithoutItemsFailWithTheParserText) {
  ASSERT_TRUE(store->write("ZizeduvodOZ", "api_key_gemini", kGeminiKey));
  fake.answer_text = R"({"items":[]})";
  auto answer = classify(args("gemini", "buy milk"));
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find("AI"), std::string::npos) << answer.error();
}

TEST_F(ClassifyCommand, KeysNeverReachAnAnswerOrAnError) {
  auto saved = fixture.call(table, "ai_save_provider_key",
                            {{"provider", "gemini"}, {"key", "  " + kGeminiKey + " "}});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->dump().find(kGeminiKey), std::string::npos);
  EXPECT_NE(saved->dump().find("AIza...gggg"), std::string::npos);

  // A key of the wrong type is refused without its value.
  auto wrong = fixture.call(table, "ai_save_provider_key",
                            {{"provider", "gemini"}, {"key", json::array({kGeminiKey})}});
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().find(kGeminiKey), std::string::npos);
  EXPECT_TRUE(wrong.error().starts_with("invalid args `key` for command `ai_save_provider_key`"));

  fake.keys["gemini"] = "AIza-another-key-entirely-000000";
  auto refused = classify(args("gemini", "buy milk"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().find(kGeminiKey), std::string::npos);

  auto state = fixture.call(table, "ai_provider_key_state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->dump().find(kGeminiKey), std::string::npos);
  auto deleted = fixture.call(table, "ai_delete_provider_key", {{"provider", "gemini"}});
  ASSERT_TRUE(deleted);
  EXPECT_EQ((*deleted)["providers"][0]["hasKey"], false);
}

}  // namespace
}  // namespace qm
