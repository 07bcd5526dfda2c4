#include "platform/comm_timeouts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "pty_io.h"
#include "pty_pair.h"

namespace {

using namespace std::chrono_literals;
using platform::CommTimeouts;
using platform::IoStatus;
using platform::kMaxDword;
using platform::SerialDevice;
using testsupport::PtyPair;
using Clock = std::chrono::steady_clock;

// A pty whose slave side is open as a serial device in raw mode.
class CommTimeoutsTest : public ::testing::Test {
 protected:
  CommTimeoutsTest() : device_(SerialDevice::open(pty_.slavePath())) {
    device_.configure(platform::LineSettings{});
  }

  struct Read {
    std::string bytes;
    platform::IoResult result;
    Clock::duration took;
  };

  Read read(std::size_t size, const CommTimeouts& timeouts, const platform::IdleHook& idle = {}) {
    std::string buffer(size, '\0');
    const auto start = Clock::now();
    const auto result = platform::readWithTimeouts(device_, buffer.data(), size, timeouts, idle);
    buffer.resize(result.count);
    return {buffer, result, Clock::now() - start};
  }

  // An idle hook that sends the bytes to the device on its n-th call.
  platform::IdleHook sendOnIdleCall(int n, std::string bytes) {
    return [this, n, bytes, calls = 0]() mutable {
      if (++calls == n) (void)!::write(pty_.masterFd(), bytes.data(), bytes.size());
      ++idleCalls_;
    };
  }

  PtyPair pty_;
  SerialDevice device_;
  int idleCalls_ = 0;
};

TEST_F(CommTimeoutsTest, ReadStopsAtTheFirstConditionThatHolds) {
  struct Case {
    std::string_view name;
    std::string waiting;
    std::size_t size;
    CommTimeouts timeouts;
    IoStatus status;
    std::string bytes;
    Clock::duration atLeast;
  };
  const Case cases[] = {
      {"all_bytes_came", "abcdef", 4, {0, 0, 60000}, IoStatus::Done, "abcd", 0ms},
      {"at_once_with_what_is_there", "ab", 10, {kMaxDword, 0, 0}, IoStatus::Done, "ab", 0ms},
      {"at_once_with_nothing", "", 10, {kMaxDword, 0, 0}, IoStatus::Done, "", 0ms},
      {"total_constant_runs_out", "ab", 10, {0, 0, 80}, IoStatus::TimedOut, "ab", 80ms},
      {"total_multiplier_runs_out", "", 8, {0, 10, 0}, IoStatus::TimedOut, "", 80ms},
      {"interval_after_a_byte", "abc", 10, {40, 0, 0}, IoStatus::TimedOut, "abc", 40ms},
      {"interval_before_total", "a", 10, {30, 0, 60000}, IoStatus::TimedOut, "a", 30ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device_.purgeInput();
    testsupport::feedSlave(pty_, c.waiting);
    const Read got = read(c.size, c.timeouts);
    EXPECT_EQ(got.result.status, c.status);
    EXPECT_EQ(got.bytes, c.bytes);
    EXPECT_GE(got.took, c.atLeast);
    EXPECT_LT(got.took, 30s);
  }
}

TEST_F(CommTimeoutsTest, IntervalStartsWithTheFirstByteAndIdleRunsWhileWaiting) {
  // No total limit: only the interval after the first byte can end this read.
  const Read got = read(10, {20, 0, 0}, sendOnIdleCall(5, "xy"));
  EXPECT_EQ(got.result.status, IoStatus::TimedOut);
  EXPECT_EQ(got.bytes, "xy");
  EXPECT_GE(idleCalls_, 5);
}

// Bytes arriving every 2 ms never leave a quiet wait; the window must still get its turns. The
// modem keeps sending until the window has had five turns, so the turns can only have come while
// bytes were arriving; had they not, the read would take every byte the modem can send.
TEST_F(CommTimeoutsTest, IdleRunsWhileBytesKeepArriving) {
  constexpr int kMostBytes = 2000;
  constexpr int kTurns = 5;
  std::atomic<int> turns{0};
  std::jthread modem([this, &turns] {
    for (int i = 0; i < kMostBytes && turns.load() < kTurns; ++i) {
      (void)!::write(pty_.masterFd(), "x", 1);
      std::this_thread::sleep_for(2ms);
    }
  });
  const Read got = read(kMostBytes, {50, 0, 0}, [&] { ++turns; });
  EXPECT_EQ(got.result.status, IoStatus::TimedOut);
  EXPECT_LT(got.bytes.size(), static_cast<std::size_t>(kMostBytes));
  EXPECT_GE(turns.load(), kTurns);
}

TEST_F(CommTimeoutsTest, AllZeroWaitsForEveryByte) {
  int calls = 0;
  const Read got = read(3, {}, [&] {
    // One byte per idle call, so the read has to wait three times.
    if (++calls <= 3) (void)!::write(pty_.masterFd(), &"123"[calls - 1], 1);
  });
  EXPECT_EQ(got.result.status, IoStatus::Done);
  EXPECT_EQ(got.bytes, "123");
}

TEST_F(CommTimeoutsTest, AVanishedPeerEndsEveryWait) {
  pty_.closeMaster();
  const Read got = read(10, {});  // would otherwise wait for ever
  EXPECT_EQ(got.result.status, IoStatus::Gone);
  EXPECT_EQ(got.result.count, 0u);
  EXPECT_EQ(read(10, {kMaxDword, 0, 0}).result.status, IoStatus::Gone);
  EXPECT_EQ(platform::waitForInput(device_, 60s), platform::WaitResult::Gone);
  EXPECT_EQ(platform::writeWithTimeouts(device_, "AT\r", {}).status, IoStatus::Gone);
}

TEST_F(CommTimeoutsTest, WaitForInputReportsInputOrQuiet) {
  EXPECT_EQ(platform::waitForInput(device_, 30ms, [&] { ++idleCalls_; }),
            platform::WaitResult::Quiet);
  EXPECT_EQ(idleCalls_, 1);
  testsupport::feedSlave(pty_, "x");
  EXPECT_EQ(platform::waitForInput(device_, 60s), platform::WaitResult::Input);
}

TEST_F(CommTimeoutsTest, WriteSendsEverythingOrFailsShort) {
  const auto sent = platform::writeWithTimeouts(device_, "ATI4\r", {});
  EXPECT_EQ(sent.status, IoStatus::Done);
  EXPECT_EQ(sent.count, 5u);
  EXPECT_EQ(testsupport::readMaster(pty_, 5), "ATI4\r");

  // Nobody reads the far end, so the line's buffers fill up and the write time-out ends it.
  const std::string flood(1 << 20, 'x');
  const auto start = Clock::now();
  const auto blocked = platform::writeWithTimeouts(device_, flood, {0, 0, 0, 0, 100});
  EXPECT_EQ(blocked.status, IoStatus::TimedOut);
  EXPECT_LT(blocked.count, flood.size());
  EXPECT_GE(Clock::now() - start, 100ms);
}

}  // namespace
