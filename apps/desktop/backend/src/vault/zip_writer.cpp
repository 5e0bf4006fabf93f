/*
 * Compresses entries through one reused zlib stream into a buffer that is written to the file
 * whenever it fills. Calls must run begin_entry, write as often as needed, end_entry, and finish
 * once after the last entry. Each local header goes out with zeros for checksum and sizes, which
 * end_entry patches in place; finish then builds the central directory from the remembered
 * entries. The first failure is kept in error_, and those four calls return it from then on.
 */
#include "vault/zip_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/utf8.h"

namespace qm {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
constexpr std::uint16_t kUtf8NameFlag = 0x0800;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kVersionNeeded = 20;
constexpr std::uint16_t kVersionNeededZip64 = 45;
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20;  // Unix, 2.0
constexpr std::uint16_t kDosTime = 0x0000;
constexpr std::uint16_t kDosDate = 0x0021;  // 1980-01-01
// The upper 16 bits carry the Unix mode, a regular file with rw-r--r--; this fits the Unix host
// byte in kVersionMadeBy.
constexpr std::uint32_t kExternalAttributes = 0100644u << 16;
constexpr std::size_t kLocalHeaderSize = 30;

// Zip fields are little-endian whatever the machine: 0x0800 is stored as 00 08.
void put16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

ZipWriter::ZipWriter(int fd, std::uint64_t limit) : fd_(fd), limit_(limit) {
  buffer_.reserve(kBufferSize);
  // Negative window bits give raw DEFLATE data without zlib's own header and trailer, as zip
  // entries need. A failure here surfaces at the first begin_entry.
  if (deflateInit2(&stream_, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK) {
    stream_ready_ = true;
  } else {
    error_ = "cannot start the compressor";
  }
}

ZipWriter::~ZipWriter() {
  if (stream_ready_) deflateEnd(&stream_);
}

Status ZipWriter::failed(std::string cause) {
  // The first cause wins, so later errors that only follow from it don't hide it.
  if (error_.empty()) error_ = std::move(cause);
  return fail(error_);
}

Status ZipWriter::flush_buffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    // write() may take fewer bytes than offered, so the loop goes on from `done`; the buffer is
    // cleared only once all of it is out.
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(std::strerror(errno));
    if (n == 0) return failed("the disk accepted no more bytes");
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return ok();
}

Status ZipWriter::emit(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    // At least 1 here, because a full buffer is flushed before the next round; so the loop always
    // advances.
    const std::size_t room = kBufferSize - buffer_.size();
    const std::size_t take = size < room ? size : room;
    buffer_.insert(buffer_.end(), bytes, bytes + take);
    bytes += take;
    size -= take;
    offset_ += take;
    if (buffer_.size() == kBufferSize) {
      if (auto flushed = flush_buffer(); !flushed) return flushed;
    }
  }
  return ok();
}

Status ZipWriter::begin_entry(std::string_view name) {
  if (!error_.empty()) return fail(error_);
  if (in_entry_ || finished_) return failed("entry started out of order");
  // The header stores the name length in 16 bits, so 65,535 bytes is the longest name.
  if (name.empty() || name.size() > 0xFFFF) return failed("entry name has an unusable length");
  if (offset_ >= limit_) {
    return failed("the archive is larger than 4 GiB, the most a zip archive can hold here");
  }
  // A name from the disk that is not UTF-8 is stored as it is, without claiming to be text.
  const std::uint16_t flags = utf8::is_valid(name) ? kUtf8NameFlag : 0;
  const auto crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
  // The offset is taken before the header is emitted, so it points at the header's first byte.
  // Both end_entry and the central directory rely on that.
  current_ = Entry{std::string(name), flags, crc, 0, 0, offset_};
  std::string header;
  put32(header, 0x04034b50);
  put16(header, kVersionNeeded);
  put16(header, current_.flags);
  put16(header, kMethodDeflate);
  put16(header, kDosTime);
  put16(header, kDosDate);
  put32(header, 0);  // crc, sizes: written once the data is known
  put32(header, 0);
  put32(header, 0);
  put16(header, static_cast<std::uint16_t>(name.size()));
  put16(header, 0);  // no extra field
  header += name;
  if (deflateReset(&stream_) != Z_OK) return failed("cannot reset the compressor");
  in_entry_ = true;
  return emit(header.data(), header.size());
}

Status ZipWriter::deflate_some(std::string_view bytes, int flush) {
  unsigned char out[64 * 1024];
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream_.avail_in = static_cast<uInt>(bytes.size());
  for (;;) {
    stream_.next_out = out;
    stream_.avail_out = sizeof out;
    const int status = deflate(&stream_, flush);
    // Z_BUF_ERROR is not a failure: it appears when the round before filled `out` exactly and
    // nothing is left to do.
    if (status == Z_STREAM_ERROR) return failed("the compressor failed");
    const std::size_t produced = sizeof out - stream_.avail_out;
    current_.compressed += produced;
    if (current_.compressed >= kZipClassicLimit) {
      return failed("the compressed file is 4 GiB or larger, too large for a zip archive entry");
    }
    if (auto emitted = emit(out, produced); !emitted) return emitted;
    // Finishing must go on until Z_STREAM_END. Otherwise the piece is done when the input is used
    // up and `out` has room left; a full `out` may mean that more output is waiting.
    if (flush == Z_FINISH) {
      if (status == Z_STREAM_END) return ok();
    } else if (stream_.avail_in == 0 && stream_.avail_out != 0) {
      return ok();
    }
  }
}

