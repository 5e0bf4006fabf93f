#include "ai/providers/provider_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "ai/providers/provider_key_rules.h"
#include "platform/fake/memory_credential_store.h"

namespace qm::ai {
namespace {

using platform::MemoryCredentialStore;
using Op = MemoryCredentialStore::Op;

const std::string kGeminiKey = "AIza" + std::string(30, 'g');
const std::string kOpenAiKey = "sk-" + std::string(40, 'o');

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ProviderKeyRules, CheckOrderIsEmptyThenLengthThenPrefix) {
  struct Case {
    std::string id;
    std::string key;
    std::string error;  // empty: passes
  };
  const Case cases[] = {
      {"gemini", kGeminiKey, ""},
      {"gemini", "  \t" + kGeminiKey + "\u00a0\n", ""},
      {"gemini", " \u2003 ", "Enter a Gemini API key before saving."},
      {"gemini", "AIza" + std::string(25, 'x'), "Gemini keys should be at least 30 characters."},
      // Short and wrongly prefixed: the length is told first.
      {"openai", "xx", "OpenAI keys should be at least 40 characters."},
      {"gemini", std::string(40, 'x'), "Gemini keys should start with AIza."},
      {"anthropic", "sk-" + std::string(90, 'a'), "Anthropic keys should start with sk-ant-."},
      {"openai", "sk-ant-" + std::string(90, 'a'), ""},
      {"groq", "gsk_" + std::string(36, 'q'), ""},
      {"groq", "GSK_" + std::string(36, 'q'), "Groq keys should start with gsk_."},
      {"local", kGeminiKey, "Local AI (LM Studio) does not use saved API keys."},
      {"pro", kGeminiKey, "Quillmark Pro does not use saved API keys."},
      {"none", kGeminiKey, "Choose a supported AI provider."},
      {"Gemini", kGeminiKey, "Choose a supported AI provider."},
      // Far longer than any real key: refused before the prefix is looked at.
      {"gemini", "AIza" + std::string(4092, 'k'), ""},
      {"gemini", "AIza" + std::string(4093, 'k'), "Gemini keys should be at most 4096 characters."},
      {"openai", "sk-" + std::string(1048576, 'a'),
       "OpenAI keys should be at most 4096 characters."},
      {"groq", std::string(5000, 'x'), "Groq keys should be at most 4096 characters."},
      // 4,096 characters pass however many bytes they take.
      {"anthropic", "sk-ant-" + std::string(4089, 'a'), ""},
      {"anthropic", "sk-ant-" + repeated("\u00e9", 4089), ""},
      {"anthropic", "sk-ant-" + repeated("\u00e9", 4090),
       "Anthropic keys should be at most 4096 characters."},
      // Characters outside the basic plane count once each, as the page counts them.
      {"gemini", "AIza" + std::string(24, 'x') + "\U0001F600",
       "Gemini keys should be at least 30 characters."},
      {"anthropic", "sk-ant-" + repeated("\U0001F600", 4089), ""},
      {"anthropic", "sk-ant-" + repeated("\U0001F600", 4090),
       "Anthropic keys should be at most 4096 characters."},
  };
  for (const auto& c : cases) {
    const auto checked = check_provider_key(c.id, c.key);
    if (c.error.empty()) {
      EXPECT_TRUE(checked) << c.id << ": " << checked.error();
    } else {
      ASSERT_FALSE(checked) << c.id << " " << c.key;
      EXPECT_EQ(checked.error(), c.error);
    }
  }
}

TEST(ProviderKeyRules, MaskShowsFourAndFourAroundDotsAboveEightCharacters) {
  EXPECT_EQ(mask_provider_key("12345678"), "saved");
  EXPECT_EQ(mask_provider_key("123456789"), "1234...6789");
  EXPECT_EQ(mask_provider_key("ab"), "saved");
  EXPECT_EQ(mask_provider_key("\u00e9\u00e9\u00e9\u00e9x\u00e8\u00e8\u00e8\u00e8"),
            "\u00e9\u00e9\u00e9\u00e9...\u00e8\u00e8\u00e8\u00e8");
  EXPECT_EQ(mask_provider_key(kGeminiKey), "AIza...gggg");
}

TEST(ProviderKeys, SaveTrimsStoresUnderTheProviderAccountAndAnswersMasked) {
  MemoryCredentialStore store;
  auto state = save_provider_key(store, "  GEMINI ", "  " + kGeminiKey + "  ");
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(store.entry("ZizeduvodOZ", "api_key_gemini"), kGeminiKey);
  const auto json = to_json(*state);
  EXPECT_EQ(
      json.dump(),
      R"({"supported":true,"message":"Provider keys are stored in the operating system credential store.","providers":[)"
      R"({"id":"gemini","label":"Gemini","hasKey":true,"masked":"AIza...gggg","locked":false},)"
      R"({"id":"openai","label":"OpenAI","hasKey":false,"masked":"","locked":false},)"
      R"({"id":"anthropic","label":"Anthropic","hasKey":false,"masked":"","locked":false},)"
      R"({"id":"groq","label":"Groq","hasKey":false,"masked":"","locked":false}],"locked":false})");
  EXPECT_EQ(json.dump().find(kGeminiKey), std::string::npos);
}

// A locked keyring at start: the state tells which keys are there without asking for the
// keyring's password; nothing is shown of them.
TEST(ProviderKeys, StateOfALockedKeyringNeverPromptsAndTellsLocked) {
  MemoryCredentialStore store;
  ASSERT_TRUE(save_provider_key(store, "gemini", kGeminiKey));
  store.lock(true);
  auto state = provider_key_state(store);
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ(store.prompts(), 0);
  EXPECT_TRUE(store.is_locked());
  EXPECT_TRUE(state->locked);
  const auto json = to_json(*state);
  EXPECT_EQ(json["providers"][0].dump(),
            R"({"id":"gemini","label":"Gemini","hasKey":true,"masked":"","locked":true})");
  EXPECT_EQ(json["providers"][1].dump(),
            R"({"id":"openai","label":"OpenAI","hasKey":false,"masked":"","locked":false})");
  EXPECT_EQ(json["locked"], true);
}

TEST(ProviderKeys, RefusedKeysAreNeverWritten) {
  MemoryCredentialStore store;
  auto local = save_provider_key(store, "local", kGeminiKey);
  ASSERT_FALSE(local);
  EXPECT_EQ(local.error(), "Local AI (LM Studio) does not use saved API keys.");
  auto none = save_provider_key(store, "none", kGeminiKey);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "Choose a supported AI provider.");
  auto short_key = save_provider_key(store, "gemini", "AIza123");
  ASSERT_FALSE(short_key);
  EXPECT_EQ(short_key.error(), "Gemini keys should be at least 30 characters.");
  EXPECT_FALSE(store.entry("ZizeduvodOZ", "api_key_gemini"));
  EXPECT_FALSE(store.entry("ZizeduvodOZ", "api_key_local"));
}

