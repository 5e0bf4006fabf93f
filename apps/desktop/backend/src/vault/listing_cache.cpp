#include "vault/listing_cache.h"

namespace qm {

namespace {

std::int64_t nanoseconds(const struct timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

FileStamp FileStamp::of(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim),
          nanoseconds(info.st_ctim)};
}

std::shared_ptr<const ListedFiles> ListingCache::known(const std::filesystem::path& root) const {
  std::lock_guard guard(lock_);
  if (root != root_) return std::make_shared<ListedFiles>();
  return files_;
}

void ListingCache::remember(const std::filesystem::path& root, ListedFiles files) {
  auto next = std::make_shared<const ListedFiles>(std::move(files));
  std::lock_guard guard(lock_);
  root_ = root;
  files_ = std::move(next);
}

void ListingCache::forget() {
  std::lock_guard guard(lock_);
  root_.clear();
  files_ = std::make_shared<ListedFiles>();
}

ListingCache& task_listing_cache() {
  static ListingCache cache;
  return cache;
}

}  // namespace qm
