#include <gtest/gtest.h>

#include "ai/parsing/provider_table.h"

namespace qm::ai {
namespace {

TEST(AiProviderTable, RowsInTableOrder) {
  struct Row {
    std::string_view id, label, model;
    std::size_t min_length;
    bool requires_key;
    std::string_view prefix;
  };
  const Row expected[] = {
      {"gemini", "Gemini", "gemini-3.5-flash", 30, true, "AIza"},
      {"openai", "OpenAI", "gpt-5.4-mini", 40, true, "sk-"},
      {"anthropic", "Anthropic", "claude-haiku-4-5-20251001", 80, true, "sk-ant-"},
      {"groq", "Groq", "llama-3.1-8b-instant", 40, true, "gsk_"},
      {"local", "Local AI (LM Studio)", "google/gemma-4-26b-a4b", 0, false, ""},
      {"pro", "Quillmark Pro", "quillmark", 0, false, ""},
  };
  const auto table = provider_table();
  ASSERT_EQ(table.size(), std::size(expected));
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(table[i].id, expected[i].id);
    EXPECT_EQ(table[i].label, expected[i].label);
    EXPECT_EQ(table[i].default_model, expected[i].model);
    EXPECT_EQ(table[i].min_length, expected[i].min_length);
    EXPECT_EQ(table[i].requires_key, expected[i].requires_key);
    if (expected[i].prefix.empty()) {
      EXPECT_TRUE(table[i].prefixes.empty());
    } else {
      ASSERT_EQ(table[i].prefixes.size(), 1u);
      EXPECT_EQ(table[i].prefixes[0], expected[i].prefix);
    }
  }
}

TEST(AiProviderTable, ParseProviderTrimsAndLowersAsciiOnly) {
  struct Case {
    std::string text;
    std::string_view id;  // empty: refused
  };
  const Case cases[] = {
      {"gemini", "gemini"},
      {"GEMINI", "gemini"},
      {" GEMINI ", "gemini"},
      {"GeMiNi", "gemini"},
      {"\t\xE3\x80\x80openai\xC2\xA0\n", "openai"},
      {"Local", "local"},
      {"PRO", "pro"},
      {"g\xC3\xA9mini", ""},
      {"none", ""},
      {"", ""},
      {"   ", ""},
      {"gemini pro", ""},
      {"GEM\xC4\xB0N\xC4\xB0", ""},  // capital I with dot is not an ASCII letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto id = parse_provider(c.text);
    if (c.id.empty()) {
      ASSERT_FALSE(id);
      EXPECT_EQ(id.error(), "Choose a supported AI provider.");
    } else {
      ASSERT_TRUE(id);
      EXPECT_EQ(*id, c.id);
    }
  }
}

TEST(AiProviderTable, ParseProviderAnswersTheTablesOwnCopy) {
  const auto id = parse_provider(std::string(" Groq "));
  ASSERT_TRUE(id);
  EXPECT_EQ(id->data(), provider_table()[3].id.data());
}

TEST(AiProviderTable, ByIdAndLabelMatchExactly) {
  const auto row = provider_by_id("anthropic");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->label, "Anthropic");
  for (std::string_view id : {"Gemini", " gemini", "none", ""}) {
    SCOPED_TRACE(id);
    const auto missing = provider_by_id(id);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "Choose a supported AI provider.");
    EXPECT_EQ(provider_label(id), "AI");
  }
  EXPECT_EQ(provider_label("local"), "Local AI (LM Studio)");
  EXPECT_EQ(provider_label("pro"), "Quillmark Pro");
}

}  // namespace
}  // namespace qm::ai
