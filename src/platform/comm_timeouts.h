#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/serial_device.h"

namespace platform {

// The time-out record of a serial port, in milliseconds, as the port settings and the unit
// model's protocol timings give it, carried out with poll():
// - a read ends when all bytes came, when the total time multiplier x n + constant ran out
//   (both 0: no total limit), or when the interval after a byte passed with no further byte
//   (0: no interval limit; it starts with the first byte);
// - interval kMaxDword with both totals 0 returns at once with what has arrived;
// - all read values 0 wait until all bytes came;
// - a write waits up to multiplier x n + constant (both 0: no limit).
struct CommTimeouts {
  std::uint32_t readInterval = 0;
  std::uint32_t readTotalMultiplier = 0;
  std::uint32_t readTotalConstant = 0;
  std::uint32_t writeTotalMultiplier = 0;
  std::uint32_t writeTotalConstant = 0;
  friend bool operator==(const CommTimeouts&, const CommTimeouts&) = default;
};

inline constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;

enum class IoStatus {
  Done,      // all bytes moved, or a read that returns at once returned
  TimedOut,  // a time-out ended the call first; count says how far it got
  Gone,      // the device went away (closed pty master, unplugged adapter)
  Failed,    // another error; see error
};

struct IoResult {
  std::size_t count = 0;
  IoStatus status = IoStatus::Done;
  int error = 0;  // the errno value for Gone and Failed
};

// Called between waits of at most 10 ms while a call waits, so a window stays alive: after each
// quiet wait, and at least every 10 ms while bytes keep the device busy.
using IdleHook = std::function<void()>;

// Reads up to size bytes under the time-outs. Never blocks the thread longer than the time-outs
// say, and never spins: it sleeps in poll().
IoResult readWithTimeouts(const SerialDevice& device, char* buffer, std::size_t size,
                          const CommTimeouts& timeouts, const IdleHook& idle = {});

// Writes all bytes under the write time-outs; a write cut short by them ends TimedOut.
IoResult writeWithTimeouts(const SerialDevice& device, std::string_view data,
                           const CommTimeouts& timeouts, const IdleHook& idle = {});

enum class WaitResult { Input, Quiet, Gone };

// Waits until the device has input or has gone, or the wait ends; with an idle hook the wait is
// at most 10 ms and the hook runs after it when nothing came.
WaitResult waitForInput(const SerialDevice& device, std::chrono::milliseconds wait,
                        const IdleHook& idle = {});

}  // namespace platform
