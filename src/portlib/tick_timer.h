#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace portlib {

// Milliseconds of the monotonic clock (steady_clock), 64 bits, so the time-outs and trace
// stamps never wrap in the life of a program.
uint64_t MillisecondClock();

// One tick is 55 ms; a timer runs for at most kMaxTicks ticks (the largest span below 2^31 ms).
inline constexpr std::chrono::milliseconds kTick{55};
inline constexpr int64_t kMaxTicks = 39045157;

// A tick timer: the tick it started in and the tick after which it has expired.
struct TEventTimer {
  int64_t Start = 0;
  int64_t Expire = 0;
};

// Starts the timer now for min(ticks, kMaxTicks) ticks (negative counts as 0).
void StartTickTimer(TEventTimer& timer, int64_t ticks);
// True once the current tick is past the timer's expiry tick: 1 tick expires after 55 to 110 ms.
bool TickTimerExpired(const TEventTimer& timer);

// The same at a given clock reading, for tests and for callers that read the clock once.
void StartTickTimerAt(TEventTimer& timer, int64_t ticks, uint64_t nowMs);
bool TickTimerExpiredAt(const TEventTimer& timer, uint64_t nowMs);

// Bit helpers of the library.
inline bool HasBits(uint32_t flags, uint32_t mask) { return (flags & mask) != 0; }
inline void SetBits(uint32_t& flags, uint32_t mask) { flags |= mask; }
inline void ClearBits(uint32_t& flags, uint32_t mask) { flags &= ~mask; }

// True when a file of that name exists.
bool FileExistsZ(const std::filesystem::path& name);

}  // namespace portlib
