/*
 * Takes a device through enrolment, a refused status check, an offline sign-out and the delayed
 * revoke, with the credentials held in the Linux secret store and the account service faked. A
 * second test plants the older three-entry layout and checks that loading turns it into one
 * record. Both tests work on the same keyring entries, so each starts by clearing them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/pro/account_status.h"
#include "ai/pro/credential_entries.h"
#include "ai/pro/sign_out.h"
#include "platform/linux/secret_credential_store.h"
#include "support/fake_account_service.h"

namespace qm::pro {
namespace {

// The whole account road against gnome-keyring on a private session bus; run by
// integration/pro_keyring.sh, skipped elsewhere so no real keyring is touched.
class ProKeyring : public ::testing::Test {
 protected:
  // The skip comes before the deletions, so without the variable no entry is removed. Skipping in
  // SetUp keeps the test body from running as well. Pending revokes have an entry of their own and
  // are cleared by a separate call.
  void SetUp() override {
    if (std::getenv("QM_KEYRING_TEST") == nullptr) GTEST_SKIP() << "needs a private keyring";
    ASSERT_TRUE(delete_credential_entries(store));
    ASSERT_TRUE(credential_entry_delete(store, kPendingRevokesEntry));
  }
  // The read itself must succeed, as its result is dereferenced unchecked; an empty optional then
  // means there is no such entry.
  std::optional<std::string> entry(std::string_view account) {
    return *credential_entry_get(store, account);
  }
  platform::SecretCredentialStore store;
};

TEST_F(ProKeyring, EnrolStatusOfflineSignOutAndTheStartUpRetry) {
  test::FakeAccountService fake;
  auto summary = enroll_device(store, test::FakeAccountService::kAccessToken, "me@example.com",
                               *load_pro_config("PRO_NOT_CONFIGURED"), *hosted_client());
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(summary->devices.size(), 1u);
  const auto id = parse_credential_record(*entry(kCredentialEntry))->credentialId;
  EXPECT_TRUE(fake.requests_to("account-status").at(0).signature_ok);

  // A 403 is reported in the status, but the stored credential stays.
  fake.status_status = 403;
  EXPECT_EQ(read_account_status(store)->error, "UNAUTHENTICATED");
  EXPECT_TRUE(entry(kCredentialEntry));

  // Signing out works without a connection: the credential goes at once and its id is queued for a
  // later revoke.
  fake.set_offline(true);
  ASSERT_TRUE(sign_out_device(store));
  EXPECT_FALSE(entry(kCredentialEntry));
  EXPECT_EQ(parse_pending_revokes(*entry(kPendingRevokesEntry))->at(0).credentialId, id);

  fake.set_offline(false);
  // Called directly in place of a start. The revoke has finished when it returns, and the emptied
  // queue entry is removed.
  pending_revoke_task(store);
  EXPECT_TRUE(fake.revoked(id));
  EXPECT_EQ(fake.requests_to("desktop-revoke").size(), 1u);
  EXPECT_FALSE(entry(kPendingRevokesEntry));
}

TEST_F(ProKeyring, OlderLayoutMigrates) {
  const auto pem = *encode_device_key(new_device_key());
  ASSERT_TRUE(credential_entry_set(store, kOldCredentialIdEntry, "old-id"));
  ASSERT_TRUE(credential_entry_set(store, kOldDeviceKeyEntry, pem));
  ASSERT_TRUE(credential_entry_set(store, kOldEmailEntry, "me@example.com"));
  auto loaded = load_credential(store);
  ASSERT_TRUE(loaded && *loaded) << (loaded ? "" : loaded.error());
  EXPECT_EQ((*loaded)->email, "me@example.com");
  // Key, id and email move into one encoded record; the third field has no counterpart in the old
  // entries and stays unset.
  EXPECT_EQ(entry(kCredentialEntry),
            encode_credential_record({pem, "old-id", std::nullopt, "me@example.com"}));
  for (auto account : {kOldDeviceKeyEntry, kOldCredentialIdEntry, kOldEmailEntry})
    EXPECT_FALSE(entry(account)) << account;
  // Leaves no credential behind in the keyring.
  ASSERT_TRUE(delete_credential_entries(store));
}

}  // namespace
}  // namespace qm::pro
