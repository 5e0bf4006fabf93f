#include "util/utf8_lossy.h"

#include "util/utf8.h"

namespace qm::utf8 {

namespace {

// Length of the longest valid sequence at the front (0 when the first byte starts none).
std::size_t valid_prefix_scalar(std::string_view text) {
  for (std::size_t n = 1; n <= 4 && n <= text.size(); ++n) {
    if (is_valid(text.substr(0, n))) return n;
  }
  return 0;
}

}  // namespace

std::string to_valid(std::string_view bytes) {
  if (is_valid(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + 8);
  while (!bytes.empty()) {
    const std::size_t n = valid_prefix_scalar(bytes);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace qm::utf8
