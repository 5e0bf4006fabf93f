/*
 * Checks zip archives with tools independent of the application: Python's zipfile, unzip and
 * bsdtar. Each check builds a shell command from quoted paths, runs it through one pipe helper and
 * turns the output or exit status into a plain result. The longer Python scripts are written to a
 * temporary folder first, which lives until the function returns. The programs must be on the
 * PATH.
 */
#include "support/zip_check.h"

#include <openssl/evp.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace qm::test {

namespace {

// Prints one JSON object whether or not the archive could be read, since exceptions end up in its
// error text. The extra length adds the central field to the two-byte length at offset 28 of the
// local header. The level 6 check uses window bits of -15, which means raw deflate with no zlib
// header, and compares lengths only, not the compressed bytes.
constexpr const char* kInspector = R"PY(
import hashlib, json, sys, zipfile, zlib
out = {"error": "", "items": []}
try:
    with zipfile.ZipFile(sys.argv[1]) as z:
        bad = z.testzip()
        if bad is not None:
            out["error"] = "bad entry " + bad
        for info in z.infolist():
            data = z.read(info)
            c = zlib.compressobj(6, zlib.DEFLATED, -15)
            deflated = c.compress(data) + c.flush()
            out["items"].append({
                "name": info.filename, "sha256": hashlib.sha256(data).hexdigest(),
                "size": info.file_size, "compressed": info.compress_size,
                "flags": info.flag_bits, "method": info.compress_type,
                "date": "%d-%d-%d %d:%d:%d" % info.date_time,
                "extra": len(info.extra), "level6": len(deflated) == info.compress_size})
        # local headers: read each one's extra length directly
        with open(sys.argv[1], "rb") as raw:
            for item, info in zip(out["items"], z.infolist()):
                raw.seek(info.header_offset + 28)
                item["extra"] += int.from_bytes(raw.read(2), "little")
except Exception as e:
    out["error"] = type(e).__name__ + ": " + str(e)
print(json.dumps(out))
)PY";

// Collects standard output only; a caller that wants error output too must redirect it in the
// command.
std::string run(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  // Reads until end of file before closing, so a program with much output is never stuck on a full
  // pipe.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  const int raw = ::pclose(pipe);
  // A shell ended by a signal has no exit code and is reported as -1.
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

// Wraps a path in single quotes, where the shell expands nothing. A quote inside closes the text,
// adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (char c : path.string()) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

ZipListing inspect_zip(const std::filesystem::path& archive) {
  TempDir scratch;
  const auto script = scratch.path() / "inspect.py";
  write_file(script, kInspector);
  int status = 0;
  const std::string text = run("python3 " + quoted(script) + " " + quoted(archive), &status);
  ZipListing listing;
  // Parsing without exceptions lets a missing interpreter or a crashed script show up as an error
  // text holding whatever was printed.
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    listing.error = "inspector output: " + text;
    return listing;
  }
  listing.error = parsed["error"].get<std::string>();
  for (const auto& item : parsed["items"]) {
    // Filled by position, so this order must match the field order of ZipItem.
    listing.items.push_back({item["name"], item["sha256"], item["size"], item["compressed"],
                             item["flags"], item["method"], item["date"], item["extra"],
                             item["level6"]});
  }
  return listing;
}

int unzip_test(const std::filesystem::path& archive) {
  int status = 0;
  run("unzip -tq " + quoted(archive) + " >/dev/null 2>&1", &status);
  return status;
}

std::vector<StoredName> stored_names(const std::filesystem::path& archive) {
  // zipfile decodes a name without the flag as CP437, which maps every byte one to one.
  static constexpr const char* kScript =
      "import sys, zipfile\n"
      "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
      "    utf8 = bool(i.flag_bits & 0x800)\n"
      "    raw = i.filename.encode('utf-8' if utf8 else 'cp437')\n"
      "    print(int(utf8), raw.hex())\n";
  TempDir scratch;
  const auto script = scratch.path() / "names.py";
  write_file(script, kScript);
  int status = 0;
  const std::string text = run("python3 " + quoted(script) + " " + quoted(archive), &status);
  std::vector<StoredName> names;
  // A script that failed gives no names at all, even if it had printed some.
  if (status != 0) return names;
  std::size_t at = 0;
  // Each line is a flag digit, a space and the name in hex. "1 6162" becomes the name "ab" with
  // the flag set; the hex starts at index 2.
  while (at + 2 <= text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    StoredName name{"", line[0] == '1'};
    for (std::size_t i = 2; i + 1 < line.size(); i += 2) {
      name.bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
    }
    names.push_back(name);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return names;
}

int extract_with(const std::string& tool, const std::filesystem::path& archive,
                 const std::filesystem::path& into) {
  std::string command;
  if (tool == "unzip") {
    command = "unzip -q " + quoted(archive) + " -d " + quoted(into);
  } else if (tool == "bsdtar") {
    command = "bsdtar -xf " + quoted(archive) + " -C " + quoted(into);
  } else {
    // Any tool name other than the two above ends up here.
    command =
        "python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' " +
        quoted(archive) + " " + quoted(into);
  }
  int status = 0;
  run(command + " >/dev/null 2>&1", &status);
  return status;
}

std::string sha256_hex(const std::string& bytes) {
  unsigned char digest[32];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Each byte gives two digits, high half first, so the 32-byte digest becomes 64 characters.
  for (unsigned i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace qm::test
