/*
 * Checks the credential store against a real keyring, so each test skips itself unless the
 * environment flag is "1". Both tests write under the same service name but different account
 * names, which keeps them apart in the keyring they share. Results are read back with
 * Unlock::Never throughout.
 */
#include "platform/linux/secret_credential_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qm::platform {
namespace {

// Runs only inside the keyring integration test (a private bus with gnome-keyring).
bool keyring_available() {
  const char* flag = std::getenv("QM_KEYRING_TEST");
  return flag != nullptr && std::string(flag) == "1";
}

TEST(SecretCredentialStore, RoundTripReplaceAndRemove) {
  if (!keyring_available()) GTEST_SKIP() << "needs the keyring integration test";
  SecretCredentialStore store;
  const std::string service = "QmStoreTest";
  // Clears what an interrupted earlier run may have left, and requires that removing an absent
  // entry succeeds.
  ASSERT_TRUE(store.remove(service, "one"));
  auto missing = store.read(service, "one", Unlock::Never);
  ASSERT_TRUE(missing) << missing.error().text;
  // The outer result says the read worked; the inner optional says nothing is stored. Absence is
  // therefore not an error.
  EXPECT_FALSE(*missing);

  ASSERT_TRUE(store.write(service, "one", "first \u00e9 secret"));
  ASSERT_TRUE(store.write(service, "two", "other"));
  EXPECT_EQ(store.read(service, "one", Unlock::Never).value(), "first \u00e9 secret");
  ASSERT_TRUE(store.write(service, "one", "second"));
  EXPECT_EQ(store.read(service, "one", Unlock::Never).value(), "second");
  EXPECT_EQ(store.read(service, "two", Unlock::Never).value(), "other");
  EXPECT_EQ(store.read("OtherService", "one", Unlock::Never).value(), std::nullopt);

  ASSERT_TRUE(store.remove(service, "one"));
  EXPECT_EQ(store.read(service, "one", Unlock::Never).value(), std::nullopt);
  EXPECT_TRUE(store.remove(service, "one"));  // already gone: no failure
  EXPECT_EQ(store.read(service, "two", Unlock::Never).value(), "other");
  ASSERT_TRUE(store.remove(service, "two"));
}

TEST(SecretCredentialStore, ASecretWithANulIsRefusedNotCut) {
  if (!keyring_available()) GTEST_SKIP() << "needs the keyring integration test";
  SecretCredentialStore store;
  // The explicit length 7 keeps the NUL and the tail; without it the string would end at "abc".
  const std::string secret("abc\0def", 7);
  auto written = store.write("QmStoreTest", "nul", secret);
  ASSERT_FALSE(written);
  // The refusal must not quote even the part before the NUL.
  EXPECT_EQ(written.error().text.find("abc"), std::string::npos);
  EXPECT_EQ(store.read("QmStoreTest", "nul", Unlock::Never).value(), std::nullopt);
}

}  // namespace
}  // namespace qm::platform
