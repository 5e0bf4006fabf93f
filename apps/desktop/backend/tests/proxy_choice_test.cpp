/*
 * Checks how bypasses_proxy matches a host against a no-proxy list and how proxy_for picks the
 * proxy for a URL from the environment. The second test gives both spellings of each variable a
 * known state first, so settings of the machine it runs on cannot decide an answer.
 */
#include "base/proxy_choice.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qm::http {
namespace {

TEST(ProxyChoice, NoProxyListsMatchAsLibcurlMatchesThem) {
  struct Case {
    const char* host;
    const char* no_proxy;
    bool direct;
  };
  // Names match at a dot only: openai.com covers api.openai.com, while i.com does not, though the
  // host ends in those letters. Address ranges compare leading bits: fd00::/16 covers fd00::5 but
  // not fd01::5.
  const Case cases[] = {
      {"api.openai.com", "", false},
      {"api.openai.com", "*", true},
      {"api.openai.com", "openai.com", true},
      {"api.openai.com", ".openai.com", true},
      {"api.openai.com", "localhost, OpenAI.com.", true},
      {"api.openai.com", "i.com", false},
      {"notopenai.com", "openai.com", false},
      {"api.openai.com.", "api.openai.com", true},
      {"10.1.2.3", "10.0.0.0/8", true},
      {"10.1.2.3", "10.1.2.4", false},
      {"10.1.2.3", "10.1.2.3", true},
      {"[::1]", "::1", true},
      {"[fd00::5]", "fd00::/16", true},
      {"[fd01::5]", "fd00::/16", false},
      {"127.0.0.1", "localhost", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bypasses_proxy(c.host, c.no_proxy), c.direct) << c.host << " / " << c.no_proxy;
}

TEST(ProxyChoice, TheEnvironmentNamesTheProxyByScheme) {
  test::ScopedEnv https_lower("https_proxy", nullptr);
  test::ScopedEnv https_upper("HTTPS_PROXY", "http://secure.proxy.test:3128");
  test::ScopedEnv http_lower("http_proxy", nullptr);
  test::ScopedEnv http_upper("HTTP_PROXY", "http://ignored.proxy.test:3128");
  test::ScopedEnv all_lower("all_proxy", nullptr);
  test::ScopedEnv all_upper("ALL_PROXY", "socks5h://all.proxy.test:1080");
  test::ScopedEnv no_lower("no_proxy", "example.test");
  test::ScopedEnv no_upper("NO_PROXY", nullptr);
  EXPECT_EQ(proxy_for("https://api.openai.com/v1"), "http://secure.proxy.test:3128");
  // libcurl never takes HTTP_PROXY in capitals.
  EXPECT_EQ(proxy_for("http://feed.service.test/"), "socks5h://all.proxy.test:1080");
  EXPECT_EQ(proxy_for("https://www.example.test/"), "");
  {
    // The lower-case name wins while HTTPS_PROXY still names secure.proxy.test.
    test::ScopedEnv chosen("https_proxy", "http://lower.proxy.test:8080");
    EXPECT_EQ(proxy_for("https://api.openai.com/v1"), "http://lower.proxy.test:8080");
  }
  {
    test::ScopedEnv set_empty("https_proxy", "");
    EXPECT_EQ(proxy_for("https://api.openai.com/v1"), "");
  }
}

}  // namespace
}  // namespace qm::http
