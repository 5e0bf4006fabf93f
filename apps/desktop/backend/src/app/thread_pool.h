#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm {

// A pool that keeps `core` threads and grows up to `limit` when every thread is busy,
// so a job that blocks for a long time never holds the others back. Extra threads
// end after they have been idle for a while.
class ThreadPool {
 public:
  ThreadPool(std::string name, std::size_t core, std::size_t limit,
             std::chrono::milliseconds idle_timeout = std::chrono::seconds(10));
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void submit(std::function<void()> job);
  std::size_t thread_count() const;

 private:
  void spawn_locked();
  void run_worker();

  std::string name_;
  std::size_t core_;
  std::size_t limit_;
  std::chrono::milliseconds idle_timeout_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::function<void()>> jobs_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

// The async runtime: a worker pool for task commands and a separate pool for
// long blocking work (transcription, waiting on a browser, starting a server).
class TaskRuntime {
 public:
  TaskRuntime();
  void spawn(std::function<void()> job) { workers_.submit(std::move(job)); }
  void spawn_blocking(std::function<void()> job) { blocking_.submit(std::move(job)); }

 private:
  ThreadPool workers_;
  ThreadPool blocking_;
};

}  // namespace qm
