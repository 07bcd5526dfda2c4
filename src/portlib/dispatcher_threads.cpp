// Starting and stopping the workers, and the dispatch thread.
#include <utility>

#include "dispatcher.h"
#include "errors.h"

namespace portlib {

namespace {

constexpr std::chrono::milliseconds kStartWait{3000};
constexpr std::chrono::milliseconds kDispatchWait{50};
// With no armed timer or status trigger nothing is due: the dispatch thread sleeps until input,
// a nudge or this heartbeat, so an idle port costs next to nothing.
constexpr std::chrono::milliseconds kIdleWait{1000};

}  // namespace

void TZlBaseDispatcher::BeginWorkers() {
  if (workersStarted_ || dispatchThread_.joinable())
    throw EZlException::CreateWithText("Dispatcher already started.");
  workersStarted_ = true;
  kill_ = false;
  failureReported_ = false;
  inputQueue_.Reset();
  threadStarted_.Reset();
}

void TZlBaseDispatcher::StartWorkers() {
  BeginWorkers();
  StartDispatchThread();
}

void TZlBaseDispatcher::StartDispatchThread() {
  dispatchThread_ = std::thread(&TZlBaseDispatcher::DispatchThreadMain, this);
  AwaitWorkerStart();
}

// A worker that does not acknowledge in time is not an error: it runs on its own.
void TZlBaseDispatcher::AwaitWorkerStart() { threadStarted_.Wait(kStartWait); }

void TZlBaseDispatcher::WorkerStarted() {
  ++activeThreads_;
  threadStarted_.Set();
}

void TZlBaseDispatcher::WorkerEnded(int32_t errorCode) {
  if (errorCode < 0 && !failureReported_.exchange(true)) {
    SetKill();
    WakeWorkers();
    auto alive = alive_;
    owner_.Executor().Post([alive, this, errorCode] {
      if (*alive) owner_.DispatcherFailed(*this, errorCode);
    });
  }
  if (--activeThreads_ == 0) workersStarted_ = false;
}

void TZlBaseDispatcher::StopWorkers() {
  SetKill();
  WakeWorkers();
  JoinDispatchThread();
  workersStarted_ = false;
}

void TZlBaseDispatcher::WakeWorkers() {
  inputQueue_.Abandon();
  {
    std::lock_guard dispatch(dispatchLock_);
  }
  roomFreed_.notify_all();
  std::lock_guard data(dataLock_);
  if (pendingSend_) pendingSend_->Cancel();
}

bool TZlBaseDispatcher::NeedsTicking() const {
  std::lock_guard data(dataLock_);
  return triggers_.AnyArmed();
}

void TZlBaseDispatcher::JoinDispatchThread() {
  if (dispatchThread_.joinable()) dispatchThread_.join();
}

void TZlBaseDispatcher::DispatchThreadMain() {
  WorkerStarted();
  while (!Killed()) {
    if (inputQueue_.WaitForBuffer(NeedsTicking() ? kDispatchWait : kIdleWait) == TWaitResult::Abandoned ||
        Killed())
      break;
    DispatchPass();
    TimerPass();
    if (Killed() || ClosePending()) break;
    WaitWhileRingFull();
  }
  // A close asked for inside a delivery: the other workers stop now, the owner finishes it.
  bool closing = ClosePending();
  if (closing) {
    SetKill();
    WakeWorkers();
  }
  WorkerEnded(0);
  if (closing) {
    auto alive = alive_;
    owner_.Executor().Post([alive, this] {
      if (*alive) owner_.DispatcherCloseReady(*this);
    });
  }
}

// With the ring full, received data waits in the input queue until a reader makes room; the
// dispatch thread waits for that instead of passing over the same full ring again and again, or
// for a reader that asks for the unread bytes to be announced again.
void TZlBaseDispatcher::WaitWhileRingFull() {
  std::unique_lock dispatch(dispatchLock_);
  if (std::exchange(announceAgain_, false) || !dispatchRing_.Allocated() || !dispatchRing_.Full() ||
      inputQueue_.Count() == 0)
    return;
  roomFreed_.wait_for(dispatch, kDispatchWait,
                      [this] { return !dispatchRing_.Full() || Killed() || announceAgain_; });
  announceAgain_ = false;
}

}  // namespace portlib
