#pragma once

#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

namespace qm::platform::gui {

// Large command answers waiting for the page to fetch them as bytes from the asset scheme,
// under /answers/{random token}: so they cross to the page without becoming a string of the
// program's own JavaScript engine. Each is handed out once; one never fetched is dropped a
// minute later. UI thread only.
class HeldAnswers {
 public:
  HeldAnswers() = default;
  ~HeldAnswers();
  HeldAnswers(const HeldAnswers&) = delete;
  HeldAnswers& operator=(const HeldAnswers&) = delete;

  static constexpr std::string_view kPathPrefix = "/answers/";
  static constexpr gint64 kKeptUs = 60 * G_USEC_PER_SEC;

  // Keeps the bytes (takes a reference) and gives the path they are fetched from; empty when
  // no random token could be drawn.
  std::string hold(GBytes* bytes);
  // The bytes held under this path, now no longer held (the caller owns the reference); null
  // for any other path.
  GBytes* take(std::string_view path);

  std::size_t size() const { return held_.size(); }

 private:
  struct Held {
    std::string path;
    GBytes* bytes;
    gint64 since_us;
  };
  void drop_expired(gint64 now_us);

  std::vector<Held> held_;
};

}  // namespace qm::platform::gui
