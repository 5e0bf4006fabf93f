/*
 * Plays both ends of a key agreement in one process: each side generates and prepares its keys,
 * takes the other's public key, and gets a cipher that seals and opens secrets. The tests cover
 * matching ciphers first, then peer values and sealed data that must not work.
 */
#include "platform/linux/secret_transfer_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::platform {
namespace {

TEST(SecretTransferKeys, BothSidesAgreeAndSecretsRoundTrip) {
  auto ours = TransferKeys::generate();
  auto theirs = TransferKeys::generate();
  ASSERT_TRUE(ours && theirs);
  ASSERT_TRUE(ours->prepare() && theirs->prepare());
  EXPECT_LE(ours->public_key().size(), 128u);
  EXPECT_NE(ours->public_key(), theirs->public_key());
  auto mine = ours->agree(theirs->public_key());
  auto peer = theirs->agree(ours->public_key());
  ASSERT_TRUE(mine && peer);
  for (const std::string secret :
       {"", "x", "exactly sixteen!", "AIza key \u00e9 with more than a block"}) {
    auto sealed = mine->seal(secret);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->iv.size(), 16u);
    // The division counts whole blocks and one more is added: 0 bytes seal to 16, 1 byte to 16,
    // and the 16-byte text to 32.
    EXPECT_EQ(sealed->value.size(), (secret.size() / 16 + 1) * 16);  // PKCS#7 always pads
    EXPECT_EQ(peer->open(*sealed).value(), secret);
  }
}

TEST(SecretTransferKeys, UnusablePeerValuesAndDamagedSecretsAreRefused) {
  auto ours = TransferKeys::generate();
  ASSERT_TRUE(ours && ours->prepare());
  // In a Diffie-Hellman exchange a public value of 0 or 1 makes the shared secret predictable,
  // whatever our private key is. The third value is one byte over the 128-byte limit checked
  // above.
  const std::vector<unsigned char> zero{0};
  const std::vector<unsigned char> one{1};
  std::vector<unsigned char> too_big(129, 0xff);
  for (const auto& peer : {zero, one, too_big}) EXPECT_FALSE(ours->agree(peer));

  auto theirs = TransferKeys::generate();
  ASSERT_TRUE(theirs && theirs->prepare());
  auto cipher = ours->agree(theirs->public_key());
  auto other = theirs->agree(ours->public_key());
  ASSERT_TRUE(cipher && other);
  const std::string secret = "sk-secret-value-1234";
  auto sealed = cipher->seal(secret);
  ASSERT_TRUE(sealed);
  // The damage is done to copies, so the intact sealed value is still there for the wrong-key
  // case.
  auto short_iv = *sealed;
  short_iv.iv.pop_back();
  auto cut = *sealed;
  cut.value.pop_back();
  auto stranger = TransferKeys::generate();
  ASSERT_TRUE(stranger && stranger->prepare());
  auto wrong = stranger->agree(theirs->public_key());
  ASSERT_TRUE(wrong);
  for (const auto& opened : {other->open(short_iv), other->open(cut), wrong->open(*sealed)}) {
    // A wrong key may still unpad by chance; it never gives the secret back.
    if (opened) {
      EXPECT_NE(*opened, secret);
    } else {
      EXPECT_EQ(opened.error().find(secret), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace qm::platform
