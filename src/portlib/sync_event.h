#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace portlib {

// An automatic-reset event: Set wakes one waiter (or the next one to wait), which resets it.
class TZlEvent {
 public:
  void Set() {
    {
      std::lock_guard guard(lock_);
      signalled_ = true;
    }
    changed_.notify_one();
  }
  void Reset() {
    std::lock_guard guard(lock_);
    signalled_ = false;
  }
  // True when the event was set within the time (and is reset again); false on time-out.
  bool Wait(std::chrono::milliseconds timeout) {
    std::unique_lock guard(lock_);
    if (!changed_.wait_for(guard, timeout, [this] { return signalled_; })) return false;
    signalled_ = false;
    return true;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

}  // namespace portlib
