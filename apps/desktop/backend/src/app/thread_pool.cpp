/*
 * Runs queued jobs in order of arrival on detached threads that are started on demand. One mutex
 * guards the queue and the counters; workers release it only while waiting or running a job.
 * Destruction lets the queue run empty and waits for the last worker to leave, since workers use
 * the pool's members.
 */
#include "app/thread_pool.h"

#include <pthread.h>

#include <algorithm>

namespace qm {

ThreadPool::ThreadPool(std::string name, std::size_t core, std::size_t limit,
                       std::chrono::milliseconds idle_timeout)
    : name_(std::move(name)),
      core_(core),
      limit_(std::max(limit, core)),
      idle_timeout_(idle_timeout) {}

ThreadPool::~ThreadPool() {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  drained_.wait(lock, [&] { return threads_ == 0; });
}

std::size_t ThreadPool::thread_count() const {
  std::lock_guard lock(mutex_);
  return threads_;
}

void ThreadPool::submit(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  // The queue already holds the new job: with one idle worker and two waiting jobs, another thread
  // is needed.
  if (idle_ >= jobs_.size()) {
    wake_.notify_one();
  } else if (threads_ < limit_) {
    spawn_locked();
  } else {
    wake_.notify_one();
  }
}

void ThreadPool::spawn_locked() {
  ++threads_;
  std::thread worker([this] { run_worker(); });
  // Linux limits thread names to 15 characters and rejects longer ones.
  const std::string short_name = name_.substr(0, 15);
  pthread_setname_np(worker.native_handle(), short_name.c_str());
  worker.detach();
}

void ThreadPool::run_worker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    const bool woke =
        wake_.wait_for(lock, idle_timeout_, [&] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (jobs_.empty() && (stopping_ || (!woke && threads_ > core_))) break;
    if (jobs_.empty()) continue;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
  --threads_;
  drained_.notify_all();
}

TaskRuntime::TaskRuntime()
    : workers_("qm-worker", std::max(4u, std::thread::hardware_concurrency()), 256),
      blocking_("qm-blocking", 0, 512) {}

}  // namespace qm
