#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

// One entry as Python's zipfile reads it.
struct ZipItem {
  std::string name;
  std::string sha256;  // of the stored bytes, lower-case hex
  std::uint64_t size = 0;
  std::uint64_t compressed = 0;
  int flags = 0;
  int method = 0;
  std::string date;          // "Y-M-D h:m:s"
  std::size_t extra = 0;     // length of the local and central extra fields together
  bool level6_size = false;  // compressed size equals zlib level 6 raw deflate of the bytes
};

struct ZipListing {
  std::string error;  // empty when zipfile read and tested every entry
  std::vector<ZipItem> items;
};

// Reads and checks an archive with Python's zipfile (testzip, then every entry).
ZipListing inspect_zip(const std::filesystem::path& archive);

// Exit status of `unzip -tq` on the archive.
int unzip_test(const std::filesystem::path& archive);

std::string sha256_hex(const std::string& bytes);

// One entry's name exactly as stored, and whether it carries the UTF-8 flag (bit 11).
struct StoredName {
  std::string bytes;
  bool utf8_flag = false;
};

// The stored names of every entry, read by Python's zipfile; empty when it cannot read them.
std::vector<StoredName> stored_names(const std::filesystem::path& archive);

// Extracts the archive into `into` with "unzip", "bsdtar" or "python" (zipfile); answers
// the tool's exit status.
int extract_with(const std::string& tool, const std::filesystem::path& archive,
                 const std::filesystem::path& into);

}  // namespace qm::test
