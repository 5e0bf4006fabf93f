/*
 * Plays the user's browser during a sign-in. Opening an address records it and starts a thread
 * that fetches it, follows one redirect by hand and stores the outcome as a future. Tests collect
 * the outcomes in the order the addresses were opened.
 */
#include "support/browser_opener.h"

#include "base/http_client.h"

namespace qm::test {

namespace {

BrowserOpener::Visit play(std::string url, std::function<std::string(const std::string&)> rewrite) {
  BrowserOpener::Visit visit;
  visit.authorize_url = url;
  http::Request authorize;
  authorize.url = url;
  auto redirect = http::send(authorize);
  if (!redirect) {
    visit.error = redirect.error().detail;
    return visit;
  }
  auto location = redirect->header("location");
  // Integer division groups the status: 302 / 100 is 3. A redirect without a location header also
  // ends the visit here.
  if (redirect->status / 100 != 3 || !location) {
    visit.status = redirect->status;
    visit.error = "no redirect";
    return visit;
  }
  visit.callback_url = rewrite ? rewrite(*location) : *location;
  http::Request callback;
  callback.url = visit.callback_url;
  auto page = http::send(callback);
  if (!page) {
    visit.error = page.error().detail;
    return visit;
  }
  visit.status = page->status;
  visit.page = page->body;
  return visit;
}

}  // namespace

BrowserOpener::~BrowserOpener() {
  // Waits for visits still in progress, since destroying a joinable thread would end the process.
  for (auto& thread : threads_) thread.join();
}

Status BrowserOpener::open_url(const std::string& url) {
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
  if (!finish) return ok();
  // The address and the rewrite function are copied in, so the thread does not touch this object.
  std::packaged_task<Visit()> task(
      [url, rewrite = rewrite_callback] { return play(url, rewrite); });
  // The future must be taken before the task is moved into its thread.
  visits_.push_back(task.get_future());
  threads_.emplace_back(std::move(task));
  return ok();
}

BrowserOpener::Visit BrowserOpener::next_visit() {
  std::future<Visit>* visit = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (taken_ >= visits_.size()) return {"", "", 0, "", "no browser visit"};
    visit = &visits_[taken_++];
  }
  // Waits outside the lock, so further addresses can be opened meanwhile.
  return visit->get();
}

std::vector<std::string> BrowserOpener::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace qm::test
