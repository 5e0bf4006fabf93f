/*
 * Feeds the input lines to the qm-call binary through a file and collects its standard output
 * through a pipe, split at newlines.
 */
#include "support/harness.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace qm::test {

std::vector<std::string> run_qm_call(const std::vector<std::string>& input,
                                     const std::filesystem::path& home) {
  const auto in_path = home / "qm-call-input.jsonl";
  std::ostringstream joined;
  for (const auto& line : input) joined << line << '\n';
  write_file(in_path, joined.str());
  // The XDG variables are unset because they would take precedence over folders derived from HOME.
  // Paths stand in single quotes, so `home` must not contain one.
  const std::string command = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME='" + home.string() +
                              "' '" QM_CALL_BINARY "' < '" + in_path.string() + "' 2>/dev/null";
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A pipe that cannot be opened gives an empty result, the same as a run that prints nothing.
  if (pipe == nullptr) return lines;
  std::string current;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(c);
    }
  }
  ::pclose(pipe);
  return lines;
}

}  // namespace qm::test
