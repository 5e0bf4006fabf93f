#include <gtest/gtest.h>

#include <map>

#include "ai/pro/classification_payload.h"
#include "ai/pro/hosted_classification.h"
#include "ai/pro/payload_locale.h"

namespace qm::pro {
namespace {

const std::string kChallenge = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123-_x";  // 43
const std::string kEmoji = "\xF0\x9F\x98\x80";                                 // U+1F600
const std::string kNbsp = "\xC2\xA0";

template <class T>
std::string error_of(const std::expected<T, std::string>& result) {
  return result ? std::string("(accepted)") : result.error();
}

Result<std::string> payload_with(std::string challenge, std::string request_id = "req-1",
                                 std::string locale = "de-DE", std::string capture = "buy milk") {
  return build_classification_payload(challenge, request_id, "quillmark", locale, "Europe/Berlin",
                                      capture);
}

TEST(ProPayload, ExactBytesInTheFixedOrder) {
  const auto payload =
      build_classification_payload(kChallenge, "req-1", "quillmark", "de-DE", "Europe/Berlin",
                                   "say \"hi\"\\\n\tcaf\xC3\xA9 " + kEmoji);
  ASSERT_TRUE(payload) << payload.error();
  EXPECT_EQ(*payload, R"({"challenge":")" + kChallenge +
                          R"(","requestId":"req-1","provider":"quillmark","locale":"de-DE",)"
                          R"("timeZone":"Europe/Berlin","schemaVersion":2,"promptVersion":3,)"
                          R"("capture":"say \"hi\"\\\n\tcafé )" +
                          kEmoji + "\"}");
  EXPECT_EQ(payload,
            build_classification_payload(kChallenge, "req-1", "quillmark", "de-DE", "Europe/Berlin",
                                         "say \"hi\"\\\n\tcaf\xC3\xA9 " + kEmoji));
}

TEST(ProPayload, ChecksInOrderAndAtTheEdges) {
  const std::string a8000(8000, 'a');
  const std::string emoji64 = [&] {
    std::string s;
    for (int i = 0; i < 64; ++i) s += kEmoji;
    return s;
  }();
  const struct {
    Result<std::string> got;
    std::optional<std::string> error;  // nothing: accepted
  } cases[] = {
      {payload_with(kChallenge.substr(0, 42)), "The AI host returned a malformed challenge."},
      {payload_with(kChallenge + "a"), "The AI host returned a malformed challenge."},
      {payload_with(kChallenge.substr(0, 42) + "+"), "The AI host returned a malformed challenge."},
      {payload_with(kChallenge.substr(0, 42) + "="), "The AI host returned a malformed challenge."},
      {payload_with(" " + kChallenge.substr(1)), "The AI host returned a malformed challenge."},
      // The challenge is checked before every other field.
      {payload_with("short", "", "", ""), "The AI host returned a malformed challenge."},
      {payload_with(kChallenge, ""), "The Pro request id must not be empty or padded."},
      {payload_with(kChallenge, " req"), "The Pro request id must not be empty or padded."},
      {payload_with(kChallenge, "req" + kNbsp), "The Pro request id must not be empty or padded."},
      {payload_with(kChallenge, "req", "de\tDE "), "The Pro locale must not be empty or padded."},
      {payload_with(kChallenge, "req", std::string(128, 'l')), std::nullopt},
      {payload_with(kChallenge, "req", std::string(129, 'l')), "The Pro locale is too long."},
      {payload_with(kChallenge, "req", emoji64), std::nullopt},
      {payload_with(kChallenge, "req", emoji64 + "a"), "The Pro locale is too long."},
      {payload_with(kChallenge, "req", "de", " \n" + kNbsp),
       "Enter at least one task to classify."},
      {payload_with(kChallenge, "req", "de", a8000), std::nullopt},
      {payload_with(kChallenge, "req", "de", a8000 + "b"),
       "AI classification input must stay under 8000 characters."},
      // 8000 characters, 8001 UTF-16 units.
      {payload_with(kChallenge, "req", "de", std::string(7999, 'a') + kEmoji),
       "AI classification input must stay under 8000 characters."},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(row++);
    if (c.error) {
      EXPECT_EQ(error_of(c.got), *c.error);
    } else {
      EXPECT_TRUE(c.got) << c.got.error();
    }
  }
  const auto field = check_payload_field("time zone", std::string(129, 'z'));
  EXPECT_EQ(error_of(field), "The Pro time zone is too long.");
}

