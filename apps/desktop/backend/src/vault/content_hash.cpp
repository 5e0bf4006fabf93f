/*
 * Computes content hashes of memory or files through the same `ContentHasher`, so equal bytes give
 * equal text either way, and compares such hashes leniently.
 */
#include "vault/content_hash.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "util/unicode_text.h"
#include "vault/safe_file.h"

namespace qm {

namespace {

char lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string content_hash(std::string_view bytes) {
  ContentHasher hasher;
  hasher.update(bytes);
  return hasher.finish();
}

Result<std::string> content_hash_of_file(const std::filesystem::path& path) {
  auto fd = open_regular_for_read(path);
  if (!fd) return fail(fd.error());
  ContentHasher hasher;
  std::array<char, 64 * 1024> buffer;
  // Only a read of 0 bytes ends the file; a short read is hashed as it is and an interrupted one
  // is repeated.
  for (;;) {
    const ssize_t count = ::read(fd->get(), buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      return fail(errno_text(errno));
    }
    if (count == 0) break;
    hasher.update(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
  }
  return hasher.finish();
}

std::string_view trim_hash(std::string_view hash) {
  return unicode::trim(hash);
}

// " AB12\n" equals "ab12". Nothing checks that either side is a well-formed hash, so two blank
// texts are equal as well.
bool same_content_hash(std::string_view expected, std::string_view actual) {
  expected = trim_hash(expected);
  actual = trim_hash(actual);
  if (expected.size() != actual.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (lower_ascii(expected[i]) != lower_ascii(actual[i])) return false;
  }
  return true;
}

}  // namespace qm
