/*
 * Checks that repeated listings of a vault folder through `vault_read_markdown_files` match the
 * disk while a cache stands in between. The tests write files under `root`, list them with
 * `list()`, and compare the path-to-content map from `contents()` or look at the cache's own
 * record through `known_listing()`. The cache is shared by the whole process, so the fixture sets
 * its settle margin before a test and restores margin and contents afterwards. The later tests
 * hand a listing's id back as `since` and expect the difference, or the full folder when that id
 * no longer fits.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "support/vault_fixture.h"
#include "vault/content_hash.h"
#include "vault/listing_cache.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Listings of a folder whose files have all settled, so the cache keeps every file it reads.
class ListingCacheTest : public test::VaultTest {
 protected:
  // With a margin of 0 a file counts as settled at once. Under the default margin the files
  // written here a moment ago would not be kept, and the cache would have nothing to answer from.
  ListingCacheTest() { task_listing_cache().set_settle_margin_ns(0); }
  // The cache outlives the fixture, so the default margin comes back and the remembered listing is
  // dropped. Otherwise the next test in this process would start from this one's state.
  ~ListingCacheTest() override {
    task_listing_cache().set_settle_margin_ns(ListingCache::kSettleMarginNs);
    task_listing_cache().forget();
  }

  // A null `since` asks for the whole folder. A failed call marks the test as failed and gives a
  // null json, so the error is not read as a listing.
  json list(const fs::path& folder, const json& since = nullptr) {
    auto answer =
        call("vault_read_markdown_files", {{"rootPath", folder.string()}, {"since", since}});
    EXPECT_TRUE(answer.has_value()) << (answer ? "" : answer.error());
    return answer.value_or(json());
  }
  // Path -> content of a listing.
  static std::map<std::string, std::string> contents(const json& listing) {
    std::map<std::string, std::string> out;
    for (const auto& file : listing["files"]) {
      // Checking the hash here means that a comparison of contents also proves that the text and
      // hash of an entry belong together, whether read or cached.
      EXPECT_EQ(file["contentHash"], content_hash(file["content"].get<std::string>()));
      out[file["path"]] = file["content"];
    }
    return out;
  }
  void put(const std::string& relative, const std::string& bytes) {
    test::write_file(root / relative, bytes);
  }
  // Gives a file back the modification time it had, as a copy tool or an editor may.
  void set_mtime(const std::string& relative, const struct stat& before) {
    // The order is fixed by `utimensat`: access time first, then modification time. The call
    // itself moves the file's change time to now, so that stamp still differs from the one before.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root / relative).c_str(), times, 0), 0);
  }
  struct stat stat_of(const std::string& relative) {
    struct stat info {};
    EXPECT_EQ(::stat((root / relative).c_str(), &info), 0);
    return info;
  }
};

// Every change since the last listing shows, also one that keeps size and modification time.
TEST_F(ListingCacheTest, ChangedFilesAreReadAgainAndTheRestComesFromTheCache) {
  put("Tasks/active/same.md", "one");
  put("Tasks/active/rewritten.md", "aaaa");
  put("Tasks/active/renamed-over.md", "bbbb");
  put("Tasks/active/removed.md", "gone");
  put("Archive/old.md", "old");
  // Fills the cache with the five files; the changes below are measured against this listing.
  list(root);
  EXPECT_EQ(task_listing_cache().known_listing(root).files->size(), 5u);

  // "aaaa" and "AAAA" are both 4 bytes long and the old modification time is put back, so a check
  // of size and modification time alone would serve the stale text.
  const struct stat rewritten = stat_of("Tasks/active/rewritten.md");
  put("Tasks/active/rewritten.md", "AAAA");
  set_mtime("Tasks/active/rewritten.md", rewritten);
  // Here the path gets another file by rename, again with 4 bytes and the old modification time.
  const struct stat replaced = stat_of("Tasks/active/renamed-over.md");
  put("Tasks/active/next.tmp", "BBBB");
  fs::rename(root / "Tasks/active/next.tmp", root / "Tasks/active/renamed-over.md");
  set_mtime("Tasks/active/renamed-over.md", replaced);
  fs::remove(root / "Tasks/active/removed.md");
  put("Tasks/active/new.md", "new");

  const std::map<std::string, std::string> expected = {{"Archive/old.md", "old"},
                                                       {"Tasks/active/new.md", "new"},
                                                       {"Tasks/active/renamed-over.md", "BBBB"},
                                                       {"Tasks/active/rewritten.md", "AAAA"},
                                                       {"Tasks/active/same.md", "one"}};
  EXPECT_EQ(contents(list(root)), expected);
  // Nothing changed in between, so this second pass shows that what the first one stored is right
  // as well.
  EXPECT_EQ(contents(list(root)), expected);
  // Five files, less the removed one, plus the new one: the entry of a path that is gone must
  // leave the cache.
  EXPECT_EQ(task_listing_cache().known_listing(root).files->size(), 5u);
}

TEST_F(ListingCacheTest, FilesJustChangedAreNotKeptAndAnotherFolderStartsAfresh) {
  put("Tasks/active/a.md", "a");
  task_listing_cache().set_settle_margin_ns(ListingCache::kSettleMarginNs);
  list(root);
  // Under the default margin a file written just now is known by its path, but `kept` stays false,
  // because it could change again without its stamps showing it.
  EXPECT_FALSE(task_listing_cache().known_listing(root).files->at("Tasks/active/a.md").kept);

  task_listing_cache().set_settle_margin_ns(0);
  // Puts "a" into the cache for `root`, so that the next step has an entry that could wrongly
  // carry over.
  list(root);
  const fs::path other = home() / "other";
  ASSERT_TRUE(granted_roots().grant_chosen(other).has_value());
  test::write_file(other / "Tasks/active/a.md", "other");
  // Both folders hold the same relative path with different text, so an entry looked up by
  // relative path alone would answer "a" here.
  EXPECT_EQ(contents(list(other)),
            (std::map<std::string, std::string>{{"Tasks/active/a.md", "other"}}));
  // The cache remembers one folder at a time: listing `other` dropped what was known of `root`,
  // and the next listing of `root` reads it again.
  EXPECT_TRUE(task_listing_cache().known_listing(root).files->empty());
  EXPECT_EQ(contents(list(root)), (std::map<std::string, std::string>{{"Tasks/active/a.md", "a"}}));
}

// A file that became unreadable is reported, not served from the cache.
TEST_F(ListingCacheTest, ProblemsOfAChangedFileAreReported) {
  put("Tasks/active/a.md", "a");
  list(root);
  // The byte 0xFF cannot occur in UTF-8. The size stays at 1 byte, so the old "a" must not be
  // served on the strength of an equal size.
  put("Tasks/active/a.md", "\xFF");
  const json listing = list(root);
  EXPECT_EQ(listing["files"], json::array());
  EXPECT_EQ(listing["errors"],
            json::array({"Tasks/active/a.md: Task file is not UTF-8 text, so the app leaves it "
                         "unchanged. Save it as UTF-8 to open it."}));
}

// Naming the last listing gives only what changed since: the files changed or added, and the
// paths gone (also one listed while it was still changing, or one that can no longer be read).
// Any other name, or a listing of another folder in between, gives every file again.
TEST_F(ListingCacheTest, ANamedListingGivesOnlyTheChangesSince) {
  put("Tasks/active/same.md", "one");
  put("Tasks/active/rewritten.md", "aaaa");
  put("Tasks/active/removed.md", "gone");
  put("Tasks/active/unreadable.md", "soon bad");
  const json first = list(root);
  ASSERT_TRUE(first["listing"].is_string());
  // `removed` and `count` belong to a difference; their absence tells the caller that this answer
  // holds the full folder.
  EXPECT_FALSE(first.contains("removed") || first.contains("count"));

  const struct stat rewritten = stat_of("Tasks/active/rewritten.md");
  put("Tasks/active/rewritten.md", "AAAA");
  set_mtime("Tasks/active/rewritten.md", rewritten);
  fs::remove(root / "Tasks/active/removed.md");
  put("Tasks/active/unreadable.md", "\xff");
  put("Tasks/active/new.md", "new");
  // Listed while still changing: known by its path only, so its removal is reported too.
  task_listing_cache().set_settle_margin_ns(ListingCache::kSettleMarginNs);
  const json second = list(root, first["listing"]);
  EXPECT_EQ(contents(second),
            (std::map<std::string, std::string>{{"Tasks/active/new.md", "new"},
                                                {"Tasks/active/rewritten.md", "AAAA"}}));
  // A file that can no longer be read is gone from the caller's point of view, so it stands here
  // beside the deleted one and also gives the single error below.
  EXPECT_EQ(second["removed"],
            json::array({"Tasks/active/removed.md", "Tasks/active/unreadable.md"}));
  // The count covers the files that now exist and can be read (same, rewritten, new), not the two
  // sent in this answer.
  EXPECT_EQ(second["count"], 3);
  EXPECT_EQ(second["errors"].size(), 1u);
  EXPECT_NE(second["listing"], first["listing"]);

  fs::remove(root / "Tasks/active/new.md");
  const json third = list(root, second["listing"]);
  // Nothing touched `rewritten.md` since the second listing, yet it is sent again: it was too
  // fresh to be kept then, so it cannot be called unchanged. `same.md`, kept from the first
  // listing, stays out.
  EXPECT_EQ(contents(third),
            (std::map<std::string, std::string>{{"Tasks/active/rewritten.md", "AAAA"}}));
  EXPECT_EQ(third["removed"], json::array({"Tasks/active/new.md"}));
  EXPECT_EQ(third["count"], 2);
  task_listing_cache().set_settle_margin_ns(0);

  const std::map<std::string, std::string> all = {{"Tasks/active/rewritten.md", "AAAA"},
                                                  {"Tasks/active/same.md", "one"}};
  // The first id is out of date by now and the others match no listing. The twenty nines exceed
  // the largest unsigned 64-bit number, 18446744073709551615, and must still lead to a full
  // answer, not an error.
  for (const json& since : {first["listing"], json("x1"), json(""), json("99999999999999999999")}) {
    const json again = list(root, since);
    EXPECT_EQ(contents(again), all) << since;
    EXPECT_FALSE(again.contains("removed")) << since;
  }
  // The loop made further listings, so a fresh id is needed before an empty difference can be
  // asked for.
  const json named = list(root);
  const json nothing = list(root, named["listing"]);
  EXPECT_EQ(nothing["files"], json::array());
  EXPECT_EQ(nothing["removed"], json::array());
  // A listing of another folder in between.
  const fs::path other = home() / "other";
  ASSERT_TRUE(granted_roots().grant_chosen(other).has_value());
  test::write_file(other / "Tasks/active/a.md", "other");
  const json before_other = list(root);
  list(other);
  // The id was the latest one for `root` until `other` was listed. With the cache given over to
  // the other folder there is nothing to compare with, so the full folder comes back.
  EXPECT_EQ(contents(list(root, before_other["listing"])), all);
  EXPECT_EQ(call("vault_read_markdown_files", {{"rootPath", root.string()}, {"since", 1}}).error(),
            "invalid args `since` for command `vault_read_markdown_files`: invalid type: "
            "integer, expected a string or null");
}

// The open part lists "Tasks/active" alone, without an id, and leaves the last listing named.
TEST_F(ListingCacheTest, TheOpenPartListsTheActiveTasksAlone) {
  put("Tasks/active/open.md", "open");
  put("Tasks/completed/2025-01/done.md", "done");
  put("Archive/old.md", "old");
  const json whole = list(root);
  const auto open =
      call("vault_read_markdown_files", {{"rootPath", root.string()}, {"part", "open"}});
  ASSERT_TRUE(open.has_value()) << open.error();
  EXPECT_EQ(contents(*open),
            (std::map<std::string, std::string>{{"Tasks/active/open.md", "open"}}));
  EXPECT_FALSE(open->contains("listing"));
  const json since = list(root, whole["listing"]);
  // Had the open part replaced the remembered listing, `whole` would be out of date and its files
  // would be sent again. The count of 3 takes in the completed and archived files too.
  EXPECT_EQ(since["files"], json::array());
  EXPECT_EQ(since["count"], 3);
  EXPECT_EQ(
      call("vault_read_markdown_files", {{"rootPath", root.string()}, {"part", "all"}}).error(),
      "invalid args `part` for command `vault_read_markdown_files`: expected \"open\" or null");
}

}  // namespace
}  // namespace qm
