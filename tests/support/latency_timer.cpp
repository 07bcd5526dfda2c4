#include "latency_timer.h"

#include <algorithm>

namespace testsupport {

void LatencyTimer::setSchedule(Clock::duration every, std::size_t maxBytes) {
  every_ = every;
  maxBytes_ = maxBytes;
}

std::size_t LatencyTimer::send(std::string_view bytes, Clock::time_point now,
                               const OutputQueue::Writer& write) {
  if (every_ == Clock::duration{} && held_.empty()) return write(bytes);
  if (held_.empty()) due_ = now + every_;
  held_ += bytes;
  return bytes.size();
}

// One piece a call at most: a piece is one write, and the next waits its own period from when
// this one really went out, so the program never finds two pieces run together by the fake.
void LatencyTimer::deliver(Clock::time_point now, const OutputQueue::Writer& write) {
  blocked_ = false;
  if (held_.empty() || (every_ != Clock::duration{} && now < due_)) return;
  const std::size_t size = pieceSize();
  const std::size_t written = write(std::string_view(held_).substr(0, size));
  held_.erase(0, written);
  if (written < size) {
    blocked_ = true;
    return;
  }
  due_ = Clock::now() + every_;
}

std::size_t LatencyTimer::pieceSize() const {
  if (every_ == Clock::duration{} || maxBytes_ == 0) return held_.size();
  return std::min(maxBytes_, held_.size());
}

std::optional<LatencyTimer::Clock::time_point> LatencyTimer::nextTime() const {
  if (held_.empty() || blocked_) return std::nullopt;
  return every_ == Clock::duration{} ? Clock::time_point{} : due_;
}

}  // namespace testsupport
