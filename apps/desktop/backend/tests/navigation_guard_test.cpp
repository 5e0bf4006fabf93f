#include "app/navigation_guard.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(NavigationGuard, UrlTable) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"app://main/index.html", true},
      {"app://main/", true},
      {"APP://main/assets/index.js", true},
      {"app://main/index.html#settings", true},
      {"app://MAIN/index.html", true},
      {"app://main", true},
      {"app://main?x=1", true},
      {"app://main#top", true},
      {"app://other/", false},
      {"app://other/index.html", false},
      {"app://main.evil/", false},
      {"app://mainx/", false},
      {"app://main:8080/", false},
      {"app://user@main/", false},
      {"app://main@other/", false},
      {"app:///index.html", false},
      {"app:main/index.html", false},
      {"app://", false},
      {"about:blank", true},
      {"about:blank#x", false},
      {"ABOUT:BLANK", false},
      {"about:srcdoc", false},
      {"about:version", false},
      {"http://localhost:5173/", false},
      {"http://127.0.0.1:1420/index.html", false},
      {"http://main/index.html", false},
      {"https://main/index.html", false},
      {"https://example.com/", false},
      {"file:///etc/passwd", false},
      {"file:///home/user/Tasks/active/a.md", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>x</b>", false},
      {"blob:app://main/1234", false},
      {"apps://main/", false},
      {"", false},
      {"index.html", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_allowed_navigation(c.url), c.allowed) << c.url;
}

}  // namespace
}  // namespace qm
