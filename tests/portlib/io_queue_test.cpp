/*
 * Checks the I/O queue and the tick timer. The queue keeps a running byte count and hands a peeked
 * buffer out only once. Clear keeps that peeked buffer. Waits end by timeout, push, nudge or
 * abandon, and TakeData copies bytes across data buffers up to the first status buffer. The timer
 * helpers take the current millisecond count as an argument, so tests can place a start anywhere,
 * including near the 32-bit wrap, and step time by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "portlib/io_queue.h"
#include "portlib/tick_timer.h"

namespace portlib {
namespace {

using namespace std::chrono_literals;

// Copies the bytes into a fixed 256-byte buffer, so callers must pass at most 256 bytes.
std::unique_ptr<TDataBuffer> DataOf(std::string_view bytes) {
  auto buffer = std::make_unique<TDataBuffer>(256);
  std::memcpy(buffer->Data.get(), bytes.data(), bytes.size());
  buffer->Count = static_cast<int32_t>(bytes.size());
  return buffer;
}

// The byte count sums the buffer sizes, 10 + 20 = 30. Clear drops only the unpeeked 20-byte
// buffer, leaving the peeked one both counted and poppable.
TEST(IOQueue, CountsBytesAndKeepsPeekedBuffers) {
  TIOQueue queue;
  EXPECT_EQ(queue.Pop(), nullptr);
  EXPECT_EQ(queue.BytesQueued(), 0);

  queue.Push(std::make_unique<TDataBuffer>(10));
  queue.Push(std::make_unique<TDataBuffer>(20));
  EXPECT_EQ(queue.BytesQueued(), 30);

  TIOBuffer* first = queue.Peek();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSize(), 10);
  EXPECT_EQ(queue.Peek(), nullptr) << "a buffer in use is not peeked twice";

  queue.Clear();  // the buffer in use stays
  EXPECT_EQ(queue.Count(), 1u);
  EXPECT_EQ(queue.BytesQueued(), 10);
  EXPECT_EQ(queue.Pop().get(), first);
  EXPECT_EQ(queue.BytesQueued(), 0);
}

TEST(IOQueue, WaitTimesOutOrWakesOnPush) {
  TIOQueue queue;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(queue.WaitForBuffer(50ms), TWaitResult::TimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

  std::thread producer([&] { queue.Push(std::make_unique<TStatusBuffer>(0x80)); });
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(queue.WaitForBuffer(20s), TWaitResult::Signalled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  producer.join();

  // Once the queue is empty and abandoned, a wait reports Abandoned instead of sleeping out the 20
  // s.
  queue.Pop();
  queue.Abandon();
  EXPECT_EQ(queue.WaitForBuffer(20s), TWaitResult::Abandoned);
}

// The dispatch thread may be busy when a reader asks for its unread bytes again: the nudge
// ends its next wait instead of being lost.
TEST(IOQueue, ANudgeBeforeAWaitEndsThatWait) {
  TIOQueue queue;
  // The nudge is stored before any wait starts. The next wait then returns TimedOut at once, well
  // inside its 20 s, and the wait after that runs its full 50 ms.
  queue.Nudge();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(queue.WaitForBuffer(20s), TWaitResult::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(queue.WaitForBuffer(50ms), TWaitResult::TimedOut);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms) << "one nudge ends one wait";
}

TEST(IOQueue, TakeDataStopsAtAStatusBuffer) {
  TIOQueue queue;
  queue.Push(DataOf("abc"));
  queue.Push(DataOf("de"));
  queue.Push(std::make_unique<TStatusBuffer>(0x08));
  queue.Push(DataOf("fg"));

  char out[16] = {};
  // Taking 2 bytes from "abc" leaves 1 byte in that buffer. The next request asks for 16 but gets
  // only 3, "c" and "de", because it stops at the status buffer.
  EXPECT_EQ(queue.TakeData(reinterpret_cast<uint8_t*>(out), 2), 2);
  EXPECT_EQ(queue.FirstDataCount(), 1) << "a partly read buffer stays first";
  EXPECT_EQ(queue.TakeData(reinterpret_cast<uint8_t*>(out) + 2, 16), 3);
  EXPECT_STREQ(out, "abcde");
  EXPECT_EQ(queue.FirstDataCount(), 0) << "the status buffer is next";
}

TEST(IOQueue, DataBufferWithoutRoomRaises) {
  try {
    // A negative size makes the constructor raise runtime_error instead of building an empty
    // buffer.
    TDataBuffer buffer(-1);
    ADD_FAILURE() << "nothing raised";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Insufficient memory to allocate I/O buffer.");
  }
}

TEST(TickTimer, OneTickExpiresAfter55To110Ms) {
  // The starts fall on and around 55 ms steps and just below the 32-bit wrap. Time is stepped 1 ms
  // at a time until the timer expires.
  for (uint64_t start : {0ull, 1ull, 54ull, 55ull, 1000ull, (1ull << 32) - 100}) {
    SCOPED_TRACE(start);
    TEventTimer timer;
    StartTickTimerAt(timer, 1, start);
    uint64_t now = start;
    while (!TickTimerExpiredAt(timer, now)) ++now;
    EXPECT_GE(now - start, 55u);
    EXPECT_LE(now - start, 110u);
  }
}

TEST(TickTimer, SpansAreCappedAndNeverWrap) {
  TEventTimer timer;
  // Asking for more than kMaxTicks stores a span of exactly kMaxTicks.
  StartTickTimerAt(timer, kMaxTicks + 1000, 0);
  EXPECT_EQ(timer.Expire - timer.Start, kMaxTicks);

  // Where a 32-bit millisecond count wraps, a timer must not wait for the wrap to come round.
  const uint64_t nearWrap = (1ull << 32) - 200;
  // Ten ticks started 200 ms before the wrap have not expired 500 ms later, which is less than
  // 550. They have expired by 11 * 55 + 55 = 660 ms.
  StartTickTimerAt(timer, 10, nearWrap);
  EXPECT_FALSE(TickTimerExpiredAt(timer, nearWrap + 500));
  EXPECT_TRUE(TickTimerExpiredAt(timer, nearWrap + 11 * 55 + 55));

  // A negative tick count still expires within 110 ms.
  StartTickTimerAt(timer, -5, 1000);
  EXPECT_TRUE(TickTimerExpiredAt(timer, 1000 + 110));
}

}  // namespace
}  // namespace portlib
