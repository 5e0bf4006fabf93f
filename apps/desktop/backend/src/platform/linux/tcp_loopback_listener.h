#pragma once

#include "platform/loopback_listener.h"

namespace qm::platform {

// Plain IPv4 sockets bound to 127.0.0.1 port 0.
class TcpLoopbackListeners final : public LoopbackListeners {
 public:
  Result<std::unique_ptr<LoopbackListener>> listen() override;
};

}  // namespace qm::platform
