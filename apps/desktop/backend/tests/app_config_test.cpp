#include "base/app_config.h"

#include <gtest/gtest.h>

#include <regex>

#include "base/app_dirs.h"
#include "base/content_policy.h"

namespace qm {
namespace {

TEST(AppConfig, IdentityAndWindow) {
  const ShellConfig config = build_app_context();
  EXPECT_EQ(config.identity.product_name, "Quillmark AI");
  EXPECT_EQ(config.identity.version, "1.1.2");
  EXPECT_EQ(config.identity.identifier, "raz.adedidirazo.ziro");
  EXPECT_EQ(config.identity.package_name, "quillmark-ai-next");
  EXPECT_EQ(config.window.label, "main");
  EXPECT_EQ(config.window.title, "Quillmark AI");
  EXPECT_EQ(config.window.width, 826);
  EXPECT_EQ(config.window.height, 574);
  EXPECT_EQ(config.window.min_width, 760);
  EXPECT_EQ(config.window.min_height, 560);
  EXPECT_FALSE(config.window.decorations);
  EXPECT_TRUE(config.window.transparent);
  EXPECT_FALSE(config.window.zoom_hotkeys);
  EXPECT_EQ(config.start_url, "app://main/index.html");
}

TEST(AppConfig, ContentPolicyAsBuilt) {
  const ShellConfig config = build_app_context();
  const auto hashes = config.assets->script_hashes;
  ASSERT_FALSE(hashes.empty());
  std::string script_sources = "'self' customprotocol:";
  for (const auto hash : hashes) {
    EXPECT_TRUE(std::regex_match(std::string(hash), std::regex("'sha256-[A-Za-z0-9+/]{43}='")))
        << hash;
    script_sources += " " + std::string(hash);
  }
  EXPECT_EQ(config.content_policy,
            "default-src 'self' customprotocol:; connect-src 'self'; img-src 'self' blob: data:; "
            "style-src 'self' 'unsafe-inline'; base-uri 'none'; form-action 'none'; script-src " +
                script_sources + "; object-src 'none'");
}

TEST(AppConfig, AssetsServeThePage) {
  const ShellConfig config = build_app_context();
  const PageAsset* index = find_page_asset(*config.assets, "/index.html");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->mime, "text/html; charset=utf-8");
  const auto html = decompress_page_asset(*index);
  ASSERT_TRUE(html) << html.error();
  EXPECT_NE(html->find("<title>Quillmark AI</title>"), std::string::npos);
  EXPECT_NE(html->find("<div id=\"root\"></div>"), std::string::npos);

  // The document's module script is in the table and decompresses to its full size.
  const std::regex script_ref("src=\"\\./(assets/[^\"]+\\.js)\"");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(*html, match, script_ref)) << *html;
  const PageAsset* script = find_page_asset(*config.assets, "/" + match[1].str());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->mime, "text/javascript; charset=utf-8");
  const auto code = decompress_page_asset(*script);
  ASSERT_TRUE(code);
  EXPECT_EQ(code->size(), script->plain_size);
  EXPECT_EQ(find_page_asset(*config.assets, "/missing.js"), nullptr);

  // The notices module is built beside the page (the app and React in chunks of their own),
  // one hash source per script module.
  int notices = 0;
  for (const auto& asset : config.assets->assets) {
    if (asset.key.starts_with("/assets/thirdPartyNotices-") && asset.key.ends_with(".js")) {
      ++notices;
      EXPECT_NE(decompress_page_asset(asset).value().find("License: MIT"), std::string::npos);
    }
  }
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(config.assets->script_hashes.size(), 3u);
}

TEST(AppConfig, DamagedAssetIsAnError) {
  static const unsigned char junk[] = {1, 2, 3, 4, 5};
  const PageAsset broken{"/x.js", "text/javascript", junk, 100};
  const auto plain = decompress_page_asset(broken);
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error(), "decompress /x.js: the compressed asset is damaged");
}

TEST(AppConfig, UpdaterConfigured) {
  ShellConfig config = build_app_context();
  EXPECT_FALSE(updater_configured(config));  // this build sets up no updates
  config.updater.pubkey = "  \t";
  config.updater.endpoints = {"https://example.invalid/releases/latest/download/latest.json"};
  EXPECT_FALSE(updater_configured(config));
  config.updater.pubkey = "dW50cnVzdGVkIGNvbW1lbnQ=";
  EXPECT_TRUE(updater_configured(config));
  config.updater.endpoints.clear();
  EXPECT_FALSE(updater_configured(config));
  config.updater.endpoints = {"https://example.invalid/releases/latest/download/latest.json"};
  set_package_family_name_for_tests("Quillmark.AI_abc");
  EXPECT_FALSE(updater_configured(config));
  set_package_family_name_for_tests(std::nullopt);
}

}  // namespace
}  // namespace qm