Status ZipWriter::write(std::string_view bytes) {
  if (!error_.empty()) return fail(error_);
  if (!in_entry_) return failed("data written outside an entry");
  // The limit itself is refused too, since 0xFFFFFFFF in a size field marks a ZIP64 value:
  // 4,294,967,290 bytes plus 4 pass, plus 5 fail.
  if (current_.size + bytes.size() >= kZipClassicLimit) {
    return failed("the file is 4 GiB or larger, too large for a zip archive entry");
  }
  // zlib counts input in 32-bit units; feed large spans in pieces.
  while (!bytes.empty()) {
    // Pieces of at most 1 GiB: a span of 2.5 GiB goes in as 1, 1 and 0.5.
    const std::string_view piece = bytes.substr(0, 1u << 30);
    current_.crc =
        static_cast<std::uint32_t>(crc32(current_.crc, reinterpret_cast<const Bytef*>(piece.data()),
                                         static_cast<uInt>(piece.size())));
    current_.size += piece.size();
    if (auto done = deflate_some(piece, Z_NO_FLUSH); !done) return done;
    bytes.remove_prefix(piece.size());
  }
  return ok();
}

Status ZipWriter::end_entry() {
  if (!error_.empty()) return fail(error_);
  if (!in_entry_) return failed("entry ended out of order");
  // Pushes out what zlib still holds; an entry without data also gets its valid, empty stream
  // here.
  if (auto done = deflate_some({}, Z_FINISH); !done) return done;
  in_entry_ = false;
  // The local header must be in the file before it is patched. Were it still in the buffer, a
  // later flush would write its zeros over the patched values.
  if (auto flushed = flush_buffer(); !flushed) return flushed;
  std::string sizes;
  put32(sizes, current_.crc);
  put32(sizes, static_cast<std::uint32_t>(current_.compressed));
  put32(sizes, static_cast<std::uint32_t>(current_.size));
  // Checksum and sizes start 14 bytes into the header, after the signature (4) and five 16-bit
  // fields (10). pwrite leaves the file position alone, so the next entry still lands at the end.
  const off_t at = static_cast<off_t>(current_.offset + 14);
  std::size_t done = 0;
  while (done < sizes.size()) {
    const ssize_t n =
        ::pwrite(fd_, sizes.data() + done, sizes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failed(n < 0 ? std::strerror(errno) : "the disk accepted no more bytes");
    done += static_cast<std::size_t>(n);
  }
  // Recorded only after the patch succeeded, so the central directory lists complete entries only.
  entries_.push_back(std::move(current_));
  return ok();
}

Status ZipWriter::finish() {
  if (!error_.empty()) return fail(error_);
  if (in_entry_ || finished_) return failed("archive finished out of order");
  const std::uint64_t directory_offset = offset_;
  for (const Entry& entry : entries_) {
    std::string record;
    put32(record, 0x02014b50);
    put16(record, kVersionMadeBy);
    put16(record, kVersionNeeded);
    put16(record, entry.flags);
    put16(record, kMethodDeflate);
    put16(record, kDosTime);
    put16(record, kDosDate);
    put32(record, entry.crc);
    put32(record, static_cast<std::uint32_t>(entry.compressed));
    put32(record, static_cast<std::uint32_t>(entry.size));
    put16(record, static_cast<std::uint16_t>(entry.name.size()));
    put16(record, 0);  // extra
    put16(record, 0);  // comment
    put16(record, 0);  // disk
    put16(record, 0);  // internal attributes
    put32(record, kExternalAttributes);
    // Fits into 32 bits because begin_entry refused any offset at or above the limit.
    put32(record, static_cast<std::uint32_t>(entry.offset));
    record += entry.name;
    if (auto emitted = emit(record.data(), record.size()); !emitted) return emitted;
  }
  const std::uint64_t directory_size = offset_ - directory_offset;
  const std::uint64_t count = entries_.size();
  std::string tail;
  // The classic end record can't state these values, as all ones are its ZIP64 markers: 65,534
  // entries still fit, 65,535 do not.
  const bool zip64 =
      count >= 0xFFFF || directory_offset >= limit_ || directory_size >= kZipClassicLimit;
  if (zip64) {
    const std::uint64_t record_offset = offset_;
    put32(tail, 0x06064b50);
    // The signature and this field are not counted: 2 + 2 + 4 + 4 + 4 * 8 = 44.
    put64(tail, 44);  // size of the rest of this record
    put16(tail, (3 << 8) | kVersionNeededZip64);
    put16(tail, kVersionNeededZip64);
    put32(tail, 0);
    put32(tail, 0);
    put64(tail, count);
    put64(tail, count);
    put64(tail, directory_size);
    put64(tail, directory_offset);
    // The locator, which leads a reader from the end of the file back to the record above.
    put32(tail, 0x07064b50);
    put32(tail, 0);
    put64(tail, record_offset);
    put32(tail, 1);
  }
  put32(tail, 0x06054b50);
  put16(tail, 0);
  put16(tail, 0);
  const auto count16 = static_cast<std::uint16_t>(count >= 0xFFFF ? 0xFFFF : count);
  put16(tail, count16);
  put16(tail, count16);
  // All ones send the reader to the ZIP64 record for the real value.
  put32(tail, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory_size));
  put32(tail, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory_offset));
  put16(tail, 0);  // comment length
  if (auto emitted = emit(tail.data(), tail.size()); !emitted) return emitted;
  if (auto flushed = flush_buffer(); !flushed) return flushed;
  finished_ = true;
  return ok();
}

}  // namespace qm
