#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ai/pro/pro_config.h"
#include "ai/pro/pro_json.h"
#include "ai/pro/service_request.h"
#include "ai/pro/service_url.h"

namespace qm::pro {
namespace {

std::string document(const std::string& gateway, const std::string& functions,
                     const std::string& auth, const std::string& key,
                     const std::string& provider = "quillmark") {
  return nlohmann::json{
      {"$comment", "x"},     {"gatewayBaseUrl", gateway}, {"functionsBaseUrl", functions},
      {"supabaseUrl", auth}, {"supabaseAnonKey", key},    {"providerId", provider}}
      .dump();
}

TEST(ProConfig, TrimsAndStripsTrailingSlashes) {
  auto config = parse_pro_config(document(" https://gw.example.com/ \n",
                                          "https://x.example.com/functions/v1///",
                                          "\thttps://x.example.com/ ", " key\u2003", "quillmark"));
  ASSERT_TRUE(config) << config.error();
  EXPECT_EQ(config->gatewayBaseUrl, "https://gw.example.com");
  EXPECT_EQ(config->functionsBaseUrl, "https://x.example.com/functions/v1");
  EXPECT_EQ(config->supabaseUrl, "https://x.example.com/");  // kept for the auth builder
  EXPECT_EQ(config->supabaseAnonKey, "key");
  EXPECT_TRUE(pro_config_usable(*config));
  auto request = functions_request(HostedClient{}, "POST", *config, "account-status");
  EXPECT_EQ(request.url, "https://x.example.com/functions/v1/account-status");
  EXPECT_EQ(request.headers, (std::vector<std::pair<std::string, std::string>>{
                                 {"apikey", "key"}, {"Authorization", "Bearer key"}}));
}

TEST(ProConfig, RefusesBrokenDocuments) {
  const std::string good =
      document("https://a.example", "https://b.example", "https://c.example", "k");
  for (
      const std::string& text : {
          std::string("not json"),
          std::string("[]"),
          std::string(
              R"({"gatewayBaseUrl":"a","functionsBaseUrl":"b","supabaseUrl":"c","supabaseAnonKey":"k"})"),
          std::string(
              R"({"gatewayBaseUrl":1,"functionsBaseUrl":"b","supabaseUrl":"c","supabaseAnonKey":"k","providerId":"p"})"),
          good.substr(0, good.size() - 1) + R"(,"providerId":"again"})",
      }) {
    auto config = parse_pro_config(text);
    ASSERT_FALSE(config) << text;
    EXPECT_TRUE(config.error().starts_with("parse Pro configuration: ")) << config.error();
  }
  EXPECT_TRUE(parse_pro_config(good));
}

TEST(ProConfig, UsableOnlyWithGoodAddressesKeyAndProvider) {
  const auto usable = [](std::string gateway, std::string key, std::string provider) {
    return pro_config_usable(*parse_pro_config(
        document(gateway, "https://b.example/functions/v1", "https://b.example", key, provider)));
  };
  EXPECT_TRUE(usable("https://a.example", "k", "quillmark"));
  EXPECT_FALSE(usable("", "k", "quillmark"));
  EXPECT_FALSE(usable("https://a.example", "   ", "quillmark"));
  EXPECT_FALSE(usable("https://a.example", "k", ""));
  EXPECT_FALSE(usable("http://a.example", "k", "quillmark"));
}

TEST(ProConfig, LoadGivesTheCallersCodeOrTheParseText) {
  set_pro_config_document_for_tests(document("", "", "", ""));
  EXPECT_EQ(load_pro_config("PRO_NOT_CONFIGURED").error(), "PRO_NOT_CONFIGURED");
  EXPECT_EQ(load_pro_config("NOT_CONFIGURED").error(), "NOT_CONFIGURED");
  set_pro_config_document_for_tests("{");
  EXPECT_TRUE(load_pro_config("NOT_CONFIGURED").error().starts_with("parse Pro configuration: "));
  set_pro_config_document_for_tests(std::nullopt);
}

// This project ships no endpoints: the build's own document parses and is not usable.
TEST(ProConfig, BuildWithoutSettingsIsNotConfigured) {
  ASSERT_TRUE(parse_embedded_config());
  EXPECT_FALSE(pro_configured());
  EXPECT_EQ(load_pro_config("PRO_NOT_CONFIGURED").error(), "PRO_NOT_CONFIGURED");
}

TEST(ServiceUrl, Rules) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://api.example.com", true},
      {"https://api.example.com:8443/functions/v1", true},
      {"http://localhost:1234", true},
      {"http://127.0.0.1", true},
      {"http://[::1]:9/x", true},
      {"http://LOCALHOST", true},
      {"http://127.0.0.2", false},
      {"http://localhost.", false},
      {"http://api.example.com", false},
      {"https://service.invalid", false},
      {"https://service.INVALID", false},
      {"https://user@api.example.com", false},
      {"https://:secret@api.example.com", false},
      {"ftp://api.example.com", false},
      {"file:///etc/passwd", false},
      {"api.example.com", false},
      {"", false},
      {"/functions/v1", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(is_service_url(text), expected) << text;
}

TEST(ServiceReply, RetryAfter) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"120", 120},
      {" 7 ", 7},
      {"+5", 5},
      {"\t9\t", 9},
      {"18446744073709551615", UINT64_MAX},
      {"-5", std::nullopt},
      {"+", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"5\x01", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_retry_after(text), expected) << text;
}

TEST(ServiceReply, ReaderChecksSizeAndUtf8) {
  http::Reply reply;
  reply.status = 500;
  reply.body = R"({"a":1})";
  reply.headers = {{"retry-after", "3"}, {"retry-after", "9"}};
  auto read = read_service_reply(reply, "read Pro account status");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 500);
  EXPECT_EQ(read->retry_after_seconds, 3u);
  EXPECT_TRUE(parse_reply_json(*read));

  reply.body = "\xff";
  EXPECT_EQ(read_service_reply(reply, "x").error(), "x: reply was not UTF-8.");
  reply.body = std::string(kMaxServiceReplyBytes + 1, 'a');
  EXPECT_EQ(read_service_reply(reply, "x").error(),
            "x: the reply was larger than any valid answer.");
  EXPECT_EQ(
      read_service_reply(std::unexpected(http::Error{http::ErrorKind::Connect, "refused"}), "x")
          .error(),
      "x: refused");
}

TEST(ServiceReply, JsonAccessors) {
  EXPECT_FALSE(parse_reply_json(ServiceReply{200, {}, ""}));
  EXPECT_FALSE(parse_reply_json(ServiceReply{200, {}, "{} x"}));
  const auto value = nlohmann::json::parse(R"({"a":" x ","b":"  ","c":1})");
  EXPECT_EQ(json_string_field(value, "a"), "x");
  EXPECT_FALSE(json_string_field(value, "b"));
  EXPECT_FALSE(json_string_field(value, "c"));
  EXPECT_FALSE(json_string_field(value, "d"));
  EXPECT_FALSE(json_string_field(nlohmann::json::array(), "a"));
  // Bodies are compact with members in byte order of their keys.
  EXPECT_EQ(compact_json({{"timestamp", "1"}, {"credentialId", "c"}, {"Z", {{"b", 1}, {"a", 2}}}}),
            R"({"Z":{"a":2,"b":1},"credentialId":"c","timestamp":"1"})");
}

}  // namespace
}  // namespace qm::pro
