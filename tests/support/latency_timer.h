#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "output_queue.h"

namespace testsupport {

// The program's end of a USB serial adapter: bytes from the line are held in the adapter and
// handed to the program in pieces, each when the latency timer runs out, a set time after the
// first byte held (or after the piece before, when bytes were left over), at most a set number of
// bytes a piece. Bytes keep their order. With no period and nothing held, bytes pass straight
// through. Used by the fake's thread only.
class LatencyTimer {
 public:
  using Clock = std::chrono::steady_clock;

  // A period of zero hands what is held over at the next deliver(); maxBytes 0: no limit.
  void setSchedule(Clock::duration every, std::size_t maxBytes);

  // Takes bytes from the line at now; returns how many the writer took (all of them when they
  // are held).
  std::size_t send(std::string_view bytes, Clock::time_point now, const OutputQueue::Writer& write);
  // Hands over the piece that is due at now, if any.
  void deliver(Clock::time_point now, const OutputQueue::Writer& write);

  // When deliver() has a piece to hand over; nullopt when nothing is held.
  std::optional<Clock::time_point> nextTime() const;
  bool holds() const { return !held_.empty(); }
  // The writer would block: wait for the device to take bytes.
  bool blocked() const { return blocked_; }

 private:
  std::size_t pieceSize() const;

  std::string held_;
  Clock::time_point due_{};
  Clock::duration every_{};
  std::size_t maxBytes_ = 0;
  bool blocked_ = false;
};

}  // namespace testsupport
