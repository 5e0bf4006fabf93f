/*
 * Drives the ai_classify_tasks command with the provider set to pro, against fake account and
 * gateway services and an in-memory credential store. A test enrols a device, calls the command,
 * then compares the answer and the requests the gateway recorded. The exchange has two steps: a
 * challenge is fetched for the device key, then a signed payload containing that challenge is
 * posted with the capture. The tests pin the order of the checks before and between these steps,
 * the exact bytes sent, and the error text for each kind of bad reply. Enrolment must come first
 * wherever a request is expected to leave.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ai/ai_commands.h"
#include "ai/pro/account_status.h"
#include "ai/pro/credential_entries.h"
#include "ai/pro/hosted_classification.h"
#include "platform/fake/memory_credential_store.h"
#include "support/app_fixture.h"
#include "support/fake_gateway.h"

namespace qm::pro {
namespace {

using nlohmann::json;
using test::FakeAccountService;
using test::FakeGateway;

constexpr const char* kChallengePath = "/v1/auth/challenge";
constexpr const char* kClassifyPath = "/v1/classify";

class HostedClassification : public ::testing::Test {
 protected:
  // The app's credential store is swapped for the memory store the fixture keeps, so a test can
  // read entries, count reads and inject failures on the same object the command uses.
  HostedClassification() {
    add_ai_commands(table);
    fixture.app.services.credentials = store;
  }
  // An ASSERT failing in here returns from this helper and not from the calling test, which would
  // then go on with an empty key_id.
  void enrol() {
    auto config = load_pro_config("PRO_NOT_CONFIGURED");
    ASSERT_TRUE(config);
    ASSERT_TRUE(enroll_device(*store, FakeAccountService::kAccessToken, "me@example.com", *config,
                              *hosted_client()));
    // The gateway knows the device by its stored credential id with "desktop:" in front; the tests
    // compare this value with the keyId sent.
    key_id =
        "desktop:" + parse_credential_record(*store->entry(kProCredentialService, kCredentialEntry))
                         ->credentialId;
  }
  // Segmentation, locale and zone are taken as json and not as strings, so that a test can pass
  // null or another type through the command's argument parsing.
  Result<json> classify(std::string text, json segmentation = "atomize", json locale = "de-DE",
                        json time_zone = "Europe/Berlin") {
    return fixture.call(table, "ai_classify_tasks",
                        {{"provider", "pro"},
                         {"text", text},
                         {"localModel", ""},
                         {"localBaseUrl", ""},
                         {"localRuntimeMode", ""},
                         {"segmentation", segmentation},
                         {"locale", locale},
                         {"timeZone", time_zone}});
  }
  // An unexpected success is turned into text too, so a comparison with an error code fails and
  // shows the answer instead of reading an error that is not there.
  std::string error_of(const Result<json>& answer) {
    return answer ? "(answered) " + answer->dump() : answer.error();
  }
  // Needs at least one classify request on record, since it takes the last one.
  std::string last_payload() { return gateway.requests_to(kClassifyPath).back().payload; }

  FakeAccountService accounts;
  // Built from accounts, so accounts has to stay declared before it: members are constructed in
  // declaration order.
  FakeGateway gateway{accounts};
  std::shared_ptr<platform::MemoryCredentialStore> store =
      std::make_shared<platform::MemoryCredentialStore>();
  CommandTable table;
  test::AppFixture fixture;
  std::string key_id;
};

TEST_F(HostedClassification, SortsAWholeCaptureThroughTheSignedExchange) {
  enrol();
  auto answer = classify("buy milk\n  call mum  ");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ((*answer)["provider"], "pro");
  EXPECT_EQ((*answer)["label"], "Quillmark Pro");
  EXPECT_EQ((*answer)["model"], "quillmark-sorter-2");
  ASSERT_EQ((*answer)["items"].size(), 2u);
  EXPECT_EQ((*answer)["items"][1]["title"], "call mum");

  const auto challenge = gateway.requests_to(kChallengePath).at(0);
  // Compared as text, so a changed field order or an added field fails as well.
  EXPECT_EQ(challenge.body, R"({"keyId":")" + key_id + R"(","purpose":"classify"})");
  const auto sent = gateway.requests_to(kClassifyPath).at(0);
  EXPECT_TRUE(sent.accepted);  // the gateway verified the signature over the payload bytes
  // The classify request used up the one challenge that was issued.
  EXPECT_EQ(gateway.open_challenges(), 0u);
  const auto body = json::parse(sent.body);
  // The signature is copied from the body itself, so this checks the envelope's shape; accepted
  // above covers the signature. The json type writes object keys in sorted order, hence
  // desktopSignature, keyId, payload. The payload travels as a string within the body, which keeps
  // the signed bytes intact.
  EXPECT_EQ(sent.body, json({{"desktopSignature", body["desktopSignature"]},
                             {"keyId", key_id},
                             {"payload", sent.payload}})
                           .dump());
  const auto payload = json::parse(sent.payload);
  const std::string request_id = payload["requestId"];
  EXPECT_EQ(request_id.size(), 22u);
  // Built by hand because the payload's fields are not in sorted order, and parsing it would lose
  // that order. The capture shows the clean-up of the input: "buy milk\n  call mum  " goes out as
  // "buy milk\ncall mum", with the blanks around the second line gone.
  EXPECT_EQ(sent.payload, R"({"challenge":")" + payload["challenge"].get<std::string>() +
                              R"(","requestId":")" + request_id +
                              R"(","provider":"quillmark","locale":"de-DE",)"
                              R"("timeZone":"Europe/Berlin","schemaVersion":2,"promptVersion":3,)"
                              R"("capture":"buy milk\ncall mum"})");

  // A new challenge and request id every time; blanks and fallbacks for locale and zone.
  ASSERT_TRUE(classify("buy milk", "atomize", "  ", "GMT"));
  const auto second = json::parse(last_payload());
  EXPECT_NE(second["challenge"], payload["challenge"]);
  EXPECT_NE(second["requestId"], payload["requestId"]);
  EXPECT_EQ(second["timeZone"], "UTC");
  EXPECT_FALSE(second["locale"].get<std::string>().empty());
}

TEST_F(HostedClassification, WholeCaptureRefusedBeforeConfigurationOrSignIn) {
  // Both later stages are broken on purpose. If the segmentation check moved behind either of
  // them, the message would change.
  set_pro_config_document_for_tests("{");  // reading it would fail differently
  store->set_failure(platform::MemoryCredentialStore::Op::Read, "bus closed");
  // The match is exact: a capital letter, a leading blank or a null is refused.
  for (json segmentation : {json("Atomize"), json(" atomize"), json(""), json(nullptr)})
    EXPECT_EQ(error_of(classify("buy milk", segmentation)),
              "Pro sorts a whole capture, not a numbered task list.");
  EXPECT_EQ(store->reads(), 0);
  EXPECT_TRUE(gateway.requests().empty());
  // The store is still failing here, so getting the configuration's error shows that the
  // configuration is parsed before the credential is read.
  EXPECT_TRUE(error_of(classify("buy milk")).starts_with("parse Pro configuration: "));
}

TEST_F(HostedClassification, NotConfiguredOrNotSignedInSendsNothing) {
  EXPECT_EQ(error_of(classify("buy milk")), "PRO_NOT_SIGNED_IN");
  store->set_failure(platform::MemoryCredentialStore::Op::Read, "bus closed");
  EXPECT_EQ(error_of(classify("buy milk")), "read Pro credential (pro_credential): bus closed");
  store->set_failure(platform::MemoryCredentialStore::Op::Read, std::nullopt);
  enrol();
  // The device is enrolled by now, so a missing sign-in cannot be the cause. The document parses,
  // but its gateway address is http where the other two are https, and it counts as not
  // configured.
  set_pro_config_document_for_tests(
      R"({"gatewayBaseUrl":"http://gateway.example","functionsBaseUrl":"https://a.example",
          "supabaseUrl":"https://a.example","supabaseAnonKey":"k","providerId":"quillmark"})");
  EXPECT_EQ(error_of(classify("buy milk")), "PRO_NOT_CONFIGURED");
  EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(HostedClassification, ChallengeRepliesThatAreNot200) {
  enrol();
  const struct {
    int status;
    // Success is exactly 200: a 201 is treated like an unavailable host.
    std::string code;
  } cases[] = {{201, "PRO_HOST_UNAVAILABLE"},
               {400, "PRO_INVALID_REQUEST"},
               {401, "PRO_UNAUTHENTICATED"},
               {503, "PRO_HOST_UNAVAILABLE"}};
  for (const auto& c : cases) {
    gateway.challenge_status = c.status;
    EXPECT_EQ(error_of(classify("buy milk")), c.code) << c.status;
  }
  EXPECT_TRUE(gateway.requests_to(kClassifyPath).empty());
}

TEST_F(HostedClassification, MalformedChallenges) {
  enrol();
  using Make = std::function<std::string(const std::string&)>;
  // Each maker gets the challenge the gateway issued and spoils it. One character too few, one too
  // many, and a "+" or "=" in the last place are malformed. A value that is blank or a number, or
  // a body with text after the JSON, counts as no challenge at all.
  const std::pair<Make, std::string> cases[] = {
      {[](auto& c) {
         return json{{"challenge", c.substr(0, 42)}}.dump();
       },
       "The AI host returned a malformed challenge."},
      {[](auto& c) {
         return json{{"challenge", c + "A"}}.dump();
       },
       "The AI host returned a malformed challenge."},
      {[](auto& c) {
         return json{{"challenge", c.substr(0, 42) + "+"}}.dump();
       },
       "The AI host returned a malformed challenge."},
      {[](auto& c) {
         return json{{"challenge", c.substr(0, 42) + "="}}.dump();
       },
       "The AI host returned a malformed challenge."},
      {[](auto&) { return std::string(R"({"challenge":"   "})"); },
       "The AI host did not return a challenge."},
      {[](auto&) { return std::string(R"({"challenge":42})"); },
       "The AI host did not return a challenge."},
      {[](auto& c) {
         return json{{"challenge", c}}.dump() + "x";
       },
       "The AI host did not return a challenge."},
  };
  for (const auto& [make, text] : cases) {
    gateway.challenge_reply = make;
    EXPECT_EQ(error_of(classify("buy milk")), text);
  }
  EXPECT_TRUE(gateway.requests_to(kClassifyPath).empty());

  // Blanks around a good challenge are trimmed away.
  gateway.challenge_reply = [](auto& c) { return json{{"challenge", "  " + c + "\n"}}.dump(); };
  auto answer = classify("buy milk");
  EXPECT_TRUE(answer) << answer.error();
}

TEST_F(HostedClassification, ClassifyRepliesThatAreNot200PassRetryAfterOn) {
  enrol();
  // On a 429, a Retry-After in digits is appended unchanged, so "90" gives PRO_HOST_BUSY:90 and
  // "0" is kept. The date form is dropped, leaving the bare code. A 503 ignores the header.
  const struct {
    int status;
    std::optional<std::string> retry_after;
    std::string code;
  } cases[] = {
      {429, "12", "PRO_HOST_BUSY:12"},
      {429, "90", "PRO_HOST_BUSY:90"},
      {429, "0", "PRO_HOST_BUSY:0"},
      {429, std::nullopt, "PRO_HOST_BUSY"},
      {429, "Wed, 21 Oct 2015 07:28:00 GMT", "PRO_HOST_BUSY"},
      {400, std::nullopt, "PRO_INVALID_REQUEST"},
      {401, std::nullopt, "PRO_UNAUTHENTICATED"},
      {503, "12", "PRO_HOST_UNAVAILABLE"},
  };
  for (const auto& c : cases) {
    gateway.classify_status = c.status;
    gateway.retry_after = c.retry_after;
    EXPECT_EQ(error_of(classify("buy milk")), c.code) << c.status;
  }
}

TEST_F(HostedClassification, ReplyChecks) {
  enrol();
  // The hook turns the request id that was sent into the one the reply carries.
  gateway.echo_request_id = [](auto&) { return "another-request"; };
  EXPECT_EQ(error_of(classify("buy milk")), "PRO_RESPONSE_MISMATCH");
  // With its first character cut off, the id is still a suffix of the right one; the comparison
  // has to cover the whole id.
  gateway.echo_request_id = [](auto& id) { return id.substr(1); };
  EXPECT_EQ(error_of(classify("buy milk")), "PRO_RESPONSE_MISMATCH");
  gateway.echo_request_id = [](auto& id) { return " " + id + "\t"; };
  EXPECT_TRUE(classify("buy milk"));

  const std::string items =
      R"("items":[{"title":"Buy milk","quadrant":1,"confidence":0.5,"reason":"r"}])";
  // A reply with no requestId is accepted, and a blank or numeric one is treated as absent, while
  // a different id is a mismatch. The model is trimmed, so "  m-7 " becomes "m-7", and a reply
  // without one falls back to "quillmark".
  const struct {
    std::string reply;
    std::string outcome;  // the model, or the error text
  } cases[] = {
      {"{" + items + "}", "quillmark"},
      {"{" + items + R"(,"model":"  m-7 ","requestId":"   "})", "m-7"},
      {"{" + items + R"(,"model":"","requestId":7})", "quillmark"},
      {"not json", "The AI host returned an unreadable answer."},
      {R"({"model":"m"})", "AI classification JSON must include an items array."},
  };
  for (const auto& c : cases) {
    gateway.classify_reply = c.reply;
    auto answer = classify("buy milk");
    EXPECT_EQ(answer ? (*answer)["model"].get<std::string>() : answer.error(), c.outcome)
        << c.reply;
  }
}

TEST_F(HostedClassification, CaptureOverTheUnitLimitIsNotSent) {
  enrol();
  // Four UTF-8 bytes, one character, but two UTF-16 units: 7999 + 1 is 8000 characters and 7999 +
  // 2 is 8001 units.
  const std::string emoji = "\xF0\x9F\x98\x80";
  // 8000 characters pass the command's own limit; 8001 UTF-16 units do not pass here.
  EXPECT_EQ(error_of(classify(std::string(7999, 'a') + emoji)),
            "AI classification input must stay under 8000 characters.");
  EXPECT_TRUE(gateway.requests_to(kClassifyPath).empty());
  // The unit count is checked after the challenge has been fetched, so the refusal leaves that
  // challenge open.
  EXPECT_EQ(gateway.open_challenges(), 1u);  // left unused, never sent again
  // 7998 + 2 is exactly 8000 units, which is accepted.
  auto edge = classify(std::string(7998, 'a') + emoji);
  ASSERT_TRUE(edge) << edge.error();
  // This call fetched and used a challenge of its own; the one still open is from the refused
  // call.
  EXPECT_EQ(gateway.open_challenges(), 1u);
}

}  // namespace
}  // namespace qm::pro
