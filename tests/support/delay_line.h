#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "output_queue.h"

namespace testsupport {

// A slow path between the fake modem and the program, as a radio path of many hops or a busy
// channel is: every byte the fake sends reaches the program a fixed time later, in the order it
// was sent. With no delay and nothing on its way, bytes pass straight through. Used by the fake's
// thread only.
class DelayLine {
 public:
  using Clock = std::chrono::steady_clock;

  // Bytes sent from now on take this long; bytes already on their way keep their time, and none
  // overtakes another.
  void setDelay(Clock::duration delay) { delay_ = delay; }

  // Hands bytes to the line at now; returns how many the writer took (all of them when they go
  // on their way).
  std::size_t send(std::string_view bytes, Clock::time_point now, const OutputQueue::Writer& write);
  // Delivers what is due at now, in order.
  void deliver(Clock::time_point now, const OutputQueue::Writer& write);

  // When deliver() has something to do next; nullopt when nothing is on its way.
  std::optional<Clock::time_point> nextTime() const;
  bool idle() const { return onItsWay_.empty(); }
  // The writer would block: wait for the device to take bytes.
  bool blocked() const { return blocked_; }

 private:
  struct OnItsWay {
    std::string bytes;
    Clock::time_point due;
  };

  std::deque<OnItsWay> onItsWay_;
  Clock::duration delay_{};
  bool blocked_ = false;
};

}  // namespace testsupport
