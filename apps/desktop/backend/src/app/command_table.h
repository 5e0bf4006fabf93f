/*
 * Declares the table that ties a command's name to its arguments, the place it runs and the body
 * that answers with JSON or an error.
 */
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/app_context.h"
#include "app/command_args.h"
#include "util/result.h"

namespace qm {

enum class RunsOn { Ui, Task };

using CommandBody = std::function<Result<nlohmann::json>(AppContext&, const Args&)>;

struct Command {
  std::string name;
  // A command that leaves this unset runs as a Task, so Ui must be chosen explicitly.
  RunsOn runs = RunsOn::Task;
  std::vector<ArgSpec> args;  // in reading order
  CommandBody body;
};

class CommandTable {
 public:
  void add(Command command);
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;
  std::size_t size() const { return commands_.size(); }

 private:
  // Adding entries may rehash the map but does not move its elements.
  std::unordered_map<std::string, Command> commands_;
};

// The program's whole table; each module adds its own commands.
CommandTable build_command_table();

}  // namespace qm
