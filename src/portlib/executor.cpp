#include "executor.h"

namespace portlib {

TZlWindowSend::TZlWindowSend(TZlWindow& window, uint32_t message, uint32_t wParam, int32_t lParam)
    : window_(window), message_(message), wParam_(wParam), lParam_(lParam) {}

bool TZlWindowSend::Run(std::chrono::milliseconds timeout) {
  window_.Executor().Post([state = state_, window = &window_, m = message_, w = wParam_, l = lParam_] {
    {
      std::lock_guard guard(state->lock);
      if (state->cancelled) return;  // the sender gave up: the window may be gone
      state->started = true;
      state->runner = std::this_thread::get_id();
    }
    // The sender learns that the call ended even when the window's handler raised; the
    // exception goes on to the executor.
    struct TDone {
      TState& state;
      ~TDone() {
        {
          std::lock_guard guard(state.lock);
          state.done = true;
        }
        state.changed.notify_all();
      }
    } done{*state};
    window->HandleTriggerMessage(m, w, l);
  });
  std::unique_lock guard(state_->lock);
  state_->changed.wait_for(guard, timeout, [this] { return state_->started || state_->cancelled; });
  if (!state_->started) {
    state_->cancelled = true;
    return false;
  }
  state_->changed.wait(guard, [this] { return state_->done; });
  return true;
}

void TZlWindowSend::Cancel() {
  {
    std::lock_guard guard(state_->lock);
    if (!state_->started) state_->cancelled = true;
  }
  state_->changed.notify_all();
}

bool TZlWindowSend::RunningOn(std::thread::id thread) const {
  std::lock_guard guard(state_->lock);
  return state_->started && !state_->done && state_->runner == thread;
}

}  // namespace portlib
