/*
 * Exercises the minisign checks that guard updates: parsing a public key and a signature, testing
 * them against bytes or an open file, and reading the version out of the signed comment. The
 * signatures come from signers created inside each test, so a valid one can be made first and then
 * altered in one chosen part. A key and a signature must both parse before either kind of check
 * can run. The malformed-input tables compare error texts word for word, so rewording a message
 * means changing it here too. The strict base64 decoder that these formats rest on has its own
 * table at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/minisign_signer.h"
#include "support/temp_dir.h"
#include "updater/minisign.h"
#include "updater/signed_file.h"
#include "util/base64.h"

namespace qm::updater {
namespace {

using test::encode_base64;
using test::MinisignSigner;

constexpr std::string_view kFile = "the release file\n";
const std::string kComment = "timestamp:1700000000\tfile:app\tversion:1.2.3";

// Stops at the first step that fails and passes its error on, so a bad key hides a bad signature.
// This lets the table below expect exactly one text per case.
Status verify(const std::string& pubkey, const std::string& signature, std::string_view file) {
  auto key = parse_public_key(pubkey);
  if (!key) return fail(key.error());
  auto parsed = parse_signature(signature);
  if (!parsed) return fail(parsed.error());
  return verify_bytes(*key, *parsed, file);
}

TEST(Minisign, AcceptsBothSignatureFormsAndRefusesEachTampering) {
  MinisignSigner signer;
  MinisignSigner other;
  const auto pubkey = signer.public_key_setting();
  EXPECT_EQ(pubkey.size(), 152u);  // as the release side publishes it
  // A foreign key signs under our key id. The id comparison then passes, and only the
  // cryptographic check is left to refuse the file.
  auto other_with_our_id = MinisignSigner::Options{.key_id = signer.key_id()};
  // The comment on display differs from the one that was signed while the file's own signature
  // stays valid, so the refusal has to come from the check on the comment.
  auto swapped_comment = MinisignSigner::Options{.shown_comment = "version:9.9.9"};
  auto legacy_swapped = MinisignSigner::Options{.prehashed = false, .shown_comment = "x"};
  struct Case {
    const char* name;
    std::string signature;
    std::string_view file;
    std::string error;  // empty: verified
  };
  // sign() produces the prehashed form unless told otherwise, which is why only the legacy cases
  // pass an option for it.
  const Case cases[] = {
      {"prehashed", signer.sign(kFile, kComment), kFile, ""},
      {"legacy", signer.sign(kFile, kComment, {.prehashed = false}), kFile, ""},
      {"empty file", signer.sign("", kComment), "", ""},
      {"tampered file", signer.sign(kFile, kComment), "the release filE\n",
       "check the update signature: the file does not match its signature"},
      {"tampered legacy file", signer.sign(kFile, kComment, {.prehashed = false}), "x",
       "check the update signature: the file does not match its signature"},
      {"other key", other.sign(kFile, kComment), kFile,
       "check the update signature: it was made with a different key"},
      {"other key, our key id", other.sign(kFile, kComment, other_with_our_id), kFile,
       "check the update signature: the file does not match its signature"},
      {"edited trusted comment", signer.sign(kFile, kComment, swapped_comment), kFile,
       "check the update signature: the trusted comment does not match its signature"},
      {"edited legacy comment", signer.sign(kFile, kComment, legacy_swapped), kFile,
       "check the update signature: the trusted comment does not match its signature"},
  };
  for (const auto& c : cases) {
    auto result = verify(pubkey, c.signature, c.file);
    if (c.error.empty()) {
      EXPECT_TRUE(result) << c.name << ": " << result.error();
    } else {
      // ASSERT rather than EXPECT, because error() below may only be read from a result that
      // failed.
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error(), c.error) << c.name;
    }
  }
}

TEST(Minisign, RefusesMalformedKeysAndSignatures) {
  MinisignSigner signer;
  const auto good = *decode_base64(signer.sign(kFile, kComment));
  // The second line of the text: with the first two newlines at p1 and p2, it starts at p1 + 1 and
  // is p2 - p1 - 1 characters long, so neither newline is included.
  const auto box_line =
      good.substr(good.find('\n') + 1, good.find('\n', good.find('\n') + 1) - good.find('\n') - 1);
  // Replaces that one line and keeps the rest intact, so parsing gets as far as the line under
  // test.
  auto with_line = [&](const std::string& line) {
    std::string text = good;
    text.replace(text.find(box_line), box_line.size(), line);
    return encode_base64(text);
  };
  auto box = *decode_base64(box_line);
  auto unknown_algorithm = box;
  // The first two bytes of the box name the algorithm; changing one keeps the size right, so the
  // size check cannot answer first.
  unknown_algorithm[1] = 'X';
  struct Case {
    const char* name;
    std::string signature;
    std::string error;
  };
  // Dropping the first character leaves a length that is not a multiple of four. The 73-byte box
  // is one short of a full one: 2 bytes of algorithm, 8 of key id and 64 of signature make 74.
  const Case cases[] = {
      {"not base64", "RWQ*bad", "read the update signature: it is not valid base64"},
      {"bad padding", encode_base64(good).substr(1),
       "read the update signature: it is not valid base64"},
      {"three lines", encode_base64("untrusted comment: a\nb\ntrusted comment: c\n"),
       "read the update signature: it is not a minisign signature"},
      {"no trusted prefix",
       encode_base64("untrusted comment: a\n" + box_line + "\ncomment: c\n" + box_line + "\n"),
       "read the update signature: it is not a minisign signature"},
      {"box line not base64", with_line("RUR!!!!"),
       "read the update signature: a signature line is not valid base64"},
      {"short box", with_line(encode_base64(box.substr(0, 73))),
       "read the update signature: a signature line has the wrong size"},
      {"unknown algorithm", with_line(encode_base64(unknown_algorithm)),
       "read the update signature: unsupported signature algorithm"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_signature(c.signature);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.error(), c.error) << c.name;
  }

  const auto key_text = *decode_base64(signer.public_key_setting());
  // 56 characters decode to 42 bytes without padding: 2 of algorithm, 8 of key id and 32 of key.
  const auto key_line = key_text.substr(key_text.find('\n') + 1, 56);
  auto key_box = *decode_base64(key_line);
  // The marker becomes ED, which in a signature line means prehashed but is not accepted in a key.
  key_box[1] = 'D';
  // Here the signature field carries public key text. A key line cut to 52 characters is still
  // valid base64, for 39 bytes, so it is the size check that answers.
  const Case keys[] = {
      {"blank", "", "read the update public key: it is not a minisign public key"},
      {"not base64", "untrusted comment", "read the update public key: it is not valid base64"},
      {"key line only", encode_base64(key_line + "\n"),
       "read the update public key: it is not a minisign public key"},
      {"short key", encode_base64("untrusted comment: k\n" + key_line.substr(0, 52) + "\n"),
       "read the update public key: its key line has the wrong size"},
      {"prehash key", encode_base64("untrusted comment: k\n" + encode_base64(key_box) + "\n"),
       "read the update public key: unsupported key algorithm"},
  };
  for (const auto& c : keys) {
    auto parsed = parse_public_key(c.signature);
    ASSERT_FALSE(parsed) << c.name;
    EXPECT_EQ(parsed.error(), c.error) << c.name;
  }
}

TEST(Minisign, FileCheckReadsTheFileFromItsStartInBothForms) {
  MinisignSigner signer;
  test::TempDir dir;
  const std::string bytes(3 * 1024 * 1024 + 17, 'q');  // more than one read piece
  test::write_file(dir.path() / "artifact", bytes);
  const auto key = parse_public_key(signer.public_key_setting());
  ASSERT_TRUE(key);
  for (bool prehashed : {true, false}) {
    const auto signature = parse_signature(signer.sign(bytes, kComment, {.prehashed = prehashed}));
    ASSERT_TRUE(signature);
    // Each round opens the file anew and moves the offset to 100. A check that read on from there
    // would miss the first 100 bytes and refuse a good file.
    const int fd = ::open((dir.path() / "artifact").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ::lseek(fd, 100, SEEK_SET);
    EXPECT_TRUE(verify_file(*key, *signature, fd)) << prehashed;
    ::close(fd);
  }
  // The signed bytes are still all there; the single extra byte after them must be enough to
  // refuse the file.
  test::write_file(dir.path() / "artifact", bytes + "!");
  const int fd = ::open((dir.path() / "artifact").c_str(), O_RDONLY);
  const auto signature = parse_signature(signer.sign(bytes, kComment));
  EXPECT_FALSE(verify_file(*key, *signature, fd));
  ::close(fd);
}

// Tabs alone separate fields, and the name must stand at the start of its field, so neither a
// space before it nor file:version: counts. A comment without the field gives an empty string, not
// an error.
TEST(Minisign, SignedVersionIsTheVersionFieldOfTheTrustedComment) {
  const std::pair<std::string, std::string> cases[] = {
      {"timestamp:1\tfile:app\tversion:1.2.3", "1.2.3"},
      {"version:v2.0.0", "v2.0.0"},
      {"timestamp:1\tfile:app\thashed", ""},
      {"file:version:1.2.3", ""},
      {"timestamp:1 version:1.2.3", ""},
      {"", ""},
  };
  for (const auto& [comment, version] : cases)
    EXPECT_EQ(signed_version(comment), version) << comment;
}

TEST(Base64, DecodesStrictly) {
  // {} stands for a refusal, whereas the empty text is valid and decodes to nothing. YR== differs
  // from YQ== only in bits that decoding throws away; accepting it would give one value two
  // spellings.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"", ""},     {"YQ==", "a"},    {"YWI=", "ab"}, {"YWJj", "abc"}, {"YR==", {}}, {"YQ=", {}},
      {"Y===", {}}, {"YQ==YQ==", {}}, {"YW\nJj", {}}, {"YWJ-", {}},    {"====", {}}, {"YWJj ", {}},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(decode_base64(text), bytes) << text;
}

}  // namespace
}  // namespace qm::updater
