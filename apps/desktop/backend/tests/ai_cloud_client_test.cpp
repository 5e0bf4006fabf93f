#include "ai/providers/cloud_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ai/parsing/prompt_requests.h"
#include "ai/providers/cloud_requests.h"
#include "support/cloud_provider_fake.h"

namespace qm::ai {
namespace {

using nlohmann::json;

// Long enough for any exchange on loopback; a stalled reply waits until it has passed.
constexpr auto kStallLimit = std::chrono::milliseconds(2000);

const std::map<std::string, std::string> kKeys = {
    {"gemini", "AIza" + std::string(35, 'g')},
    {"openai", "sk-" + std::string(45, 'o')},
    {"anthropic", "sk-ant-" + std::string(90, 'a')},
    {"groq", "gsk_" + std::string(40, 'q')},
};

struct CloudClient : ::testing::Test {
  CloudClient() {
    fake.keys = kKeys;
    fake.answer_text = R"({"items":[]})";
  }
  Result<std::string> classify(std::string_view id, bool whole = true,
                               std::chrono::milliseconds limit = kCloudRequestLimit) {
    return classify_with_cloud_provider(kKeys.at(std::string(id)), "the prompt",
                                        *provider_by_id(id), whole, limit);
  }
  // Every reply is answered by `script` from now on.
  void answer_with(test::CloudProviderFake::Script script) { fake.script = std::move(script); }

  test::CloudProviderFake fake;
};

TEST_F(CloudClient, EachProviderGetsItsExactRequestAndAnswersItsText) {
  for (const auto& [id, key] : kKeys) {
    for (const bool whole : {true, false}) {
      const auto before = fake.requests().size();
      auto text = classify(id, whole);
      ASSERT_TRUE(text) << id << ": " << text.error();
      EXPECT_EQ(*text, R"({"items":[]})");
      const auto sent = fake.requests();
      ASSERT_EQ(sent.size(), before + 1);
      const auto expected =
          cloud_classification_request(*provider_by_id(id), key, "the prompt", whole);
      EXPECT_EQ(sent.back().body, expected->body) << id;
      EXPECT_EQ("https://" + sent.back().headers.find("host")->second + sent.back().path,
                expected->url);
      EXPECT_EQ(sent.back().headers.find("content-type")->second, "application/json");
      // The key travels in its header only.
      EXPECT_EQ(sent.back().path.find(key), std::string::npos);
      EXPECT_EQ(sent.back().body.find(key), std::string::npos);
    }
  }
}

TEST_F(CloudClient, ProviderRefusalsReadAsTheirStatusAdvice) {
  fake.keys["openai"] = "sk-other";
  fake.keys["gemini"] = "AIza-other";
  fake.keys["anthropic"] = "sk-ant-other";
  const std::pair<std::string, std::string> cases[] = {
      {"openai",
       "OpenAI classification request failed (401 Unauthorized). Check the saved API key and "
       "provider account access."},
      // Gemini's wrong key is a 400 naming API_KEY_INVALID: the key advice too.
      {"gemini",
       "Gemini classification request failed (400 Bad Request). Check the saved API key and "
       "provider account access."},
      {"anthropic",
       "Anthropic classification request failed (401 Unauthorized). Check the saved API key "
       "and provider account access."},
  };
  for (const auto& [id, text] : cases) {
    auto refused = classify(id);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), text);
  }
}

TEST_F(CloudClient, StatusTextsAndAdvice) {
  const std::string rejected =
      "The provider rejected the classification request. Try a shorter capture or update "
      "provider settings.";
  const std::pair<int, std::string> cases[] = {
      {403, "403 Forbidden). Check the saved API key and provider account access."},
      {429,
       "429 Too Many Requests). The provider is rate limiting or your quota is used up. Wait a "
       "minute and try again, or check your plan with the provider."},
      {400, "400 Bad Request). " + rejected},
      {404, "404 Not Found). " + rejected},
      {503,
       "503 Service Unavailable). The provider's service is unavailable or failed. Try again "
       "in a few minutes."},
      {302, "302 Found). Try again in a moment."},
      {299 + 300,
       "599 <unknown status code>). The provider's service is unavailable or failed. "
       "Try again in a few minutes."},
      {601, "601 <unknown status code>). Try again in a moment."},
  };
  for (const auto& [status, text] : cases) {
    answer_with([status = status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      if (status == 302) res.set_header("Location", "/moved");
      res.set_content(R"({"error":{"message":"no","details":[{"reason":"OTHER"}]}})",
                      "application/json");
      return true;
    });
    auto refused = classify("gemini");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "Gemini classification request failed (" + text) << status;
  }
  EXPECT_EQ(fake.hits(), static_cast<int>(std::size(cases)));  // the redirect was not followed
}

