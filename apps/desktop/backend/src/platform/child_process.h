#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace qm::platform {

// One run of a program: no shell, standard input from the null device, both outputs
// captured, killed when it outlives its time limit.
struct ChildRun {
  std::string program;  // a path, or a bare name searched on PATH
  std::vector<std::string> args;
  std::chrono::milliseconds time_limit{30'000};
  // After the exit, how long to wait for each output to reach its end; a descendant
  // that keeps an output open leaves that output empty instead of holding the caller.
  std::chrono::milliseconds output_wait{5'000};
};

struct ChildExit {
  std::uint32_t exit_code = 0;  // 128 + the signal number when a signal ended it
  std::string out;
  std::string err;
};

enum class ChildFailure { NotFound, TimedOut, Failed };

struct ChildError {
  ChildFailure kind = ChildFailure::Failed;
  std::string detail;  // the system's description (empty for TimedOut)
};

// Starts programs and waits for them. `run` blocks for at most the time limit plus the
// output waits; descriptors of this process are never inherited by the program.
class ChildProcesses {
 public:
  virtual ~ChildProcesses() = default;
  virtual std::expected<ChildExit, ChildError> run(const ChildRun& run) = 0;
};

}  // namespace qm::platform