TEST(ProLocale, ArgumentThenEnvironmentThenDefault) {
  const struct {
    std::optional<std::string> argument;
    std::map<std::string, std::string> env;
    std::string expected;
  } cases[] = {
      {"de-DE", {{"LANG", "fr_FR.UTF-8"}}, "de-DE"},
      {"  pt-BR\n", {}, "pt-BR"},
      {"   ", {}, "en-US"},
      {std::nullopt, {}, "en-US"},
      {std::string(65, 'x'), {{"LANG", "it_IT.UTF-8"}}, "it-IT"},
      {std::string(64, 'x'), {}, std::string(64, 'x')},
      {std::nullopt, {{"LANG", "de_DE.UTF-8"}}, "de-DE"},
      {std::nullopt, {{"LANG", "C.UTF-8"}}, "en-US"},
      {std::nullopt, {{"LC_ALL", "C.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "fr-FR"},
      {std::nullopt, {{"LC_ALL", "POSIX"}, {"LC_MESSAGES", "sr_RS@latin"}}, "sr-RS"},
      {std::nullopt, {{"LC_ALL", "en_GB"}, {"LC_MESSAGES", "de_DE"}}, "en-GB"},
      {std::nullopt, {{"LC_ALL", ""}, {"LC_MESSAGES", ".UTF-8"}, {"LANG", "C"}}, "en-US"},
      {std::nullopt, {{"LC_ALL", "de_\xFF"}, {"LANG", "nl_NL"}}, "nl-NL"},
      {std::nullopt, {{"LANG", std::string(65, 'x')}}, "en-US"},
  };
  for (const auto& c : cases) {
    const auto env = [&](std::string_view name) -> std::optional<std::string> {
      auto found = c.env.find(std::string(name));
      if (found == c.env.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(resolve_locale(c.argument, env), c.expected) << c.argument.value_or("(none)");
  }
}

TEST(ProTimeZone, ZoneNamesOnly) {
  const struct {
    std::optional<std::string> argument;
    std::optional<std::string> tz;
    std::string expected;
  } cases[] = {
      {"Europe/Berlin", "Asia/Tokyo", "Europe/Berlin"},
      {" America/Port-au-Prince ", std::nullopt, "America/Port-au-Prince"},
      {"Etc/GMT+5", std::nullopt, "Etc/GMT+5"},
      {"utc", std::nullopt, "utc"},
      {"GMT", std::nullopt, "UTC"},
      {"CET", "Asia/Tokyo", "Asia/Tokyo"},
      {"Europe/ Berlin", std::nullopt, "UTC"},
      {"Europe/Berlin!", std::nullopt, "UTC"},
      {"A/" + std::string(62, 'b'), std::nullopt, "A/" + std::string(62, 'b')},
      {"A/" + std::string(63, 'b'), std::nullopt, "UTC"},
      {std::nullopt, " Asia/Tokyo\t", "Asia/Tokyo"},
      {std::nullopt, ":Europe/Berlin", "UTC"},
      {std::nullopt, "uTc", "uTc"},
      {std::nullopt, "utcx", "UTC"},
      {std::nullopt, std::nullopt, "UTC"},
  };
  for (const auto& c : cases) {
    const auto env = [&](std::string_view name) -> std::optional<std::string> {
      return name == "TZ" ? c.tz : std::nullopt;
    };
    EXPECT_EQ(resolve_time_zone(c.argument, env), c.expected) << c.argument.value_or("(none)");
  }
}

TEST(ProHostedErrors, CodesByStatus) {
  const struct {
    std::uint16_t status;
    std::optional<std::uint64_t> retry_after;
    std::string code;
  } cases[] = {
      {400, std::nullopt, "PRO_INVALID_REQUEST"},
      {401, 7, "PRO_UNAUTHENTICATED"},
      {429, 12, "PRO_HOST_BUSY:12"},
      {429, 90, "PRO_HOST_BUSY:90"},
      {429, 0, "PRO_HOST_BUSY:0"},
      {429, std::nullopt, "PRO_HOST_BUSY"},
      {403, std::nullopt, "PRO_HOST_UNAVAILABLE"},
      {201, std::nullopt, "PRO_HOST_UNAVAILABLE"},
      {302, std::nullopt, "PRO_HOST_UNAVAILABLE"},
      {503, 5, "PRO_HOST_UNAVAILABLE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hosted_error_code({c.status, c.retry_after, "{\"error\":\"PRO_X\"}"}), c.code)
        << c.status;
  EXPECT_EQ(default_model(std::nullopt), "quillmark");
  EXPECT_EQ(default_model("m-1"), "m-1");
}

}  // namespace
}  // namespace qm::pro
