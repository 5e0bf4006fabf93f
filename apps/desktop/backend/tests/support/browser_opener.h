#pragma once

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/opener.h"

namespace qm::test {

// An opener that plays the browser with a real HTTP client: it fetches the authorize
// address, follows its redirect to the loopback callback and keeps the page it got. Runs
// on its own thread, as a browser would, so the sign-in can start waiting.
class BrowserOpener final : public platform::Opener {
 public:
  struct Visit {
    std::string authorize_url;
    std::string callback_url;
    long status = 0;
    std::string page;   // the callback's answer body
    std::string error;  // a transport failure
  };

  ~BrowserOpener() override;

  Status open_folder(const std::filesystem::path&) override { return ok(); }
  Status reveal_file(const std::filesystem::path&) override { return ok(); }
  Status open_text_file(const std::filesystem::path&) override { return ok(); }
  Status open_url(const std::string& url) override;

  // Changes the callback address before it is visited (a tampered or foreign redirect).
  std::function<std::string(const std::string&)> rewrite_callback;
  // Off: the browser opens and the user never finishes.
  bool finish = true;

  // The next finished visit (waits for it).
  Visit next_visit();
  std::vector<std::string> opened() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  std::vector<std::thread> threads_;
  std::deque<std::future<Visit>> visits_;  // stable while more are added
  std::size_t taken_ = 0;
};

}  // namespace qm::test
