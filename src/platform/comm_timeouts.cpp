#include "platform/comm_timeouts.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest single sleep while an idle hook waits to run.
constexpr milliseconds kIdleSlice{10};

enum class PollResult { Ready, Quiet, HungUp };

// One poll of at most the wait, rounded up to whole milliseconds so a wait never spins at 0.
PollResult pollOnce(int fd, short events, Clock::duration wait) {
  const auto ms = std::chrono::ceil<milliseconds>(std::max(wait, Clock::duration::zero()));
  pollfd entry{fd, events, 0};
  const int ready =
      ::poll(&entry, 1, static_cast<int>(std::min<milliseconds::rep>(ms.count(), 1 << 30)));
  if (ready <= 0) return PollResult::Quiet;  // EINTR counts as a quiet wait
  // A hung-up terminal also reports itself readable, for ever; the hang-up decides.
  if (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) return PollResult::HungUp;
  return (entry.revents & events) ? PollResult::Ready : PollResult::Quiet;
}

// The wait until the nearest deadline, capped to a slice when an idle hook wants to run.
Clock::duration waitUntil(std::optional<Clock::time_point> deadline, const IdleHook& idle) {
  const Clock::duration forever = std::chrono::hours(24);
  Clock::duration wait = deadline ? *deadline - Clock::now() : forever;
  if (idle) wait = std::min<Clock::duration>(wait, kIdleSlice);
  return wait;
}

// When the idle hook of one call runs: after every quiet poll, and while the device keeps the
// polls busy (bytes arriving steadily, never a quiet slice) at least once per slice all the same.
class IdleTurns {
 public:
  explicit IdleTurns(const IdleHook& idle) : idle_(idle), last_(Clock::now()) {}

  void after(PollResult polled) {
    if (!idle_) return;
    const Clock::time_point now = Clock::now();
    if (polled != PollResult::Quiet && now - last_ < kIdleSlice) return;
    idle_();
    last_ = Clock::now();
  }

 private:
  const IdleHook& idle_;
  Clock::time_point last_;
};

std::optional<Clock::time_point> earliest(std::optional<Clock::time_point> a,
                                          std::optional<Clock::time_point> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

std::optional<Clock::time_point> totalDeadline(Clock::time_point start, std::uint32_t multiplier,
                                               std::uint32_t constant, std::size_t size) {
  if (multiplier == 0 && constant == 0) return std::nullopt;
  const auto total = std::uint64_t{multiplier} * size + constant;
  return start + milliseconds(static_cast<milliseconds::rep>(total));
}

IoResult failure(std::size_t count, int error) {
  const bool gone = error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
  return IoResult{count, gone ? IoStatus::Gone : IoStatus::Failed, error};
}

// Reads what is there now: the count, 0 when nothing, or -1 with errno set.
ssize_t readNow(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EAGAIN) return 0;
    return -1;
  }
}

}  // namespace

IoResult readWithTimeouts(const SerialDevice& device, char* buffer, std::size_t size,
                          const CommTimeouts& timeouts, const IdleHook& idle) {
  if (size == 0) return {};
  const bool atOnce = timeouts.readInterval == kMaxDword && timeouts.readTotalMultiplier == 0 &&
                      timeouts.readTotalConstant == 0;
  const bool intervalLimit = timeouts.readInterval != 0 && timeouts.readInterval != kMaxDword;
  const auto total = totalDeadline(Clock::now(), timeouts.readTotalMultiplier,
                                   timeouts.readTotalConstant, size);
  std::optional<Clock::time_point> intervalEnd;
  std::size_t count = 0;
  bool hungUp = false;
  IdleTurns turn(idle);
  for (;;) {
    const ssize_t got = readNow(device.fd(), buffer + count, size - count);
    if (got < 0) return failure(count, errno);
    count += static_cast<std::size_t>(got);
    if (count == size) return {count, IoStatus::Done, 0};
    if (got > 0) {
      if (intervalLimit) intervalEnd = Clock::now() + milliseconds(timeouts.readInterval);
      continue;  // take whatever else is there before waiting
    }
    // A hung-up terminal reads as empty for ever; poll told us so first.
    if (hungUp) return failure(count, EIO);
    if (atOnce) {
      // Still tell a quiet line from one that has gone.
      if (pollOnce(device.fd(), POLLIN, Clock::duration::zero()) == PollResult::HungUp)
        return failure(count, EIO);
      return {count, IoStatus::Done, 0};
    }
    const auto deadline = earliest(total, intervalEnd);
    if (deadline && Clock::now() >= *deadline) return {count, IoStatus::TimedOut, 0};
    const PollResult polled = pollOnce(device.fd(), POLLIN, waitUntil(deadline, idle));
    if (polled == PollResult::HungUp) hungUp = true;
    turn.after(polled);
  }
}

IoResult writeWithTimeouts(const SerialDevice& device, std::string_view data,
                           const CommTimeouts& timeouts, const IdleHook& idle) {
  const auto deadline = totalDeadline(Clock::now(), timeouts.writeTotalMultiplier,
                                      timeouts.writeTotalConstant, data.size());
  std::size_t count = 0;
  IdleTurns turn(idle);
  while (count < data.size()) {
    const ssize_t written = ::write(device.fd(), data.data() + count, data.size() - count);
    if (written > 0) {
      count += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) return failure(count, errno);
    if (deadline && Clock::now() >= *deadline) return {count, IoStatus::TimedOut, ETIMEDOUT};
    const PollResult polled = pollOnce(device.fd(), POLLOUT, waitUntil(deadline, idle));
    if (polled == PollResult::HungUp) return failure(count, EIO);
    turn.after(polled);
  }
  return {count, IoStatus::Done, 0};
}

WaitResult waitForInput(const SerialDevice& device, std::chrono::milliseconds wait,
                        const IdleHook& idle) {
  const PollResult polled =
      pollOnce(device.fd(), POLLIN, waitUntil(Clock::now() + wait, idle));
  if (polled == PollResult::HungUp) return WaitResult::Gone;
  if (polled == PollResult::Ready) return WaitResult::Input;
  if (idle) idle();
  return WaitResult::Quiet;
}

}  // namespace platform
