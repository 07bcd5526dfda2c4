#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "portlib/executor.h"

namespace testsupport {

// The owner's thread of a test: posted work waits in a queue until the test thread runs it.
class QueueExecutor : public portlib::TZlExecutor {
 public:
  void Post(std::function<void()> task) override {
    {
      std::lock_guard guard(lock_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
  }

  // Runs what is queued now; returns how many tasks ran.
  int RunPending() {
    std::deque<std::function<void()>> now;
    {
      std::lock_guard guard(lock_);
      now.swap(tasks_);
    }
    for (auto& task : now) task();
    return static_cast<int>(now.size());
  }

  // Runs posted work as it comes until the condition holds or the time is up.
  template <class Condition>
  bool RunUntil(Condition done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (RunPending() > 0) continue;
      std::unique_lock guard(lock_);
      if (posted_.wait_until(guard, std::min(deadline, std::chrono::steady_clock::now() +
                                                           std::chrono::milliseconds(5)),
                             [this] { return !tasks_.empty(); }))
        continue;
      if (std::chrono::steady_clock::now() >= deadline) return done();
    }
    return true;
  }

 private:
  std::mutex lock_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace testsupport
