#pragma once

#include <cstdint>
#include <string_view>

#include "ai/local_runtime/lms_tool.h"
#include "util/result.h"

namespace qm::ai {

// The server state as LM Studio's tool reports it.
struct LocalRuntimeStatus {
  enum class State { Running, Stopped, Unknown };
  State state = State::Unknown;
  std::uint16_t port = 0;  // when Running
};

Result<LocalRuntimeStatus> lmstudio_server_status(const LmsTool& tool);

// For a base URL of http on a loopback host with the explicit port 1234: the server runs
// there (started when it was not), and the model is installed and loaded. Any other URL is
// left alone. Starting after a "stopped" probe makes this process the server's owner.
Status ensure_lmstudio_ready(const LmsTool& tool, std::string_view base_url,
                             std::string_view model);

// Stops the server when this process started it and it still runs on 1234; answers
// whether it was stopped. The ownership ends unless the stop itself failed.
Result<bool> stop_local_runtime_if_owned(const LmsTool& tool);

}  // namespace qm::ai
