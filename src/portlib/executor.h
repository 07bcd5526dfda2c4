#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace portlib {

// A thread that runs posted work in order: the owner's thread of a window or component. The
// user interface implements it with queued calls into its event loop; tests drain a plain queue.
// Post may be called from any thread and must not run the task before it returns.
class TZlExecutor {
 public:
  virtual ~TZlExecutor() = default;
  virtual void Post(std::function<void()> task) = 0;
};

// Stands for a window handle: it receives trigger messages on its executor's thread. The
// dispatcher posts each message to the executor and waits for it to be handled.
class TZlWindow {
 public:
  explicit TZlWindow(TZlExecutor& executor) : executor_(executor) {}
  virtual ~TZlWindow() = default;
  TZlExecutor& Executor() const { return executor_; }

  virtual void HandleTriggerMessage(uint32_t message, uint32_t wParam, int32_t lParam) = 0;

 private:
  TZlExecutor& executor_;
};

// One blocking send of a message to a window through its executor, with a time-out. Until the
// window's thread starts the call, the sender may give up (time-out,
// stop); a call given up never runs later. Once started, the sender waits for it to finish.
class TZlWindowSend {
 public:
  TZlWindowSend(TZlWindow& window, uint32_t message, uint32_t wParam, int32_t lParam);

  // Posts the call and waits up to the time-out for it to start, then for it to end. True when
  // the call ran; false when it timed out or was cancelled before it started.
  bool Run(std::chrono::milliseconds timeout);
  // Gives up a send that has not started (from any thread); Run then returns false at once.
  void Cancel();
  TZlWindow& Window() const { return window_; }
  // True while the call runs on the given thread.
  bool RunningOn(std::thread::id thread) const;

 private:
  struct TState {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false, done = false, cancelled = false;
    std::thread::id runner;
  };

  TZlWindow& window_;
  uint32_t message_, wParam_;
  int32_t lParam_;
  std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

}  // namespace portlib
