#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "util/result.h"

namespace qm {

// Largest offset or size a zip record without ZIP64 fields can hold.
inline constexpr std::uint64_t kZipClassicLimit = 0xFFFFFFFFu;

// Streams a zip archive into an open, seekable file, one DEFLATE entry at a time:
// level 6, DOS date 1980-01-01 00:00, no extra fields, no folder entries. Names are stored
// as given; the UTF-8 flag is set only on names that are valid UTF-8, so a raw name from
// the disk is kept byte for byte and not claimed to be text.
// More than 65,534 entries or a central directory past 4 GiB get ZIP64 end records;
// an entry that would start or grow past 4 GiB fails instead of being written wrongly.
// Failures are the cause text only; the caller adds the path.
class ZipWriter {
 public:
  // `fd` stays owned by the caller; the archive starts at its current offset 0.
  // `limit` exists for tests; real archives use the classic limit.
  explicit ZipWriter(int fd, std::uint64_t limit = kZipClassicLimit);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  Status begin_entry(std::string_view name);
  Status write(std::string_view bytes);
  Status end_entry();
  // Writes the central directory and end records; the file is not flushed here.
  Status finish();

  std::uint64_t entry_count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
  };

  Status deflate_some(std::string_view bytes, int flush);
  Status emit(const void* data, std::size_t size);
  Status flush_buffer();
  Status failed(std::string cause);

  int fd_;
  std::uint64_t limit_;
  z_stream stream_{};
  bool stream_ready_ = false;
  bool in_entry_ = false;
  bool finished_ = false;
  std::string error_;
  std::uint64_t offset_ = 0;  // bytes emitted so far, buffered ones included
  std::vector<unsigned char> buffer_;
  std::vector<Entry> entries_;
  Entry current_;
};

}  // namespace qm
