#pragma once
// Helpers of the user-interface tests.

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>

namespace uitest {

// Runs the event loop until the condition holds or the (generous) time is up; the result is the
// condition's last value.
template <class Condition>
bool ProcessEventsUntil(Condition done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace uitest
