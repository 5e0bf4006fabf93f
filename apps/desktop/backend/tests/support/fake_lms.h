#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm::test {

// LM Studio's command-line tool as a shell script with a state folder: the server's
// port while it runs, the installed and loaded listings, and per subcommand ("server-status",
// "server-start", "server-stop", "ls", "ps", "load") an exit code, standard error, a delay,
// replacement output and a descendant that keeps standard output open. Every run appends
// its arguments to a log.
class FakeLms {
 public:
  // Writes the tool to `program` (made executable).
  FakeLms(const std::filesystem::path& program, const std::filesystem::path& state);

  void set(const std::string& subcommand, const std::string& what, const std::string& value);
  void set_running(int port);
  void set_stopped();
  void set_installed(const std::string& json);
  void set_loaded(const std::string& json);

  // One entry per run: each argument in brackets, such as "[ls][--json]".
  std::vector<std::string> runs() const;
  bool running() const;

 private:
  std::filesystem::path state_;
};

// LM Studio's listing shape, with decoy strings (architecture, format, publisher, size,
// path) of another model before the wanted model's key.
std::string installed_listing_with_decoys();

}  // namespace qm::test
