/*
 * Checks the log from text cleaning and timestamps up to the files on disk: line format,
 * permissions, rotation, the cut of renderer reports and the state with logging off. Fixture tests
 * begin with a log that already holds the start line. The rotation tests overwrite that file to
 * set an exact size, then append and compare sizes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <thread>

#include "base/log.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Logging is process-wide: each test starts it in its own folder and stops it again.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { init_logging_in(dir_.path()); }
  void TearDown() override { stop_logging_for_tests(); }
  fs::path log() const { return dir_.path() / "app.log"; }
  fs::path previous() const { return dir_.path() / "app.1.log"; }
  test::TempDir dir_;
};

TEST(LogText, CleaningTable) {
  struct Case {
    std::string in, out;
  };
  // A CRLF pair gives one separator, while two line feeds give two, so blank lines stay visible.
  // Tabs and other control characters become one space each. The literal is split after \x7f
  // because the following d would be read as another hex digit.
  const Case cases[] = {
      {"", ""},
      {"first\r\nsecond", "first | second"},
      {"first\rsecond", "first | second"},
      {"first\u2028second", "first | second"},
      {"first\u2029second", "first | second"},
      {"first\n", "first | "},
      {"a\n\nb", "a |  | b"},
      {"a\tb\u0085c\x7f"
       "d\x01",
       "a b c d "},
      {"emoji \U0001F600 nbsp\u00A0", "emoji \U0001F600 nbsp\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_log_text(c.in), c.out) << c.in;
}

TEST(LogText, Timestamps) {
  EXPECT_EQ(format_log_timestamp(1741503900), "2025-03-09T07:05:00Z");
  // Times before the epoch are clamped to it.
  EXPECT_EQ(format_log_timestamp(-5), "1970-01-01T00:00:00Z");
  // 2000 is divisible by 400, so it has a leap day although it is a century year.
  EXPECT_EQ(format_log_timestamp(951782400), "2000-02-29T00:00:00Z");
}

TEST_F(LogTest, StartLineAndEmptyTextFormat) {
  append_log_line("INFO", "");
  const std::string text = test::read_file(log());
  // regex_match must cover the whole file, so an extra line fails too. Empty text still leaves the
  // space after the level.
  const std::regex pattern(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO Quillmark AI 1\.1\.2 started\n)"
                           R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO \n)");
  EXPECT_TRUE(std::regex_match(text, pattern)) << text;
}

TEST_F(LogTest, FilesArePrivate) {
  struct stat info {};
  ASSERT_EQ(::stat(log().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  ASSERT_EQ(::stat(dir_.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700);
}

TEST_F(LogTest, RotatesOnlyPastTheLimit) {
  // A line is "YYYY-MM-DDThh:mm:ssZ INFO " (26 bytes) + text + "\n".
  const std::string fill(1'048'500, 'x');
  test::write_file(log(), fill);
  test::write_file(previous(), "old generation");
  // 26 + 49 + 1 = 76 bytes, and 1,048,500 + 76 lands on the limit, which does not rotate yet.
  append_log_line("INFO", std::string(76 - 27, 'a'));  // exactly 1,048,576
  EXPECT_EQ(fs::file_size(log()), 1'048'576u);
  EXPECT_EQ(test::read_file(previous()), "old generation");
  // Any further line would pass the limit, so the full file replaces the old generation first and
  // the new log holds just this line: 26 + 1 + 1 = 28 bytes.
  append_log_line("INFO", "b");
  EXPECT_EQ(fs::file_size(previous()), 1'048'576u);
  EXPECT_EQ(fs::file_size(log()), 28u);
}

TEST_F(LogTest, EmptyLogTakesAHugeLineWithoutRotating) {
  fs::remove(log());
  test::write_file(log(), "");
  append_log_line("INFO", std::string(2 * 1024 * 1024, 'z'));
  EXPECT_FALSE(fs::exists(previous()));
  EXPECT_GT(fs::file_size(log()), 2u * 1024 * 1024);
}

TEST_F(LogTest, TwoThreadsPastTheLimitRotateOnce) {
  // Six bytes are left, so the first 45-byte line rotates. All 100 lines take 4,500 bytes, far
  // from a second rotation.
  test::write_file(log(), std::string(1'048'570, 'x'));
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 50; ++i) append_log_line("INFO", "line from a thread");
    });
  }
  for (auto& t : threads) t.join();
  // The full generation went to app.1.log once; every new line is kept.
  EXPECT_GE(fs::file_size(previous()), 1'048'570u);
  const std::string current = test::read_file(log());
  EXPECT_EQ(std::count(current.begin(), current.end(), '\n'), 100);
}

TEST_F(LogTest, RendererReportIsCutByScalarValue) {
  std::string report;
  for (int i = 0; i < 7'999; ++i) report += "a";
  // This is scalar value 8,000 and is kept; the one appended in the call below is number 8,001 and
  // is cut.
  report += "\U0001F600";
  log_renderer_error(report + "\U0001F600");
  std::string text = test::read_file(log());
  EXPECT_NE(text.find(" RENDERER " + report + "\n"), std::string::npos);
  std::string wide;
  // 8,000 emoji are 32,000 bytes and stay whole, so the limit does not count bytes.
  for (int i = 0; i < 8'000; ++i) wide += "\U0001F600";
  log_renderer_error(wide);
  text = test::read_file(log());
  EXPECT_NE(text.find(" RENDERER " + wide + "\n"), std::string::npos);
}

TEST(LogOff, WritesNothingAndRaisesNothing) {
  stop_logging_for_tests();
  test::TempDir dir;
  append_log_line("WARN", "nobody hears this");
  EXPECT_FALSE(current_log_folder());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace qm
