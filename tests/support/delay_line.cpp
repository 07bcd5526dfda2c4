/*
 * Holds sent bytes until they are due: send() stamps them, deliver() writes due ones in order, and
 * nextTime() says when to deliver next.
 */
#include "delay_line.h"

#include <algorithm>

namespace testsupport {

std::size_t DelayLine::send(std::string_view bytes, Clock::time_point now,
                            const OutputQueue::Writer& write) {
  if (delay_ == Clock::duration{} && onItsWay_.empty()) return write(bytes);
  Clock::time_point due = now + delay_;
  // Never earlier than the last queued piece, so a shortened delay cannot reorder bytes.
  if (!onItsWay_.empty()) due = std::max(due, onItsWay_.back().due);
  onItsWay_.push_back({std::string(bytes), due});
  return bytes.size();
}

void DelayLine::deliver(Clock::time_point now, const OutputQueue::Writer& write) {
  blocked_ = false;
  while (!onItsWay_.empty() && onItsWay_.front().due <= now) {
    std::string& bytes = onItsWay_.front().bytes;
    const std::size_t written = write(bytes);
    bytes.erase(0, written);
    // A partial write keeps the rest at the front and sets blocked_, which makes nextTime() report
    // nothing until deliver() runs again.
    if (!bytes.empty()) {
      blocked_ = true;
      return;
    }
    onItsWay_.pop_front();
  }
}

std::optional<DelayLine::Clock::time_point> DelayLine::nextTime() const {
  if (onItsWay_.empty() || blocked_) return std::nullopt;
  return onItsWay_.front().due;
}

}  // namespace testsupport
