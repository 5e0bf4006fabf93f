#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qm {

// What identifies one version of a file without reading it. A rewrite changes the
// change time (which no program can set back) or the inode (a rename into place).
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t ctime_ns = 0;

  static FileStamp of(const struct stat& info);
  bool operator==(const FileStamp&) const = default;
};

// A task file as last read: its hash, kept with the stamp it had. The text is not kept (the
// page holds it already); an unchanged file is read again but neither checked nor hashed.
// A file listed while it was still changing is known by its path alone (not kept).
struct ListedFile {
  FileStamp stamp;
  std::string content_hash;
  std::uint64_t mtime_ms = 0;
  bool kept = true;
};

using ListedFiles = std::unordered_map<std::string, ListedFile>;  // by vault-relative path

// What the last listing of a folder kept, with the id its answer carried.
struct KnownListing {
  std::shared_ptr<const ListedFiles> files;
  std::uint64_t id = 0;
};

// The task files of the folder listed last, so that a listing reads only the files that
// changed since. One folder is kept; listing another one starts afresh.
class ListingCache {
 public:
  // The files known for this root (empty for another root; never changed afterwards), with the
  // id of the listing that kept them (0 for another root).
  KnownListing known_listing(const std::filesystem::path& root) const;
  // Replaces what is known with the files of a finished listing of this root; gives that
  // listing's id, never given before in this process.
  std::uint64_t remember(const std::filesystem::path& root, ListedFiles files);
  void forget();

  // A file is kept only when its last change lies this far before the read: a change within
  // the file system's timestamp tick would otherwise leave the stamp as it was.
  std::int64_t settle_margin_ns() const { return settle_margin_ns_.load(); }
  void set_settle_margin_ns(std::int64_t margin) { settle_margin_ns_.store(margin); }
  static constexpr std::int64_t kSettleMarginNs = 2'000'000'000;

 private:
  std::atomic<std::int64_t> settle_margin_ns_{kSettleMarginNs};
  mutable std::mutex lock_;
  std::filesystem::path root_;
  std::shared_ptr<const ListedFiles> files_ = std::make_shared<ListedFiles>();
  std::uint64_t id_ = 0;
  // Ids start at a random point, so a page never names another process's listing by chance.
  std::uint64_t last_id_ = first_id();
  static std::uint64_t first_id();
};

// The process-wide cache of the task-file listing.
ListingCache& task_listing_cache();

}  // namespace qm
