/*
 * Tests the commands that list the task folder: which files appear, in what order, with which hash
 * and time, and which problems become error lines instead of failing the whole call. Most tests
 * lay out real files under the granted root, run a command through the fixture and compare the
 * JSON answer. Paths are expected in byte order, while error lines follow the order of the walk,
 * which depends on the file system, so tests sort them or work out that order themselves. The last
 * tests check the prewritten answer text and the content hash directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdio>
#include <map>

#include "support/vault_fixture.h"
#include "util/json_text.h"
#include "vault/content_hash.h"
#include "vault/listing_cache.h"
#include "vault/task_listing.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class TaskListingTest : public test::VaultTest {
 protected:
  // Expects the command to succeed. A failure is recorded with its error text and gives JSON null.
  // Tests that expect a refusal use call() instead.
  json list(std::string_view command = "vault_read_markdown_files") {
    auto answer = call(command, {{"rootPath", root.string()}});
    EXPECT_TRUE(answer.has_value()) << (answer ? "" : answer.error());
    return answer.value_or(json());
  }
  // Keeps the order of the answer, so comparing the result checks sorting as well as membership.
  static std::vector<std::string> paths(const json& listing) {
    std::vector<std::string> out;
    for (const auto& file : listing["files"]) out.push_back(file["path"]);
    return out;
  }
  void put(const std::string& relative, const std::string& bytes = "x") {
    test::write_file(root / relative, bytes);
  }
};

// Takes the hash from the system's sha256sum, so the expected value does not come from the code
// under test. That tool prints the 64 hex digits first, and only those are read.
std::string sha256sum(const fs::path& file) {
  const std::string command = "sha256sum '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[65] = {};
  const std::size_t read = std::fread(buffer, 1, 64, pipe);
  ::pclose(pipe);
  return std::string(buffer, read);
}

TEST_F(TaskListingTest, EnsureCreatesTheLayoutAndTellsWhetherTheRootExisted) {
  // The fixture grants the root without creating it, so the first call reports false and creates
  // it; the second finds it and reports true.
  EXPECT_EQ(call("vault_ensure", {{"rootPath", root.string()}}).value(), false);
  for (const char* folder : {"Tasks/active", "Tasks/completed", "Archive", ".quillmark/trash"}) {
    EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
  }
  // The layout has folders only. The matrix list stays absent, which its read command reports as
  // null.
  EXPECT_FALSE(fs::exists(root / ".quillmark/matrices.json"));
  EXPECT_EQ(call("vault_ensure", {{"rootPath", root.string()}}).value(), true);
  EXPECT_EQ(call("vault_ensure", {{"rootPath", "/not/granted"}}).error(),
            "The app does not have your permission to use the task folder at /not/granted. "
            "Nothing in it was changed. Choose the folder again to let the app open it.");
}

// Covers both sides of the filter. The extension is case-sensitive, so x.MD is left out; a hidden
// file is left out, but a hidden folder such as .sync is entered; and Notes lies outside the
// folders that are walked. A conflict copy is missing from the main listing and appears only under
// its own command.
TEST_F(TaskListingTest, ListsMarkdownFilesSortedByBytesWithTimeAndHash) {
  put("Tasks/active/a.md", "---\nid: a\n---\n# A\n");
  put("Tasks/active/B.md", "\xEF\xBB\xBFline\r\n");
  put("Archive/2024/old.md");
  put("Tasks/.sync/x.md");
  put("Tasks/active/x.MD");
  put("Tasks/active/.draft.md");
  put("Tasks/active/notes.txt");
  put("Tasks/active/a.conflict-1700000000000.md", "theirs");
  put("Notes/n.md");
  // The time is 1700000000 seconds and 123456 microseconds. In milliseconds that is 1700000000123,
  // with the remaining 456 microseconds dropped.
  struct timeval times[2] = {{1700000000, 123456}, {1700000000, 123456}};
  ::utimes((root / "Tasks/active/a.md").c_str(), times);

  const json listing = list();
  // In byte order "B" (0x42) comes before "a" (0x61), and "." (0x2E) comes before both.
  EXPECT_EQ(paths(listing), (std::vector<std::string>{"Archive/2024/old.md", "Tasks/.sync/x.md",
                                                      "Tasks/active/B.md", "Tasks/active/a.md"}));
  EXPECT_EQ(listing["errors"], json::array());
  const json& a = listing["files"][3];
  EXPECT_EQ(a["content"], "---\nid: a\n---\n# A\n");
  EXPECT_EQ(a["mtimeMs"], 1700000000123u);
  EXPECT_EQ(a["contentHash"], sha256sum(root / "Tasks/active/a.md"));
  // The byte order mark and the carriage return must come through unchanged, since the hash
  // describes the bytes on disk.
  EXPECT_EQ(listing["files"][2]["content"], "\xEF\xBB\xBFline\r\n");

  const json copies = list("vault_list_conflict_copies");
  EXPECT_EQ(paths(copies), std::vector<std::string>{"Tasks/active/a.conflict-1700000000000.md"});
  EXPECT_EQ(copies["files"][0]["content"], "theirs");
}

TEST_F(TaskListingTest, SizeLimitEncodingAndKindProblemsBecomeErrorLines) {
  // 1048576 bytes is 1024 * 1024 and still accepted; one byte more is refused.
  put("Tasks/active/limit.md", std::string(1048576, 'a'));
  put("Tasks/active/over.md", std::string(1048577, 'a'));
  put("Tasks/active/latin1.md", "caf\xE9");
  fs::create_directories(root / "Tasks/active");
  // Opening a named pipe for reading normally waits for a writer, so a listing that treated it as
  // a file could hang here.
  ASSERT_EQ(::mkfifo((root / "Tasks/active/pipe.md").c_str(), 0600), 0);
  const json listing = list();
  EXPECT_EQ(paths(listing), std::vector<std::string>{"Tasks/active/limit.md"});
  std::vector<std::string> errors = listing["errors"];
  // Directory order is not fixed, so the lines are sorted before they are compared.
  std::sort(errors.begin(), errors.end());
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Tasks/active/latin1.md: Task file is not UTF-8 text, so the app leaves it "
                        "unchanged. Save it as UTF-8 to open it.",
                        "Tasks/active/over.md: Task file is larger than 1 MB, so the app leaves it "
                        "unchanged.",
                        "Tasks/active/pipe.md: not a regular file",
                    }));
}

// The bytes 0xFF and 0xFE never occur in valid UTF-8. In the error line each is replaced by
// U+FFFD, written EF BF BD, so that the answer itself stays valid text.
TEST_F(TaskListingTest, NamesThatAreNotUtf8AreReportedNotShortened) {
  put("Tasks/bad\xFF/a.md");
  put("Tasks/active/b\xFE.md");
  put("Tasks/a.md");
  const json listing = list();
  // Without the check, Tasks/bad\xFF/a.md would be listed as Tasks/a.md a second time.
  EXPECT_EQ(paths(listing), std::vector<std::string>{"Tasks/a.md"});
  std::vector<std::string> errors = listing["errors"];
  std::sort(errors.begin(), errors.end());
  const std::string message =
      ": The name is not UTF-8 text, so the app leaves it unchanged. Rename it to open it.";
  // The badly named folder gives one line for itself and none for the file inside it.
  EXPECT_EQ(errors, (std::vector<std::string>{"Tasks/active/b\xEF\xBF\xBD.md" + message,
                                              "Tasks/bad\xEF\xBF\xBD" + message}));
}

// Each link tests a different danger: a second path to the same file, a file and a folder outside
// the root, and a loop back to a parent. Only the real path may be listed.
TEST_F(TaskListingTest, LinksAreNeverFollowedInsideTheWalk) {
  const fs::path outside = home() / "outside";
  test::write_file(outside / "secret.md", "s");
  put("Archive/real/a.md");
  fs::create_directory_symlink(root / "Archive/real", root / "Archive/old");
  fs::create_symlink(outside / "secret.md", root / "Archive/link.md");
  fs::create_directory_symlink(outside, root / "Archive/out");
  fs::create_directory_symlink(root / "Archive", root / "Archive/loop");
  EXPECT_EQ(paths(list()), std::vector<std::string>{"Archive/real/a.md"});

  // Nothing has created Tasks so far, so the name is free for the link. A top folder that is
  // itself a link fails the whole command instead of adding an error line.
  fs::create_directory_symlink(outside, root / "Tasks");
  EXPECT_EQ(call("vault_read_markdown_files", {{"rootPath", root.string()}}).error(),
            "Path leaves the vault through a link: " + (root / "Tasks").string());
}

// Three degrees of damage: a missing Tasks folder still lets Archive be listed, a plain file in
// its place gives an error line, and a missing root makes each reading command fail with the same
// advice.
TEST_F(TaskListingTest, MissingFoldersAndPlainFileTasks) {
  put("Archive/a.md");
  EXPECT_EQ(paths(list()), std::vector<std::string>{"Archive/a.md"});
  put("Tasks", "not a folder");
  EXPECT_EQ(list()["errors"], json({"Tasks: Not a directory"}));

  fs::remove_all(root);
  const std::string gone = "The task folder is no longer at " + root.string() +
                           ". It may have been moved, renamed, or deleted. Choose it again in "
                           "Settings.";
  for (const char* command :
       {"vault_read_markdown_files", "vault_list_conflict_copies", "vault_read_matrices"}) {
    EXPECT_EQ(call(command, {{"rootPath", root.string()}}).error(), gone) << command;
  }
}

TEST_F(TaskListingTest, MatrixListIsReturnedRawWithinItsLimit) {
  // Answers the raw result, because this test looks at both values and errors.
  const auto read = [&] { return call("vault_read_matrices", {{"rootPath", root.string()}}); };
  fs::create_directories(root);
  EXPECT_EQ(read().value(), nullptr);
  // 262144 is 256 * 1024, the largest size accepted. Blanks alone are not valid JSON, so getting
  // them back shows that the text is returned without being parsed.
  put(".quillmark/matrices.json", std::string(262144, ' '));
  EXPECT_EQ(read().value(), std::string(262144, ' '));
  const std::string refused = ".quillmark/matrices.json is not a matrix list this app wrote.";
  put(".quillmark/matrices.json", std::string(262145, ' '));
  EXPECT_EQ(read().error(), refused);
  fs::remove(root / ".quillmark/matrices.json");
  // The link's target lies inside the root and holds valid JSON, so it is refused for being a
  // link.
  test::write_file(root / "m.json", "{}");
  fs::create_symlink(root / "m.json", root / ".quillmark/matrices.json");
  EXPECT_EQ(read().error(), refused);
  // The name must be freed before each new kind of entry, as mkfifo fails when it already exists.
  fs::remove(root / ".quillmark/matrices.json");
  ASSERT_EQ(::mkfifo((root / ".quillmark/matrices.json").c_str(), 0600), 0);
  EXPECT_EQ(read().error(), refused);
  fs::remove(root / ".quillmark/matrices.json");
  fs::create_directories(root / ".quillmark/matrices.json");
  EXPECT_EQ(read().error(), refused);
  fs::remove(root / ".quillmark/matrices.json");
  // A regular file of allowed size with a bad byte gets the encoding message, not the refusal used
  // above.
  put(".quillmark/matrices.json", "\xFF");
  EXPECT_EQ(read().error(),
            ".quillmark/matrices.json: Task file is not UTF-8 text, so the app leaves it "
            "unchanged. Save it as UTF-8 to open it.");
}

// Files are read by several threads; the answer must be what one walk in order gives: every
// file with its own text and hash, and the error lines in the order the walk meets the files.
TEST_F(TaskListingTest, ManyFoldersReadTogetherKeepTheWalksOrder) {
  std::map<std::string, std::string> good;
  for (int folder = 0; folder < 90; ++folder) {  // more folders than one batch holds open
    for (int i = 0; i < 7; ++i) {
      const std::string relative =
          "Tasks/completed/m" + std::to_string(folder) + "/t" + std::to_string(i) + ".md";
      // The value counts from 0 to 629 over all files, so each remainder occurs 70 times: 70 files
      // with bad encoding, 70 named pipes and 490 good files, mixed across the folders.
      const int kind = (folder * 7 + i) % 9;
      if (kind == 0) {
        put(relative, "caf\xE9 " + relative);
      } else if (kind == 4) {
        fs::create_directories((root / relative).parent_path());
        ASSERT_EQ(::mkfifo((root / relative).c_str(), 0600), 0);
      } else {
        // Text and length differ from file to file, so content attached to the wrong path would be
        // noticed.
        good[relative] = "# " + relative + "\n" + std::string(folder * 31 + i, 'n');
        put(relative, good[relative]);
      }
    }
  }
  // Worked out from a plain walk after all files exist. Nothing changes the folders afterwards, so
  // the listing should meet the entries in the same order.
  std::vector<std::string> expected_errors;
  for (const auto& entry : fs::recursive_directory_iterator(root / "Tasks")) {
    const std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_fifo()) expected_errors.push_back(relative + ": not a regular file");
    if (entry.is_regular_file() && !good.contains(relative)) {
      expected_errors.push_back(relative +
                                ": Task file is not UTF-8 text, so the app leaves it unchanged. "
                                "Save it as UTF-8 to open it.");
    }
  }

  const json first = list();
  ASSERT_EQ(first["files"].size(), good.size());
  // The map is ordered by the bytes of the path, the same order the listing promises, so both can
  // be walked side by side.
  auto expected = good.begin();
  for (const auto& file : first["files"]) {
    EXPECT_EQ(file["path"], expected->first);
    EXPECT_EQ(file["content"], expected->second);
    EXPECT_EQ(file["contentHash"], content_hash(expected->second));
    ++expected;
  }
  EXPECT_EQ(first["errors"], json(expected_errors));
  // Once the files have settled the cache keeps them; a listing from it answers the same
  // (under an id of its own).
  task_listing_cache().set_settle_margin_ns(0);
  // Checks that an id is present, then removes it, since it differs between listings of the same
  // files.
  const auto files_and_errors = [](json listing) {
    EXPECT_TRUE(listing["listing"].is_string());
    listing.erase("listing");
    return listing;
  };
  // With the margin at zero even files written a moment ago may be kept. The first call can fill
  // the cache and the second can answer from it.
  EXPECT_EQ(files_and_errors(list()), files_and_errors(first));
  EXPECT_EQ(files_and_errors(list()), files_and_errors(first));
  // The cache is shared beyond this test, so its usual margin is put back and its entries are
  // dropped.
  task_listing_cache().set_settle_margin_ns(ListingCache::kSettleMarginNs);
  task_listing_cache().forget();
}

// The answer is written without a value tree; it must read exactly as the library writes
// the same record.
TEST(ListingAnswer, IsTheLibrarysTextOfTheRecord) {
  const auto check = [](TaskFileList list) {
    // The list is moved into the answer below, so the expected text is built from a copy.
    const TaskFileList copy = list;
    // The ordered type keeps members as inserted; the default one would sort them and put content
    // before path.
    nlohmann::ordered_json tree = {{"files", nlohmann::ordered_json::array()},
                                   {"errors", copy.errors}};
    for (const auto& file : copy.files) {
      tree["files"].push_back({{"path", file.path},
                               {"content", file.content},
                               {"mtimeMs", file.mtime_ms},
                               {"contentHash", file.content_hash}});
    }
    EXPECT_EQ(prewritten_text(listing_answer(std::move(list))),
              tree.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  };
  // Holds what needs care in JSON text: quotes, a backslash, a tab, a control character,
  // characters of two and four bytes, and an invalid byte that must be replaced.
  TaskFileList list;
  list.files.push_back({"Tasks/active/a.md",
                        "---\r\nid: \"a\"\t\\\x01\n# caf\xC3\xA9 \xF0\x9F\x98\x80\n",
                        1700000000123ULL, std::string(64, 'f')});
  list.files.push_back({"Archive/b.md", "", 0, "00"});
  list.errors = {"Tasks/c.md: bad \xFF byte", "Tasks: gone"};
  check(list);
  // Long lists are written in parts; each count splits them differently.
  for (const int count : {1, 3, 5, 9, 31}) {
    TaskFileList many;
    for (int i = 0; i < count; ++i) {
      // File i starts with i quotes, each written as two characters, so the escaped size grows
      // differently from the raw size.
      many.files.push_back({"Tasks/t" + std::to_string(i) + ".md",
                            std::string(i, '"') + "\n" + std::to_string(i),
                            static_cast<std::uint64_t>(i), std::string(64, 'a')});
    }
    check(many);
  }
  EXPECT_EQ(prewritten_text(listing_answer(TaskFileList{})), R"({"files":[],"errors":[]})");
}

// Uses the published SHA-256 values of the empty text and "abc". The comparison ignores letter
// case and surrounding white space, but a hash one digit short does not match.
TEST(ContentHash, MatchesSha256AndComparesLoosely) {
  EXPECT_EQ(content_hash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(content_hash("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string hash = content_hash("abc");
  std::string upper = hash;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_TRUE(same_content_hash(upper, hash));
  EXPECT_TRUE(same_content_hash(" " + hash + "\n", hash));
  EXPECT_FALSE(same_content_hash("unexpected-file", hash));
  EXPECT_FALSE(same_content_hash(hash.substr(1), hash));
}

}  // namespace
}  // namespace qm
