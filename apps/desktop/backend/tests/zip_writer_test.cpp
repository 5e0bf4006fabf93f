/*
 * Writes archives through ZipWriter and reads them back with the zip checks from the test support
 * code. The writer expects a fixed order: begin_entry, any number of writes, end_entry, and one
 * finish after the last entry. It writes to a descriptor that it is handed, which Fd opens and
 * closes around it. The cases go from ordinary entries to an empty archive, more entries than the
 * classic format can count, and offsets beyond the addressable limit.
 */
#include "vault/zip_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "support/temp_dir.h"
#include "support/zip_check.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Owns the descriptor for one scope. Declare it before the writer that uses it: destruction runs
// in reverse, so the file is still open while the writer goes away.
struct Fd {
  explicit Fd(const fs::path& path)
      : fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {}
  ~Fd() { ::close(fd); }
  int fd;
};

// The fixed seed repeats the same bytes on each run. Random bytes hardly compress, so an entry's
// size in the archive stays close to its input size.
std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(size, '\0');
  for (auto& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

TEST(ZipWriter, EntriesReadBackWithFixedHeaders) {
  test::TempDir dir;
  const auto archive = dir.path() / "a.zip";
  struct Case {
    std::string name;
    std::string bytes;
  };
  std::string text;
  // Repetitive text of about 429 KB that compresses well, as a contrast to the random entry, which
  // does not.
  for (int i = 0; i < 20000; ++i) text += "- [ ] task line " + std::to_string(i) + "\n";
  const std::vector<Case> cases = {
      {"Tasks/active/2025-03-01-call-bank--a1b2c3d4.md", "---\ntitle: Call\n---\n# Call\n"},
      {"Tasks/active/caf\u00e9 \u2713 \"q\".md", ""},
      {".quillmark/matrices.json", text},
      {"Archive/random.bin", random_bytes(3 * 1024 * 1024 + 17, 7)},
  };
  {
    // The inner scope closes the file before it is read back.
    Fd out(archive);
    ZipWriter writer(out.fd);
    for (const auto& c : cases) {
      ASSERT_TRUE(writer.begin_entry(c.name));
      // Odd-sized pieces cross every internal buffer boundary.
      for (std::size_t at = 0; at < c.bytes.size(); at += 70001) {
        ASSERT_TRUE(writer.write(std::string_view(c.bytes).substr(at, 70001)));
      }
      ASSERT_TRUE(writer.end_entry());
    }
    ASSERT_TRUE(writer.finish());
  }
  EXPECT_EQ(test::unzip_test(archive), 0);
  const auto listing = test::inspect_zip(archive);
  ASSERT_EQ(listing.error, "");
  ASSERT_EQ(listing.items.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& item = listing.items[i];
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(item.name, cases[i].name);
    EXPECT_EQ(item.sha256, test::sha256_hex(cases[i].bytes));
    EXPECT_EQ(item.size, cases[i].bytes.size());
    // Bit 11 marks the name as UTF-8 and is expected for plain ASCII names too. Bit 3 is clear, so
    // no data descriptor follows the entry.
    EXPECT_EQ(item.flags, 0x0800);
    EXPECT_EQ(item.method, 8);
    // The earliest date the format can hold, so the headers do not depend on the clock.
    EXPECT_EQ(item.date, "1980-1-1 0:0:0");
    EXPECT_EQ(item.extra, 0u);
    EXPECT_TRUE(item.level6_size);
  }
}

TEST(ZipWriter, EmptyArchiveIsValid) {
  test::TempDir dir;
  const auto archive = dir.path() / "empty.zip";
  {
    Fd out(archive);
    ZipWriter writer(out.fd);
    ASSERT_TRUE(writer.finish());
  }
  // 22 bytes is a bare end of central directory record without a comment.
  EXPECT_EQ(fs::file_size(archive), 22u);
  const auto listing = test::inspect_zip(archive);
  EXPECT_EQ(listing.error, "");
  EXPECT_TRUE(listing.items.empty());
}

TEST(ZipWriter, ManyEntriesGetZip64EndRecords) {
  test::TempDir dir;
  const auto archive = dir.path() / "many.zip";
  // Above 65,535, the most a 16-bit entry count can hold, so the real count needs the ZIP64
  // records.
  constexpr int kCount = 70000;
  {
    Fd out(archive);
    ZipWriter writer(out.fd);
    for (int i = 0; i < kCount; ++i) {
      ASSERT_TRUE(writer.begin_entry("Tasks/active/" + std::to_string(i) + ".md"));
      ASSERT_TRUE(writer.write(std::to_string(i)));
      ASSERT_TRUE(writer.end_entry());
    }
    ASSERT_TRUE(writer.finish());
  }
  EXPECT_EQ(test::unzip_test(archive), 0);
  const auto listing = test::inspect_zip(archive);
  ASSERT_EQ(listing.error, "");
  ASSERT_EQ(listing.items.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(listing.items.back().name, "Tasks/active/69999.md");
  EXPECT_EQ(listing.items.back().sha256, test::sha256_hex("69999"));
}

TEST(ZipWriter, EntryStartingPastTheLimitFailsAndDirectoryPastItUsesZip64) {
  test::TempDir dir;
  const auto archive = dir.path() / "limit.zip";
  const std::string bytes = random_bytes(3000, 3);
  Fd out(archive);
  // The second argument lowers the offset limit to 4096 bytes, so no huge file is needed. What
  // counts is where an entry starts: a.md starts at 0 and b.md a little past 3000, both allowed,
  // while the next would start past 6000.
  ZipWriter writer(out.fd, 4096);
  ASSERT_TRUE(writer.begin_entry("Tasks/a.md"));
  ASSERT_TRUE(writer.write(bytes));
  ASSERT_TRUE(writer.end_entry());
  ASSERT_TRUE(writer.begin_entry("Tasks/b.md"));
  ASSERT_TRUE(writer.write(bytes));
  ASSERT_TRUE(writer.end_entry());
  // The archive now ends past the limit: a further entry cannot be addressed ...
  const auto refused = writer.begin_entry("Tasks/c.md");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("4 GiB"), std::string::npos) << refused.error();
  EXPECT_FALSE(writer.finish());  // ... and the writer stays failed.

  // Without the refused entry, a directory beyond the limit is reached through ZIP64.
  const auto second = dir.path() / "limit64.zip";
  // A fresh file and writer, since the first writer stays failed after its refusal.
  Fd out2(second);
  ZipWriter writer2(out2.fd, 4096);
  for (const char* name : {"Tasks/a.md", "Tasks/b.md"}) {
    ASSERT_TRUE(writer2.begin_entry(name));
    ASSERT_TRUE(writer2.write(bytes));
    ASSERT_TRUE(writer2.end_entry());
  }
  ASSERT_TRUE(writer2.finish());
  const auto listing = test::inspect_zip(second);
  ASSERT_EQ(listing.error, "");
  ASSERT_EQ(listing.items.size(), 2u);
  // This entry starts below the limit and ends above it, and must still read back whole.
  EXPECT_EQ(listing.items[1].sha256, test::sha256_hex(bytes));
}

}  // namespace
}  // namespace qm
