/*
 * Unit tests for TaaByteQueue and TaaLockedByteQueue. They cover growth by doubling, byte order,
 * removal from the front, reserve and commit, the error on reading past the end, capacity
 * rounding, and how the locked queue limits what its reader may add. Contents and Bytes build the
 * expected and actual strings.
 */
#include "byte_queue.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal_error.h"

namespace terminal {
namespace {

// Peeks at every queued byte at once, so it fails if the queue holds fewer than Count bytes.
std::string Contents(const TaaByteQueue& queue) {
  return std::string(reinterpret_cast<const char*>(queue.Peek(queue.Count())), queue.Count());
}

// n bytes cycling through 26 letters from first: Bytes(3, 'a') is "abc", and the 27th byte wraps
// back to 'a'.
std::string Bytes(std::size_t n, char first) {
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(first + i % 26);
  return bytes;
}

TEST(TaaByteQueue, GrowsByDoublingAndKeepsOrder) {
  TaaByteQueue queue;
  EXPECT_EQ(queue.Capacity(), 64u);
  const std::string first = Bytes(65, 'a');
  queue.Put(first.data(), first.size());
  // 65 bytes overflow the initial 64, which doubles once to 128.
  EXPECT_EQ(queue.Capacity(), 128u);
  const std::string more = Bytes(200, 'A');
  queue.Put(more.data(), more.size());
  // 265 bytes overflow both 128 and 256, so the capacity doubles twice to 512.
  EXPECT_EQ(queue.Capacity(), 512u);
  EXPECT_EQ(Contents(queue), first + more);
}

TEST(TaaByteQueue, RemoveKeepsTheRestAtTheFront) {
  TaaByteQueue queue;
  queue.Put("abcde", 5);
  queue.Remove(3);
  EXPECT_EQ(Contents(queue), "de");
  // Room for three is reserved but only two are committed, so the third reserved byte never
  // counts.
  std::uint8_t* room = queue.Reserve(3);
  room[0] = 'x';
  room[1] = 'y';
  queue.Commit(2);
  EXPECT_EQ(Contents(queue), "dexy");
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0u);
}

TEST(TaaByteQueue, ReadingPastTheEndThrowsAndChangesNothing) {
  TaaByteQueue queue;
  queue.Put("abc", 3);
  try {
    queue.Remove(5);
    FAIL() << "Remove(5) of 3 bytes did not throw";
  } catch (const ETerminalError& e) {
    EXPECT_STREQ(e.what(),
                 "Not enough data in queue (3 bytes) to satisfy read request (5 bytes)");
  }
  // Peek checks the count just as Remove does.
  EXPECT_THROW(queue.Peek(4), ETerminalError);
  EXPECT_EQ(Contents(queue), "abc");
}

TEST(TaaByteQueue, SetCapacityRoundsUpAndNeverDropsBytes) {
  TaaByteQueue queue;
  const std::string bytes = Bytes(100, 'a');
  queue.Put(bytes.data(), bytes.size());
  // With 100 bytes held, asking for 10 still leaves 128, and 130 gives 192; both are multiples of
  // 64 at least as large as the request and the bytes held.
  queue.SetCapacity(10);
  EXPECT_EQ(queue.Capacity(), 128u);
  queue.SetCapacity(130);
  EXPECT_EQ(queue.Capacity(), 192u);
  EXPECT_EQ(Contents(queue), bytes);
}

TEST(TaaLockedByteQueue, CommitsOnlyWhatTheReaderStored) {
  struct Case {
    const char* name;
    long readResult;
    std::size_t expectedCount;
  };
  const Case cases[] = {
      {"full_read", 8, 8},
      {"short_read", 3, 3},
      {"nothing_read", 0, 0},
      {"read_error_commits_nothing", -3007, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaaLockedByteQueue queue;
    // The reader fills all it is offered and then returns its case's result. The queue keeps only
    // as many bytes as that result claims, and none when it is negative.
    const long got = queue.AppendFrom(8, [&](std::uint8_t* destination, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) destination[i] = static_cast<std::uint8_t>('0' + i);
      return c.readResult;
    });
    EXPECT_EQ(got, c.readResult);
    std::vector<std::uint8_t> taken;
    // The reader was offered all 8 bytes it asked for, so it was never held back.
    EXPECT_FALSE(queue.TakeAll(taken)) << "a reader given all it offered was not held back";
    EXPECT_EQ(taken.size(), c.expectedCount);
    EXPECT_EQ(std::string(taken.begin(), taken.end()), std::string("01234567", c.expectedCount));
    EXPECT_EQ(queue.Count(), 0u);
  }
}

// The port's bytes stop at the limit: the reader is asked for no more than fits, a full queue
// asks for nothing, and the next take says the reader has more to give. The window's own bytes
// are always taken.
TEST(TaaLockedByteQueue, AFullQueueHoldsTheReaderBackAndDropsNothing) {
  TaaLockedByteQueue queue(100);
  std::string offered;  // every byte the reader stored, in order
  std::vector<std::size_t> asked;
  const auto appendFrom = [&](std::size_t n) {
    return queue.AppendFrom(n, [&](std::uint8_t* destination, std::size_t count) {
      asked.push_back(count);
      for (std::size_t i = 0; i < count; ++i) {
        destination[i] = static_cast<std::uint8_t>('a' + offered.size() % 26);
        offered += static_cast<char>(destination[i]);
      }
      return static_cast<long>(count);
    });
  };
  EXPECT_EQ(appendFrom(60), 60);
  // 60 bytes are already queued, so only the 40 left under the limit of 100 are offered.
  EXPECT_EQ(appendFrom(60), 40) << "only the room left is read";
  // The reader is not even called, which is why asked stays {60, 40}.
  EXPECT_EQ(appendFrom(10), 0) << "a full queue reads nothing";
  EXPECT_EQ(asked, (std::vector<std::size_t>{60, 40}));
  EXPECT_EQ(queue.Count(), 100u);
  // The window's own byte goes past the limit, making 101.
  queue.Append("!", 1);

  std::vector<std::uint8_t> taken;
  // TakeAll reports the hold-back once, so the caller can tell the reader to go on.
  EXPECT_TRUE(queue.TakeAll(taken)) << "the reader was held back";
  EXPECT_EQ(std::string(taken.begin(), taken.end()), offered + "!");
  EXPECT_FALSE(queue.TakeAll(taken)) << "told once";
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(appendFrom(100), 100) << "the whole room is back after the take";
  EXPECT_FALSE(queue.TakeAll(taken));
  EXPECT_EQ(std::string(taken.begin(), taken.end()), offered.substr(100));
}

}  // namespace
}  // namespace terminal
