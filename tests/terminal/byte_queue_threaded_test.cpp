// The port's dispatch thread reads received bytes straight into the queue while the window
// thread writes its own bytes into it and takes everything out. No byte may be lost, doubled or
// reordered, and a failed read must leave nothing behind.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "byte_queue.h"

namespace terminal {
namespace {

constexpr std::size_t kReceivedBytes = 2'000'000;
constexpr long kReadError = -3007;

TEST(TaaLockedByteQueue, DispatchAndWindowThreadsShareIt) {
  TaaLockedByteQueue queue;
  std::atomic<bool> producerDone{false};

  // Received bytes count 0..127 cyclically; a failed read first scribbles over its room.
  std::thread dispatch([&] {
    std::mt19937 random(7);
    std::size_t next = 0;
    while (next < kReceivedBytes) {
      const std::size_t want = std::min<std::size_t>(1 + random() % 4096, kReceivedBytes - next);
      const bool fail = random() % 10 == 0;
      queue.AppendFrom(want, [&](std::uint8_t* destination, std::size_t n) -> long {
        if (fail) {
          for (std::size_t i = 0; i < n; ++i) destination[i] = 0xEE;
          return kReadError;
        }
        for (std::size_t i = 0; i < n; ++i) destination[i] = static_cast<std::uint8_t>((next + i) % 128);
        next += n;
        return static_cast<long>(n);
      });
    }
    producerDone = true;
  });

  // Bytes the window writes itself count 128..191 cyclically.
  std::size_t written = 0;
  std::size_t received = 0;
  std::size_t ownSeen = 0;
  std::vector<std::uint8_t> taken;
  bool ordered = true;
  for (;;) {
    // Read before taking: once the producer is done, this take holds all it appended.
    const bool done = producerDone;
    const std::uint8_t own = static_cast<std::uint8_t>(128 + written++ % 64);
    queue.Append(&own, 1);
    queue.TakeAll(taken);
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
  EXPECT_TRUE(ordered);
  EXPECT_EQ(received, kReceivedBytes);
  EXPECT_EQ(ownSeen, written);
}

}  // namespace
}  // namespace terminal
