// The port's dispatch thread reads received bytes straight into the queue while the window
// thread writes its own bytes into it and takes everything out. No byte may be lost, doubled or
// reordered, a failed read must leave nothing behind, and the port's bytes never pass the
// queue's limit: a reader held back waits until the window thread says there is room again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "byte_queue.h"
#include "portlib/sync_event.h"

namespace terminal {
namespace {

constexpr std::size_t kReceivedBytes = 2'000'000;
constexpr std::size_t kLimit = 8192;
constexpr long kReadError = -3007;
constexpr std::chrono::milliseconds kResumeWait{10'000};

TEST(TaaLockedByteQueue, DispatchAndWindowThreadsShareIt) {
  TaaLockedByteQueue queue(kLimit);
  // The window thread's word to a held-back reader, as the port hears it.
  portlib::TZlEvent resume;
  std::atomic<bool> producerDone{false};
  std::atomic<bool> neverTold{false};

  // Received bytes count 0..127 cyclically; a failed read first scribbles over its room. A read
  // offered less room than it wanted waits to be told before it reads again.
  std::thread dispatch([&] {
    std::mt19937 random(7);
    std::size_t next = 0;
    while (next < kReceivedBytes) {
      const std::size_t want = std::min<std::size_t>(1 + random() % 4096, kReceivedBytes - next);
      const bool fail = random() % 10 == 0;
      std::size_t asked = 0;
      queue.AppendFrom(want, [&](std::uint8_t* destination, std::size_t n) -> long {
        asked = n;
        if (fail) {
          for (std::size_t i = 0; i < n; ++i) destination[i] = 0xEE;
          return kReadError;
        }
        for (std::size_t i = 0; i < n; ++i) destination[i] = static_cast<std::uint8_t>((next + i) % 128);
        next += n;
        return static_cast<long>(n);
      });
      if (asked < want && !resume.Wait(kResumeWait)) {
        neverTold = true;
        break;
      }
    }
    producerDone = true;
  });

  // Bytes the window writes itself count 128..191 cyclically.
  std::size_t written = 0;
  std::size_t received = 0;
  std::size_t ownSeen = 0;
  std::size_t mostWaiting = 0;
  std::vector<std::uint8_t> taken;
  bool ordered = true;
  for (;;) {
    // Read before taking: once the producer is done, this take holds all it appended.
    const bool done = producerDone;
    mostWaiting = std::max(mostWaiting, queue.Count());  // only the port's bytes wait here
    const std::uint8_t own = static_cast<std::uint8_t>(128 + written++ % 64);
    queue.Append(&own, 1);
    if (queue.TakeAll(taken)) resume.Set();
    for (std::uint8_t b : taken) {
      if (b < 128) {
        ordered &= b == received++ % 128;
      } else {
        ordered &= b == 128 + ownSeen++ % 64;
      }
    }
    if (!ordered || done) break;
    std::this_thread::yield();
  }
  dispatch.join();
  EXPECT_FALSE(neverTold) << "a held-back reader was never told to go on";
  EXPECT_TRUE(ordered);
  EXPECT_EQ(received, kReceivedBytes);
  EXPECT_EQ(ownSeen, written);
  EXPECT_LE(mostWaiting, kLimit);
}

}  // namespace
}  // namespace terminal
