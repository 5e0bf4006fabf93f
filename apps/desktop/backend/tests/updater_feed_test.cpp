/*
 * Tests the updater's decisions on strings alone: how versions parse and rank, which download a
 * feed yields, and whether the version stated in a signature comment matches the announced one.
 * Feeds are built as JSON, dumped to text and passed to `update_in_feed` with the running version
 * and a list of platform keys. Its result has two layers: an error for a refused feed, and an
 * empty value for a readable feed with nothing newer. Expected error texts are compared whole, so
 * rewording a message in the updater means changing it here too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "updater/semantic_version.h"
#include "updater/update_decision.h"
#include "updater/update_feed.h"

namespace qm::updater {
namespace {

using nlohmann::json;

constexpr std::string_view kFolderKeys[] = {"linux-x86_64"};
// Order is preference: when a feed holds both keys, the image list yields the AppImage entry.
constexpr std::string_view kImageKeys[] = {"linux-x86_64-appimage", "linux-x86_64"};

TEST(SemanticVersion, ComparesByPrecedence) {
  struct Case {
    const char* a;
    const char* b;
    // Compared for equality, so the result must be exactly -1, 0 or 1, not just have the right
    // sign.
    int order;
  };
  // Numbers compare by value, not as text: 1.10.0 is above 1.9.9 and beta.2 below beta.11. A
  // pre-release ranks below its release, a numeric identifier below a word (alpha.1 before
  // alpha.beta), and build metadata does not count.
  const Case cases[] = {
      {"1.2.3", "1.2.3", 0},
      {"v1.2.3", "1.2.3", 0},
      {"1.2.3", "1.2.4", -1},
      {"1.10.0", "1.9.9", 1},
      {"2.0.0", "10.0.0", -1},
      {"1.0.0-alpha", "1.0.0", -1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-rc.1", "1.0.0-beta", 1},
      {"1.0.0+build.1", "1.0.0+build.2", 0},
  };
  for (const auto& c : cases) {
    const auto a = parse_version(c.a);
    const auto b = parse_version(c.b);
    ASSERT_TRUE(a && b) << c.a << " " << c.b;
    EXPECT_EQ(compare_versions(*a, *b), c.order) << c.a << " vs " << c.b;
  }
  // The text form drops the leading "v" but keeps the pre-release and build parts.
  EXPECT_EQ(parse_version("v1.2.3-rc.1+abc")->text(), "1.2.3-rc.1+abc");
  // Build metadata tells two releases apart here, although `compare_versions` ranks such a pair as
  // equal.
  EXPECT_FALSE(same_release(*parse_version("1.0.0+a"), *parse_version("1.0.0+b")));
}

TEST(SemanticVersion, RefusesWhatIsNotOne) {
  // Covers too few or too many parts, leading zeros (in a numeric pre-release identifier too),
  // empty identifiers, a second "v", a space, a number beyond 64 bits and a letter outside ASCII.
  for (const char* text :
       {"", "v", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.3-", "1.2.3-01", "1.2.3+", "1.2.3-a..b",
        "vv1.2.3", " 1.2.3", "1.2.x", "99999999999999999999.0.0", "1.2.3-ä"}) {
    EXPECT_FALSE(parse_version(text)) << text;
  }
}

// The version is above the 1.1.2 the tests pass as running, so a case gets as far as its download
// unless it replaces the version.
json feed_with(json platforms) {
  return {{"version", "1.2.0"},
          {"notes", "Faster sorting"},
          {"pub_date", "2024-05-01T00:00:00Z"},
          {"platforms", std::move(platforms)}};
}

// A complete entry. `update_in_feed` is given no key, so the signature is only carried along, not
// verified.
const json kDownload = {{"url", "https://example.test/app"}, {"signature", "c2ln"}};

TEST(UpdateFeed, ChoosesTheDownloadForThisInstall) {
  // The Windows entry has a bad address and no signature, yet the feed is accepted: only the entry
  // chosen for this install has to be valid.
  const auto both =
      feed_with({{"linux-x86_64", kDownload},
                 {"linux-x86_64-appimage",
                  {{"url", "https://example.test/app.AppImage"}, {"signature", "aW1n"}}},
                 {"windows-x86_64", {{"url", "bad"}}}});
  auto folder = update_in_feed(both.dump(), "1.1.2", kFolderKeys);
  // The first test rules out an error, the second an empty answer; the double dereferences below
  // need both.
  ASSERT_TRUE(folder && *folder) << folder.error();
  EXPECT_EQ((*folder)->version, "1.2.0");
  EXPECT_EQ((*folder)->notes, "Faster sorting");
  EXPECT_EQ((*folder)->download.url, "https://example.test/app");
  EXPECT_EQ((*folder)->download.platform_key, "linux-x86_64");
  auto image = update_in_feed(both.dump(), "1.1.2", kImageKeys);
  ASSERT_TRUE(image && *image);
  EXPECT_EQ((*image)->download.url, "https://example.test/app.AppImage");
  EXPECT_EQ((*image)->download.signature, "aW1n");
  // An image falls back to the plain download; "name" stands for "version"; no notes.
  json plain = {{"name", "v1.2.0"}, {"url", "https://example.test/all"}, {"signature", "YQ=="}};
  // Without `platforms`, the address and signature are taken from the top level of the document.
  auto fallback = update_in_feed(plain.dump(), "1.1.2", kImageKeys);
  ASSERT_TRUE(fallback && *fallback);
  EXPECT_EQ((*fallback)->version, "1.2.0");
  EXPECT_EQ((*fallback)->notes, "");
  EXPECT_EQ((*fallback)->download.url, "https://example.test/all");
}

TEST(UpdateFeed, NoUpdateUnlessTheAnnouncedVersionIsNewer) {
  // Equal, older, or a pre-release of the running version: 1.1.2-rc.1 ranks below 1.1.2, so it is
  // not offered.
  for (const char* version : {"1.1.2", "v1.1.2", "1.1.1", "1.1.2-rc.1", "0.9.0"}) {
    auto feed = feed_with({{"linux-x86_64", kDownload}});
    feed["version"] = version;
    auto found = update_in_feed(feed.dump(), "1.1.2", kFolderKeys);
    // Nothing newer is a normal answer, not a failure: the result holds, but its value is empty.
    ASSERT_TRUE(found) << version << ": " << found.error();
    EXPECT_FALSE(*found) << version;
  }
}

TEST(UpdateFeed, RefusesBrokenAndUnsignedEntries) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Files the download under the one key the folder list asks for, so the error comes from the
  // entry itself and not from a missing platform.
  auto entry = [](json download) { return feed_with({{"linux-x86_64", download}}).dump(); };
  // Rows with several gaps also fix the order of the checks: "bad version" has no signature
  // either, but the version is reported first. A missing, null or empty signature gives the same
  // error.
  const Case cases[] = {
      {"not JSON", "{", "read the update feed: it is not a JSON object"},
      {"array", "[]", "read the update feed: it is not a JSON object"},
      {"no version", json{{"platforms", json::object()}}.dump(),
       "read the update feed: it names no version"},
      {"version not text", json{{"version", 2}}.dump(),
       "read the update feed: `version` is not a text"},
      {"bad version", json{{"version", "1.2"}, {"url", "https://x"}}.dump(),
       "read the update feed: its version \"1.2\" is not a semantic version"},
      {"notes not text", json{{"version", "2.0.0"}, {"notes", 1}}.dump(),
       "read the update feed: `notes` is not a text"},
      {"no downloads", json{{"version", "2.0.0"}}.dump(),
       "read the update feed: it has no downloads"},
      {"platforms not object", json{{"version", "2.0.0"}, {"platforms", "x"}}.dump(),
       "read the update feed: `platforms` is not an object"},
      {"other platform only", feed_with({{"darwin-aarch64", kDownload}}).dump(),
       "read the update feed: it has no download for linux-x86_64"},
      {"no signature", entry({{"url", "https://example.test/app"}}),
       "read the update feed: the download for linux-x86_64 is not signed"},
      {"null signature", entry({{"url", "https://example.test/app"}, {"signature", nullptr}}),
       "read the update feed: the download for linux-x86_64 is not signed"},
      {"empty signature", entry({{"url", "https://example.test/app"}, {"signature", ""}}),
       "read the update feed: the download for linux-x86_64 is not signed"},
      {"plain http", entry({{"url", "http://example.test/app"}, {"signature", "c2ln"}}),
       "read the update feed: the download for linux-x86_64 is not an https address"},
      {"no url", entry({{"signature", "c2ln"}}),
       "read the update feed: the download for linux-x86_64 has no address"},
      {"entry not object", entry("https://example.test/app"),
       "read the update feed: the download for linux-x86_64 is not an object"},
  };
  for (const auto& c : cases) {
    auto found = update_in_feed(c.text, "1.1.2", kFolderKeys);
    ASSERT_FALSE(found) << c.name;
    EXPECT_EQ(found.error(), c.error) << c.name;
  }
}

TEST(SignedVersion, MustBeStatedAndEqualTheAnnouncedOne) {
  const std::string missing =
      "The update signature does not specify the version it was signed for, which "
      "`requireSignedVersion` requires. Re-sign and re-publish this release, or disable "
      "`requireSignedVersion`.";
  auto differs = [](const std::string& signed_for, const std::string& announced) {
    return "The update was signed for version " + signed_for +
           " but the update endpoint announced version " + announced +
           ". The endpoint response may have been tampered with to force installing a "
           "different release.";
  };
  struct Case {
    std::string comment;
    std::string announced;
    // Empty when the comment is to be accepted.
    std::string error;
  };
  const Case cases[] = {
      {"timestamp:1\tfile:app\tversion:1.2.0", "1.2.0", ""},
      {"timestamp:1\tversion:v1.2.0", "1.2.0", ""},
      {"timestamp:1\tfile:app\thashed", "1.2.0", missing},
      {"timestamp:1\tversion:", "1.2.0", missing},
      {"timestamp:1\tversion:1.1.9", "1.2.0", differs("1.1.9", "1.2.0")},
      {"version:1.2.0+other", "1.2.0", differs("1.2.0+other", "1.2.0")},
      {"version:latest", "1.2.0", differs("latest", "1.2.0")},
      {"version:1.2.0\x01", "1.2.0", differs("1.2.0\\u0001", "1.2.0")},
  };
  for (const auto& c : cases) {
    auto result = check_signed_version(c.comment, c.announced);
    if (c.error.empty()) {
      EXPECT_TRUE(result) << c.comment;
    } else {
      ASSERT_FALSE(result) << c.comment;
      EXPECT_EQ(result.error(), c.error) << c.comment;
    }
  }
}

}  // namespace
}  // namespace qm::updater
