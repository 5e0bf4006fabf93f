#pragma once

#include "platform/child_process.h"

namespace qm::platform {

// posix_spawn with an argument vector; each output is drained by its own thread from the
// start, the exit is polled every 25 ms so the deadline can be kept.
class PosixChildProcesses final : public ChildProcesses {
 public:
  std::expected<ChildExit, ChildError> run(const ChildRun& run) override;
};

}  // namespace qm::platform
