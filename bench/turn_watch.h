#pragma once
// Times the turns of the Qt event loop, for the benchmarks of how long the windows stay without
// turns while the model waits on a modem.

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace bench {

// Notes the time of each turn of the event loop while it lives.
class TurnWatch {
 public:
  using Clock = std::chrono::steady_clock;

  TurnWatch() : last_(Clock::now()) {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { turn(); });
    timer_.start(0);
  }
  // The time since the last turn counts too: the loop turns again only once the read returns.
  double longestMs() {
    turn();
    return longest_;
  }
  int turns() const { return turns_; }

 private:
  void turn() {
    const Clock::time_point now = Clock::now();
    longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
    ++turns_;
  }

  QTimer timer_;
  Clock::time_point last_;
  double longest_ = 0;
  int turns_ = 0;
};

}  // namespace bench