TEST(ProviderKeys, StoreFailuresCarryTheStoreTextAndNeverTheKey) {
  MemoryCredentialStore store;
  store.set_failure(Op::Write, "the keyring is locked");
  auto saved = save_provider_key(store, "openai", kOpenAiKey);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "save OpenAI provider key: the keyring is locked");
  store.set_failure(Op::Write, std::nullopt);

  ASSERT_TRUE(save_provider_key(store, "openai", kOpenAiKey));
  store.set_failure(Op::Remove, "no Secret Service");
  auto removed = delete_provider_key(store, "openai");
  ASSERT_FALSE(removed);
  EXPECT_EQ(removed.error(), "delete OpenAI provider key: no Secret Service");
  store.set_failure(Op::Remove, std::nullopt);

  // The second read (OpenAI) fails: no partial list.
  store.set_failure(Op::Read, "bus closed", 1);
  auto state = provider_key_state(store);
  ASSERT_FALSE(state);
  EXPECT_EQ(state.error(), "read OpenAI provider key status: bus closed");
  store.set_failure(Op::Read, "bus closed");
  auto read = read_provider_key(store, "openai", "OpenAI");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "read OpenAI provider key: bus closed");

  // The key was written although the state read after it failed.
  store.set_failure(Op::Read, "bus closed");
  auto written = save_provider_key(store, "groq", "gsk_" + std::string(36, 'q'));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "read Gemini provider key status: bus closed");
  EXPECT_TRUE(store.entry("ZizeduvodOZ", "api_key_groq"));
}

TEST(ProviderKeys, DeletingAMissingKeySucceedsAndReadingTellsNoKey) {
  MemoryCredentialStore store;
  auto state = delete_provider_key(store, "anthropic");
  ASSERT_TRUE(state) << state.error();
  ASSERT_EQ(state->providers.size(), 4u);
  for (const auto& entry : state->providers) {
    EXPECT_FALSE(entry.has_key);
    EXPECT_EQ(entry.masked, "");
  }
  ASSERT_TRUE(delete_provider_key(store, "pro"));
  auto missing = read_provider_key(store, "gemini", "Gemini");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Save a Gemini API key before using cloud classification.");

  ASSERT_TRUE(store.write("ZizeduvodOZ", "api_key_gemini", "  raw  "));
  EXPECT_EQ(read_provider_key(store, "gemini", "Gemini"), "  raw  ");  // unchanged on read
  auto listed = provider_key_state(store);
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->providers[0].has_key);
  EXPECT_EQ(listed->providers[0].masked, "saved");
}

}  // namespace
}  // namespace qm::ai
