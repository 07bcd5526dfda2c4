#pragma once
// Helpers of the user-interface tests.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "wait_until.h"

namespace uitest {

// Runs the event loop until the condition holds or the (generous) time is up: WaitUntil with the
// posted events handled before each check but the first. The result is the condition's last
// value, which the caller checks.
template <class Condition>
[[nodiscard]] bool ProcessEventsUntil(
    Condition done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  bool first = true;
  return testsupport::WaitUntil(
      [&] {
        if (!std::exchange(first, false))
          QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
      },
      timeout);
}

// Counts the layout events (a layout asked for, a widget moved or resized) the application sees
// while it lives.
class LayoutEvents : public QObject {
 public:
  LayoutEvents() { QCoreApplication::instance()->installEventFilter(this); }
  ~LayoutEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
  int Take() { return std::exchange(count_, 0); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Move) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

// Handles every event posted so far: a queued call posted last runs after them.
inline void RunPostedEvents() {
  bool reached = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; },
                            Qt::QueuedConnection);
  if (!ProcessEventsUntil([&reached] { return reached; }))
    ADD_FAILURE() << "the event loop did not come to a call posted last";
}

// Handles the posted events, and those they post in turn, until a round of them lays nothing out:
// the windows are then at rest (a window that keeps moving, after many rounds, is taken as it is).
inline void SettleLayouts() {
  LayoutEvents layouts;
  constexpr int kMostRounds = 20;
  for (int round = 0; round < kMostRounds; ++round) {
    RunPostedEvents();
    if (layouts.Take() == 0) return;
  }
}

}  // namespace uitest
