#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "util/result.h"

namespace qm::ai {

// Time limits of LM Studio's command-line tool, by command.
struct LmsLimits {
  std::chrono::seconds status{30};
  std::chrono::seconds start{60};
  std::chrono::seconds list{30};
  std::chrono::seconds load{300};
  std::chrono::seconds stop{30};
};

// How the tool is found and run.
struct LmsTool {
  platform::ChildProcesses* processes = nullptr;  // none: every run fails
  std::optional<std::filesystem::path> home;      // searched before PATH
  LmsLimits limits;
  std::chrono::milliseconds output_wait{5'000};  // per output, after the exit
};

// The tool of this user's HOME (the process's HOME when set and not empty).
LmsTool lms_tool(platform::ChildProcesses& processes);

struct LmsOutput {
  std::uint32_t exit_code = 0;
  std::string out;
  std::string err;
};

// $HOME/.lmstudio/bin/lms, then $HOME/.cache/lm-studio/bin/lms (the first that is a
// file), otherwise the bare name `lms` for the PATH search.
std::string find_lms(const std::optional<std::filesystem::path>& home);

// One run with any exit code; killed at the time limit.
Result<LmsOutput> run_lms(const LmsTool& tool, const std::vector<std::string>& args,
                          std::chrono::seconds limit);

// One run that must exit with 0; answers its standard output.
Result<std::string> run_lms_checked(const LmsTool& tool, const std::vector<std::string>& args,
                                    std::chrono::seconds limit);

inline constexpr std::uint16_t kManagedLocalPort = 1234;

}  // namespace qm::ai
