#pragma once

#include <expected>
#include <string>
#include <utility>

namespace qm {

// Errors are values: the text is the user-facing or "action: cause" message.
template <class T>
using Result = std::expected<T, std::string>;

using Status = std::expected<void, std::string>;

inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected<std::string>(std::move(text));
}

inline Status ok() {
  return {};
}

}  // namespace qm
