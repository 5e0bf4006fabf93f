#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>

#include "ai/pro/account_summary.h"
#include "ai/pro/credential_records.h"
#include "ai/pro/device_key.h"
#include "ai/pro/sign_out.h"
#include "ai/pro/signed_body.h"
#include "support/temp_dir.h"

namespace qm::pro {
namespace {

const std::regex kBase64Url("[A-Za-z0-9_-]+");

TEST(ProDeviceKey, PemFormsRoundTrip) {
  const auto key = new_device_key();
  auto pem = encode_device_key(key);
  ASSERT_TRUE(pem);
  EXPECT_TRUE(pem->starts_with("-----BEGIN PRIVATE KEY-----\n"));
  EXPECT_TRUE(pem->ends_with("-----END PRIVATE KEY-----\n"));
  EXPECT_EQ(pem->find('\r'), std::string::npos);
  auto public_pem = encode_device_public_key(key);
  ASSERT_TRUE(public_pem);
  EXPECT_TRUE(public_pem->starts_with("-----BEGIN PUBLIC KEY-----\n"));
  auto decoded = decode_device_key(*pem);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*encode_device_public_key(*decoded), *public_pem);
}

TEST(ProDeviceKey, DecodeRefusesOtherKeysWithoutQuotingThem) {
  EVP_PKEY* ed = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  ASSERT_NE(ed, nullptr);
  DeviceKey other(ed);
  const auto other_pem = *encode_device_key(other);
  for (const std::string& text :
       {std::string("garbage"), other_pem,
        std::string("-----BEGIN PRIVATE KEY-----\nQUJD\n-----END PRIVATE KEY-----\n")}) {
    auto decoded = decode_device_key(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error().find("QUJD"), std::string::npos);
  }
}

TEST(ProDeviceKey, CredentialIdsAndSignaturesHaveTheirSizes) {
  const auto id = new_credential_id();
  EXPECT_EQ(id.size(), 22u);
  EXPECT_TRUE(std::regex_match(id, kBase64Url));
  EXPECT_NE(new_credential_id(), id);
  const auto key = new_device_key();
  for (int i = 0; i < 20; ++i) {
    const auto signature = sign_with_device_key(key, "text " + std::to_string(i));
    EXPECT_EQ(signature.size(), 86u);
    EXPECT_TRUE(std::regex_match(signature, kBase64Url));
  }
  EXPECT_EQ(base64url("\xfb\xff"), "-_8");
}

TEST(ProSignedBody, TextAndBodyAtAKnownTime) {
  EXPECT_EQ(signed_text("status", "abc", 1'700'000'000), "kvr-desktop-v1\nstatus\nabc\n1700000000");
  const auto key = new_device_key();
  const auto body = signed_device_body_at(key, "abc", "status", 1'700'000'000);
  const auto text = body.dump();
  EXPECT_TRUE(text.starts_with(R"({"credentialId":"abc","signature":")")) << text;
  EXPECT_TRUE(text.ends_with(R"(","timestamp":"1700000000"})")) << text;
  EXPECT_EQ(body["signature"].get<std::string>().size(), 86u);
}

// An independent implementation (Python's cryptography) accepts the signature over the
// exact signed text with the public key.
TEST(ProSignedBody, SignatureVerifiesWithPythonCryptography) {
  test::TempDir dir;
  const auto key = new_device_key();
  const auto body = signed_device_body_at(key, "Zx9-_a", "revoke", 1'700'000'123);
  test::write_file(dir.path() / "pub.pem", *encode_device_public_key(key));
  test::write_file(dir.path() / "sig.txt", body["signature"].get<std::string>());
  test::write_file(dir.path() / "msg.txt", signed_text("revoke", "Zx9-_a", 1'700'000'123));
  test::write_file(dir.path() / "check.py", R"PY(
import base64, sys
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec, utils
d = sys.argv[1]
pub = serialization.load_pem_public_key(open(d + "/pub.pem", "rb").read())
assert isinstance(pub.curve, ec.SECP256R1)
sig = open(d + "/sig.txt").read()
assert len(sig) == 86
raw = base64.urlsafe_b64decode(sig + "==")
der = utils.encode_dss_signature(int.from_bytes(raw[:32], "big"), int.from_bytes(raw[32:], "big"))
pub.verify(der, open(d + "/msg.txt", "rb").read(), ec.ECDSA(hashes.SHA256()))
print("verified")
)PY");
  const std::string command =
      "python3 " + (dir.path() / "check.py").string() + " " + dir.path().string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  const bool read = fgets(line, sizeof line, pipe) != nullptr;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_TRUE(read && std::string(line) == "verified\n");
}

TEST(ProRecords, CredentialRecordForms) {
  EXPECT_EQ(encode_credential_record({"K", "C", std::nullopt, std::nullopt}),
            R"({"deviceKeyPem":"K","credentialId":"C"})");
  EXPECT_EQ(encode_credential_record({"K", "C", "A", ""}),
            R"({"deviceKeyPem":"K","credentialId":"C","accountId":"A","email":""})");
  auto read =
      parse_credential_record(R"({"x":1,"email":null,"credentialId":"C","deviceKeyPem":"K"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->credentialId, "C");
  EXPECT_FALSE(read->email);
  for (const char* bad : {R"({"deviceKeyPem":"K"})", R"({"deviceKeyPem":"K","credentialId":1})",
                          R"({"deviceKeyPem":"K","credentialId":"C","credentialId":"D"})",
                          R"({"deviceKeyPem":"K","credentialId":"C","email":3})", "[]", "no"})
    EXPECT_FALSE(parse_credential_record(bad)) << bad;
}

TEST(ProRecords, PendingRevokeList) {
  const auto list = [](std::initializer_list<const char*> ids) {
    std::vector<PendingRevoke> out;
    for (auto id : ids) out.push_back({id, std::string("k") + id});
    return out;
  };
  EXPECT_EQ(add_pending_revoke({}, {"A", "kA"}), list({"A"}));
  EXPECT_EQ(add_pending_revoke(list({"A", "B", "C"}), {"C", "kC"}), list({"A", "B", "C"}));
  EXPECT_EQ(add_pending_revoke(list({"A", "B", "C"}), {"D", "kD"}), list({"B", "C", "D"}));
  EXPECT_EQ(add_pending_revoke(list({"A", "B"}), {"A", "kA"}), list({"B", "A"}));
  EXPECT_EQ(encode_pending_revokes({}), "[]");
  const auto text = encode_pending_revokes(list({"A", "B"}));
  EXPECT_EQ(text, R"([{"credentialId":"A","keyPem":"kA"},{"credentialId":"B","keyPem":"kB"}])");
  EXPECT_EQ(parse_pending_revokes(text), list({"A", "B"}));
  EXPECT_FALSE(
      parse_pending_revokes(R"([{"credentialId":"A","keyPem":"kA"},{"credentialId":"B"}])"));
  EXPECT_FALSE(parse_pending_revokes("{}"));
  EXPECT_FALSE(parse_pending_revokes("not json"));
}

TEST(ProRevoke, Acknowledgement) {
  const auto code = [](const std::string& body) {
    return reply_error_code(ServiceReply{401, {}, body});
  };
  EXPECT_EQ(code(R"({"error":" Revoked "})"), " Revoked ");
  EXPECT_EQ(code(R"({"error":{"code":"REVOKED"}})"), "REVOKED");
  EXPECT_FALSE(code(R"({"error":{"code":1}})"));
  EXPECT_FALSE(code(""));
  EXPECT_FALSE(code("revoked"));
  const std::vector<std::tuple<int, std::optional<std::string>, bool>> cases = {
      {200, std::nullopt, true},  {204, std::nullopt, true},  {299, std::nullopt, true},
      {404, std::nullopt, true},  {410, std::nullopt, true},  {401, "revoked", true},
      {401, "ReVoKeD", true},     {401, " revoked", false},   {401, "other", false},
      {401, std::nullopt, false}, {403, "revoked", false},    {429, std::nullopt, false},
      {500, std::nullopt, false}, {302, std::nullopt, false}, {300, std::nullopt, false},
  };
  for (const auto& [status, error, expected] : cases)
    EXPECT_EQ(revoke_acknowledged(static_cast<std::uint16_t>(status), error), expected) << status;
}

TEST(ProSummary, DevicesAndAccountFromStatusReply) {
  const auto reply = nlohmann::json::parse(R"({"accountId":"  acct-9  ","devices":[
      {"credentialId":" a ","createdAt":""},{"credentialId":""},3,{"createdAt":"2024"},
      {"credentialId":"b","createdAt":" 2024-01-01 ","lastUsedAt":"x"}]})");
  const auto summary = summary_from_status(reply, "stored", "me@example.com");
  EXPECT_EQ(
      to_json(summary).dump(),
      R"({"signedIn":true,"accountId":"acct-9","email":"me@example.com","emailIsPrivateRelay":false,)"
      R"("configured":true,"devices":[{"credentialId":"a","createdAt":null,"lastUsedAt":null},)"
      R"({"credentialId":"b","createdAt":"2024-01-01","lastUsedAt":"x"}],"error":null})");
  const auto blank = summary_from_status(
      nlohmann::json::parse(R"({"accountId":"  ","devices":{}})"), "stored", std::nullopt);
  EXPECT_EQ(blank.accountId, "stored");
  EXPECT_TRUE(blank.devices.empty());
  EXPECT_EQ(summary_from_status(3, "stored", std::nullopt).accountId, "stored");
}

TEST(ProSummary, PrivateRelayAndErrorSummaries) {
  EXPECT_TRUE(email_is_private_relay("x@PrivateRelay.AppleID.com"));
  EXPECT_TRUE(email_is_private_relay("a@b@privaterelay.appleid.com"));
  EXPECT_TRUE(email_is_private_relay("privaterelay.appleid.com"));
  EXPECT_FALSE(email_is_private_relay("x@privaterelay.appleid.com "));
  EXPECT_FALSE(email_is_private_relay(""));
  EXPECT_FALSE(email_is_private_relay(std::nullopt));
  const auto not_configured = summary_with_error("a", "", "NOT_CONFIGURED");
  EXPECT_FALSE(not_configured.configured);
  EXPECT_EQ(to_json(not_configured)["email"], "");
  EXPECT_TRUE(summary_with_error("a", std::nullopt, "NETWORK").configured);
  const auto out = signed_out_summary();
  EXPECT_FALSE(out.signedIn);
  EXPECT_FALSE(out.error);
}

}  // namespace
}  // namespace qm::pro
