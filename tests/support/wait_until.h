#pragma once
// Waiting in a test for what another thread, a child process or the kernel brings about, without
// an event loop (a window test's waits run the events: uitest::ProcessEventsUntil).

#include <chrono>
#include <thread>

namespace testsupport {

// Checks the condition every `step` until it holds or the (generous) time is up; the result is
// the condition's last value, which the caller checks: a wait that ran out is the failure to
// report, not the next check's. The condition may take a step of work of its own before it
// answers (pass a timer, run posted work, read a file again).
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition done,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20),
                             std::chrono::milliseconds step = std::chrono::milliseconds(1)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(step);
  }
  return true;
}

}  // namespace testsupport
