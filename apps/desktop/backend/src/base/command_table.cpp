/*
 * Holds commands by name for lookup and gives a sorted list of those names.
 */
#include "base/command_table.h"

#include <algorithm>

namespace qm {

void CommandTable::add(Command command) {
  // Copied first because the command itself is moved into the map. A repeated name replaces the
  // earlier command.
  auto name = command.name;
  commands_.insert_or_assign(std::move(name), std::move(command));
}

const Command* CommandTable::find(std::string_view name) const {
  const auto found = commands_.find(std::string(name));
  return found == commands_.end() ? nullptr : &found->second;
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  out.reserve(commands_.size());
  for (const auto& [name, command] : commands_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qm
