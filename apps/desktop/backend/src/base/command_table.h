#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/command_args.h"
#include "util/result.h"

namespace qm {

// The context every body receives; defined with the platform services it carries.
struct AppContext;

enum class RunsOn { Ui, Task };

// A command's answer keeps the key order its body gave (records keep their declared order).
using CommandValue = nlohmann::ordered_json;

using CommandBody = std::function<Result<CommandValue>(AppContext&, const Args&)>;

struct Command {
  std::string name;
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
  std::unordered_map<std::string, Command> commands_;
};

}  // namespace qm
