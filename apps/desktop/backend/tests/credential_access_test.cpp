/*
 * Checks two wrappers that limit the unlock prompts of a credential store, and the AI key commands
 * that work on such a store. NeverUnlock turns each read into one that may not prompt; UnlockOnce
 * allows a single prompt and keeps to its answer. The store lives in memory and counts its
 * prompts; lock() locks it and sets whether the next prompt will unlock it. Entries are written
 * before the lock, as a write to a locked store would prompt.
 */
#include "platform/credential_access.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ai/ai_commands.h"
#include "platform/fake/memory_credential_store.h"
#include "support/app_fixture.h"

namespace qm {
namespace {

using nlohmann::json;
using platform::MemoryCredentialStore;
using platform::Unlock;

constexpr std::string_view kService = "ZizeduvodOZ";
const std::string kGeminiKey = "AIza" + std::string(35, 'g');

TEST(CredentialAccess, NeverUnlockReportsALockedEntryWithoutAPrompt) {
  MemoryCredentialStore store;
  ASSERT_TRUE(store.write(kService, "a", "secret"));
  // A prompt would succeed here, so the count of 0 below shows that none was made, not that one
  // was refused.
  store.lock(true);
  platform::NeverUnlock reads(store);
  // The caller allows an unlock, but the store sees Unlock::Never, as last_unlock() confirms
  // below.
  auto locked = reads.read(kService, "a", Unlock::Allowed);
  ASSERT_FALSE(locked);
  EXPECT_TRUE(locked.error().locked);
  EXPECT_EQ(locked.error().text.find("secret"), std::string::npos);
  // An absent entry is a success without a value, even while the store is locked; only an existing
  // one gives the locked error.
  EXPECT_EQ(reads.read(kService, "missing", Unlock::Allowed).value(), std::nullopt);
  EXPECT_EQ(store.prompts(), 0);
  EXPECT_EQ(store.last_unlock(), Unlock::Never);
}

TEST(CredentialAccess, UnlockOnceAsksOnceWhateverTheAnswer) {
  for (const bool unlocks : {false, true}) {
    MemoryCredentialStore store;
    ASSERT_TRUE(store.write(kService, "a", "one"));
    ASSERT_TRUE(store.write(kService, "b", "two"));
    store.lock(unlocks);
    platform::UnlockOnce action(store);
    // An absent entry needs no unlock.
    EXPECT_EQ(action.read(kService, "missing", Unlock::Allowed).value(), std::nullopt);
    EXPECT_EQ(store.prompts(), 0);
    // This read causes the one prompt. The next three calls follow its answer: after a refusal
    // they fail without asking again, after an unlock they all succeed.
    const auto first = action.read(kService, "a", Unlock::Allowed);
    const auto second = action.read(kService, "b", Unlock::Allowed);
    const auto written = action.write(kService, "c", "three");
    const auto removed = action.remove(kService, "b");
    EXPECT_EQ(store.prompts(), 1) << unlocks;
    EXPECT_EQ(first.has_value(), unlocks);
    EXPECT_EQ(second.has_value(), unlocks);
    EXPECT_EQ(written.has_value(), unlocks);
    EXPECT_EQ(removed.has_value(), unlocks);
    if (!unlocks) {
      EXPECT_TRUE(second.error().locked);
      EXPECT_TRUE(written.error().locked);
      // The refused remove and write left the store as it was.
      EXPECT_EQ(store.entry(kService, "b"), "two");
      EXPECT_FALSE(store.entry(kService, "c"));
    }
  }
}

// Puts the memory store into the app's services before any command runs. The test keeps a share of
// it, so it can lock it and count prompts while the commands use the same object.
struct KeyCommands : ::testing::Test {
  KeyCommands() {
    add_ai_commands(table);
    store = std::make_shared<MemoryCredentialStore>();
    fixture.app.services.credentials = store;
  }
  Result<json> call(const std::string& name, json args = json::object()) {
    return fixture.call(table, name, args);
  }
  CommandTable table;
  test::AppFixture fixture;
  std::shared_ptr<MemoryCredentialStore> store;
};

// The page reads the state at start: a locked keyring is told, never unlocked. Saving is the
// person's own action: it may ask once, and a dismissed prompt fails with a clear text.
TEST_F(KeyCommands, ALockedKeyringIsToldAtStartAndUnlockedOnlyBySaving) {
  ASSERT_TRUE(store->write(kService, "api_key_gemini", kGeminiKey));
  store->lock(false);
  auto state = call("ai_provider_key_state");
  ASSERT_TRUE(state) << state.error();
  EXPECT_EQ((*state)["locked"], true);
  // That a key exists is known without unlocking; its value is not, so the mask stays empty.
  EXPECT_EQ((*state)["providers"][0]["hasKey"], true);
  EXPECT_EQ((*state)["providers"][0]["locked"], true);
  EXPECT_EQ((*state)["providers"][0]["masked"], "");
  EXPECT_EQ(store->prompts(), 0);

  const json save = {{"provider", "openai"}, {"key", "sk-" + std::string(45, 'o')}};
  auto refused = call("ai_save_provider_key", save);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "save OpenAI provider key: the test keyring is locked");
  EXPECT_EQ(store->prompts(), 1);

  store->lock(true);
  auto saved = call("ai_save_provider_key", save);
  ASSERT_TRUE(saved) << saved.error();
  // The count runs on across lock(): one prompt for the refused save and one for this save.
  EXPECT_EQ(store->prompts(), 2);
  EXPECT_EQ((*saved)["locked"], false);
  // The mask keeps the first and last four characters. The store stays unlocked after the save, so
  // the older Gemini key can be masked now as well.
  EXPECT_EQ((*saved)["providers"][0]["masked"], "AIza...gggg");
  EXPECT_EQ((*saved)["providers"][1]["masked"], "sk-o...oooo");
}

}  // namespace
}  // namespace qm
