/*
 * Writes a shell script that stands in for the `lms` program and steers it through files in one
 * state folder. The setters write those files, and each run of the script reads them afresh, so a
 * test can change behaviour between runs. The script writes back too: starting or stopping the
 * server creates or removes `running`, and runs() and running() read what it left behind.
 */
#include "support/fake_lms.h"

#include <sstream>

#include "support/temp_dir.h"

namespace qm::test {

namespace {

// The key is the first argument, or `server-` plus the second, so `server start --port 1234` looks
// up `server-start.*` and takes the port from `$4`. The log line comes before the delay, so a slow
// run shows up while it still sleeps. An `.out` file replaces the built-in behaviour whole:
// `server start` then leaves `running` alone, as it also does when an `.exit` file exists. The
// `.hold` child inherits standard output and keeps it open for three seconds after the script
// ends.
std::string tool_script(const std::filesystem::path& state) {
  // The folder lands between single quotes in the script, so its path must not contain one.
  return "#!/bin/sh\nS='" + state.string() + R"sh('
PATH=/usr/bin:/bin
key="$1"
[ "$1" = server ] && key="server-$2"
for a in "$@"; do printf '[%s]' "$a"; done >> "$S/runs.log"
echo >> "$S/runs.log"
[ -f "$S/$key.delay" ] && sleep "$(cat "$S/$key.delay")"
[ -f "$S/$key.err" ] && cat "$S/$key.err" >&2
[ -f "$S/$key.hold" ] && { sleep 3 & }
if [ -f "$S/$key.out" ]; then
  cat "$S/$key.out"
else
  case "$key" in
    server-status)
      if [ -f "$S/running" ]; then printf '{"running":true,"port":%s}\n' "$(cat "$S/running")"
      else echo '{"running":false}'; fi ;;
    server-start)
      [ -f "$S/$key.exit" ] || { echo "$4" > "$S/running"; echo "Success! Server is now running on port $4"; } ;;
    server-stop)
      [ -f "$S/$key.exit" ] || { rm -f "$S/running"; echo "Stopped the server on port 1234."; } ;;
    ls) cat "$S/installed.json" 2>/dev/null ;;
    ps) cat "$S/loaded.json" 2>/dev/null ;;
    load) echo "Model loaded." ;;
  esac
fi
[ -f "$S/$key.exit" ] && exit "$(cat "$S/$key.exit")"
exit 0
)sh";
}

}  // namespace

FakeLms::FakeLms(const std::filesystem::path& program, const std::filesystem::path& state)
    : state_(state) {
  std::filesystem::create_directories(state);
  write_file(program, tool_script(state));
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  // Both listings start as empty arrays, so `ls` and `ps` print valid JSON before a test sets
  // anything.
  set_installed("[]");
  set_loaded("[]");
}

void FakeLms::set(const std::string& subcommand, const std::string& what,
                  const std::string& value) {
  // For example, set("ls", "exit", "3") writes `ls.exit`, and later `ls` runs end with status 3.
  write_file(state_ / (subcommand + "." + what), value);
}

void FakeLms::set_running(int port) {
  write_file(state_ / "running", std::to_string(port));
}

void FakeLms::set_stopped() {
  std::filesystem::remove(state_ / "running");
}

void FakeLms::set_installed(const std::string& json) {
  write_file(state_ / "installed.json", json);
}

void FakeLms::set_loaded(const std::string& json) {
  write_file(state_ / "loaded.json", json);
}

std::vector<std::string> FakeLms::runs() const {
  std::vector<std::string> lines;
  // Before the first run there is no log; it reads as empty text and gives no entries.
  std::istringstream log(read_file(state_ / "runs.log"));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

bool FakeLms::running() const {
  return std::filesystem::exists(state_ / "running");
}

std::string installed_listing_with_decoys() {
  // The first entry's path begins with `google/gemma-4-26b-a4b`, the second entry's key, so a
  // plain text search for that key stops at the wrong model.
  return R"([
  {"type": "llm", "modelKey": "google/gemma-4-e4b", "displayName": "Gemma 4 E4B",
   "publisher": "google", "architecture": "gemma4", "format": "gguf", "paramsString": "26B",
   "path": "google/gemma-4-26b-a4b-GGUF/gemma-4-26b-a4b-Q4_K_M.gguf", "sizeBytes": 4000000000},
  {"type": "llm", "modelKey": "google/gemma-4-26b-a4b", "displayName": "Gemma 4 26B A4B",
   "publisher": "google", "architecture": "gemma4", "format": "gguf", "paramsString": "26B",
   "path": "google/gemma-4-26b-a4b/gemma-4-26b-a4b-Q4_K_M.gguf", "sizeBytes": 16000000000},
  {"type": "embedding", "modelKey": "text-embedding-nomic-embed-text-v1.5",
   "publisher": "nomic-ai", "format": "gguf", "sizeBytes": 84000000}
])";
}

}  // namespace qm::test
