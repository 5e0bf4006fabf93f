#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "util/result.h"

namespace qm::platform {

// Held by the running instance: a lock file and a listening socket that a later
// launch hands its command line and working folder to.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // Calls `on_second_launch` on the UI thread for each hand-over.
  virtual void watch(
      std::function<void(std::vector<std::string> args, std::string cwd)> on_second_launch) = 0;
};

struct SecondLaunch {};  // another instance runs and has taken the hand-over

// Becomes the one running instance for `identifier`, or hands over to the one that runs.
Result<std::variant<std::unique_ptr<InstanceLock>, SecondLaunch>> claim_single_instance(
    std::string_view identifier, const std::vector<std::string>& args);

}  // namespace qm::platform
