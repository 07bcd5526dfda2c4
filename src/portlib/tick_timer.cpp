/*
 * Measures tick timers in 55 ms steps of the monotonic millisecond clock. A timer stores its start
 * and expiry tick, and the At forms take a clock reading so that tests can drive them.
 */
#include "tick_timer.h"

#include <algorithm>
#include <system_error>

namespace portlib {

uint64_t MillisecondClock() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void StartTickTimerAt(TEventTimer& timer, int64_t ticks, uint64_t nowMs) {
  // Trace: at nowMs 100 the start tick is 1, and 1 tick gives Expire 2, which TickTimerExpiredAt
  // passes at 165 ms, 65 ms later.
  timer.Start = static_cast<int64_t>(nowMs / kTick.count());
  timer.Expire = timer.Start + std::clamp<int64_t>(ticks, 0, kMaxTicks);
}

bool TickTimerExpiredAt(const TEventTimer& timer, uint64_t nowMs) {
  return static_cast<int64_t>(nowMs / kTick.count()) > timer.Expire;
}

void StartTickTimer(TEventTimer& timer, int64_t ticks) {
  StartTickTimerAt(timer, ticks, MillisecondClock());
}

bool TickTimerExpired(const TEventTimer& timer) { return TickTimerExpiredAt(timer, MillisecondClock()); }

bool FileExistsZ(const std::filesystem::path& name) {
  std::error_code ignored;
  // The error_code form reports a failure as false instead of throwing; a directory also gives
  // false.
  return std::filesystem::is_regular_file(name, ignored);
}

}  // namespace portlib
