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
  ListingCacheTest() { task_listing_cache().set_settle_margin_ns(0); }
  ~ListingCacheTest() override {
    task_listing_cache().set_settle_margin_ns(ListingCache::kSettleMarginNs);
    task_listing_cache().forget();
  }

  json list(const fs::path& folder) {
    auto answer = call("vault_read_markdown_files", {{"rootPath", folder.string()}});
    EXPECT_TRUE(answer.has_value()) << (answer ? "" : answer.error());
    return answer.value_or(json());
  }
  // Path -> content of a listing.
  static std::map<std::string, std::string> contents(const json& listing) {
    std::map<std::string, std::string> out;
    for (const auto& file : listing["files"]) {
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
  list(root);
  EXPECT_EQ(task_listing_cache().known(root)->size(), 5u);

  const struct stat rewritten = stat_of("Tasks/active/rewritten.md");
  put("Tasks/active/rewritten.md", "AAAA");
  set_mtime("Tasks/active/rewritten.md", rewritten);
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
  EXPECT_EQ(contents(list(root)), expected);
  EXPECT_EQ(task_listing_cache().known(root)->size(), 5u);
}

TEST_F(ListingCacheTest, FilesJustChangedAreNotKeptAndAnotherFolderStartsAfresh) {
  put("Tasks/active/a.md", "a");
  task_listing_cache().set_settle_margin_ns(ListingCache::kSettleMarginNs);
  list(root);
  EXPECT_TRUE(task_listing_cache().known(root)->empty());

  task_listing_cache().set_settle_margin_ns(0);
  list(root);
  const fs::path other = home() / "other";
  ASSERT_TRUE(granted_roots().grant_chosen(other).has_value());
  test::write_file(other / "Tasks/active/a.md", "other");
  EXPECT_EQ(contents(list(other)),
            (std::map<std::string, std::string>{{"Tasks/active/a.md", "other"}}));
  EXPECT_TRUE(task_listing_cache().known(root)->empty());
  EXPECT_EQ(contents(list(root)), (std::map<std::string, std::string>{{"Tasks/active/a.md", "a"}}));
}

// A file that became unreadable is reported, not served from the cache.
TEST_F(ListingCacheTest, ProblemsOfAChangedFileAreReported) {
  put("Tasks/active/a.md", "a");
  list(root);
  put("Tasks/active/a.md", "\xFF");
  const json listing = list(root);
  EXPECT_EQ(listing["files"], json::array());
  EXPECT_EQ(listing["errors"],
            json::array({"Tasks/active/a.md: Task file is not UTF-8 text, so the app leaves it "
                         "unchanged. Save it as UTF-8 to open it."}));
}

}  // namespace
}  // namespace qm
