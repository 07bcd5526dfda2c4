#pragma once
// Helpers of the user-interface tests.

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <utility>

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
  ProcessEventsUntil([&reached] { return reached; });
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