TEST_F(CloudClient, ReplyBodiesUpToEightMebibytesAreRead) {
  constexpr std::size_t kCap = 8'388'608;
  // {"output_text":"{}","pad":"xxx..."} of an exact size.
  const auto body_of = [](std::size_t size) {
    const std::string head = R"({"output_text":"{}","pad":")";
    return head + std::string(size - head.size() - 2, 'x') + "\"}";
  };
  answer_with([&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body_of(kCap), "application/json");
    return true;
  });
  auto exact = classify("openai");
  ASSERT_TRUE(exact) << exact.error();
  EXPECT_EQ(*exact, "{}");

  const std::string too_large =
      "OpenAI sent more than 8 MB of classification data, which no valid answer needs. The "
      "response was discarded.";
  answer_with([&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body_of(kCap + 1), "application/json");
    return true;
  });
  auto announced = classify("openai");
  ASSERT_FALSE(announced);
  EXPECT_EQ(announced.error(), too_large);

  // No length announced and a body without end: refused once it passes the cap.
  std::atomic<std::size_t> sent{0};
  answer_with([&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](size_t, httplib::DataSink& sink) {
      const std::string piece(65'536, 'x');
      if (!sink.write(piece.data(), piece.size())) return false;
      sent += piece.size();
      return sent < 64 * kCap;
    });
    return true;
  });
  auto endless = classify("openai");
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error(), too_large);
  EXPECT_LT(sent.load(), 2 * kCap);
}

TEST_F(CloudClient, BrokenBodiesAndTransportFailures) {
  const std::string sent_text = "send Groq classification request: ";
  const std::string read_text = "read Groq classification response: ";
  struct Case {
    const char* name;
    test::CloudProviderFake::Script script;
    std::string starts_with;
    bool stalls = false;
  };
  const Case cases[] = {
      {"invalid UTF-8",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content("{\"a\":\"\xff\"}", "application/json");
         return true;
       },
       "Groq classification response was not valid UTF-8."},
      {"not JSON",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content("{\"choices\": [] trailing", "application/json");
         return true;
       },
       "parse Groq classification response: "},
      {"no answer text",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content(R"({"choices":[{"message":{"content":"  "}}]})", "application/json");
         return true;
       },
       "Groq did not return classification text."},
      {"stall before the headers",
       [this](const httplib::Request&, httplib::Response& res) {
         fake.stall();
         res.set_content("{}", "application/json");
         return true;
       },
       sent_text, true},
      {"a lying length, then a stall",
       [this](const httplib::Request&, httplib::Response& res) {
         res.set_content_provider(1000, "application/json",
                                  [this](size_t, size_t, httplib::DataSink& sink) {
                                    sink.write("{\"choices\"", 10);
                                    fake.stall();
                                    return false;
                                  });
         return true;
       },
       read_text, true},
      {"a refusal whose body stalls",
       [this](const httplib::Request&, httplib::Response& res) {
         res.status = 503;
         res.set_content_provider(1000, "application/json",
                                  [this](size_t, size_t, httplib::DataSink& sink) {
                                    sink.write("{\"error\"", 9);
                                    fake.stall();
                                    return false;
                                  });
         return true;
       },
       "Groq classification request failed (503", true},
      {"reset mid-body",
       [](const httplib::Request&, httplib::Response& res) {
         res.set_content_provider(1000, "application/json",
                                  [](size_t offset, size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;
                                    sink.write("{\"choices\"", 10);
                                    return true;
                                  });
         return true;
       },
       read_text},
  };
  for (const auto& c : cases) {
    answer_with(c.script);
    auto failed = classify("groq", true, c.stalls ? kStallLimit : kCloudRequestLimit);
    ASSERT_FALSE(failed) << c.name;
    EXPECT_TRUE(failed.error().starts_with(c.starts_with)) << c.name << ": " << failed.error();
    EXPECT_EQ(failed.error().find(kKeys.at("groq")), std::string::npos);
  }

  int closed_port = 0;
  {
    test::LoopbackServer<httplib::Server> gone;
    gone.start();
    closed_port = gone.port;
  }
  fake.route_hosts_to(closed_port);
  auto refused = classify("groq");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with(sent_text)) << refused.error();
}

}  // namespace
}  // namespace qm::ai
