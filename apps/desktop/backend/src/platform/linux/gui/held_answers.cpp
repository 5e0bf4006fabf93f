/*
 * Keeps byte blocks in a list, each under a path that ends in a random token, until it is taken or
 * expires. hold adds a reference and take passes that same reference to its caller, so one is
 * dropped here on expiry or in the destructor. Expiry has no timer: hold and take run it first,
 * and old bytes stay in memory until the next call.
 */
#include "platform/linux/gui/held_answers.h"

#include <sys/random.h>

#include <array>
#include <cerrno>

#include "util/hex_text.h"

namespace qm::platform::gui {

namespace {

// 128 random bits as 32 lower-case hexadecimal digits; empty when the kernel gives none.
std::string random_token() {
  std::array<unsigned char, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // May deliver fewer bytes than asked or be interrupted by a signal, so the loop asks for the
    // rest.
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    got += static_cast<std::size_t>(n);
  }
  return hex_text(bytes.data(), bytes.size());
}

}  // namespace

HeldAnswers::~HeldAnswers() {
  for (const Held& held : held_) g_bytes_unref(held.bytes);
}

void HeldAnswers::drop_expired(gint64 now_us) {
  std::erase_if(held_, [now_us](const Held& held) {
    if (now_us - held.since_us < kKeptUs) return false;
    g_bytes_unref(held.bytes);
    return true;
  });
}

std::string HeldAnswers::hold(GBytes* bytes) {
  const gint64 now = g_get_monotonic_time();
  drop_expired(now);
  const std::string token = random_token();
  if (token.empty()) return {};
  std::string path = std::string(kPathPrefix) + token;
  held_.push_back({path, g_bytes_ref(bytes), now});
  return path;
}

GBytes* HeldAnswers::take(std::string_view path) {
  drop_expired(g_get_monotonic_time());
  for (auto it = held_.begin(); it != held_.end(); ++it) {
    if (it->path != path) continue;
    GBytes* bytes = it->bytes;
    held_.erase(it);
    return bytes;
  }
  return nullptr;
}

}  // namespace qm::platform::gui
