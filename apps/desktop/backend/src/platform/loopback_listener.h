#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "util/result.h"

namespace qm::platform {

// One accepted connection. Errors are the system's cause text.
class LoopbackConnection {
 public:
  virtual ~LoopbackConnection() = default;
  // Waits up to `limit` for bytes and reads some: 0 means the peer ended its side, nothing
  // that none came in time.
  virtual Result<std::optional<std::size_t>> read_some(std::span<char> buffer,
                                                       std::chrono::milliseconds limit) = 0;
  // Writes every byte, repeating interrupted writes.
  virtual Status write_all(std::string_view bytes) = 0;
  // Ends the connection so that the peer receives everything written: the sending side is
  // shut first and what the peer still sends is read and dropped (bounded) before closing,
  // since closing on unread bytes resets the connection.
  virtual void finish() = 0;
};

// A TCP listener on 127.0.0.1, closed when dropped.
class LoopbackListener {
 public:
  virtual ~LoopbackListener() = default;
  virtual Result<std::uint16_t> port() const = 0;
  // Waits up to `wait` for a connection; nullptr when none came.
  virtual Result<std::unique_ptr<LoopbackConnection>> accept(std::chrono::milliseconds wait) = 0;
};

// Opens listeners on the IPv4 loopback interface at a port the system chooses.
class LoopbackListeners {
 public:
  virtual ~LoopbackListeners() = default;
  virtual Result<std::unique_ptr<LoopbackListener>> listen() = 0;
};

}  // namespace qm::platform
