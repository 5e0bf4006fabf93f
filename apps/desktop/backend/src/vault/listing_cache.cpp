/*
 * Keeps the last listing of one folder as a map that is never edited, only replaced. Readers get a
 * shared pointer under the lock, so they can go on using an older map after remember or forget has
 * put another in its place.
 */
#include "vault/listing_cache.h"

#include <random>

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

KnownListing ListingCache::known_listing(const std::filesystem::path& root) const {
  std::lock_guard guard(lock_);
  if (root != root_) return {std::make_shared<ListedFiles>(), 0};
  return {files_, id_};
}

std::uint64_t ListingCache::remember(const std::filesystem::path& root, ListedFiles files) {
  auto next = std::make_shared<const ListedFiles>(std::move(files));
  std::lock_guard guard(lock_);
  root_ = root;
  files_ = std::move(next);
  id_ = ++last_id_;
  return id_;
}

std::uint64_t ListingCache::first_id() {
  // The added 1 keeps ids clear of 0, which means no listing. A draw of 3 gives 3145729, and
  // remember counts up first, so the first id handed out is 3145730.
  std::random_device random;
  return (static_cast<std::uint64_t>(random()) << 20) + 1;
}

void ListingCache::forget() {
  std::lock_guard guard(lock_);
  // last_id_ is left alone, so ids given before are not given again.
  root_.clear();
  files_ = std::make_shared<ListedFiles>();
  id_ = 0;
}

ListingCache& task_listing_cache() {
  static ListingCache cache;
  return cache;
}

}  // namespace qm
