#pragma once
// TaaByteQueue: a first-in first-out queue of bytes in one contiguous block, where received and
// locally written bytes wait for the window thread. It takes no lock; TaaLockedByteQueue is the
// form that the port's dispatch thread and the window thread share.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace terminal {

class TaaByteQueue {
 public:
  TaaByteQueue();

  std::size_t Count() const { return write_ - read_; }
  std::size_t Capacity() const { return capacity_; }
  // Rounds up to a multiple of 64, never below Count(); the waiting bytes move to the block start.
  void SetCapacity(std::size_t capacity);

  void Put(const void* source, std::size_t n);
  // Room for up to n bytes at the write position, for a caller that fills it and then commits
  // what it wrote. The pointer is valid until the next call that may grow the queue.
  std::uint8_t* Reserve(std::size_t n);
  void Commit(std::size_t n);
  // The first n bytes. Throws ETerminalError ("Not enough data in queue ...") when fewer wait.
  const std::uint8_t* Peek(std::size_t n) const;
  // Drops the first n bytes; same check and message as Peek, and the queue is then unchanged.
  void Remove(std::size_t n);
  void Clear() { read_ = write_ = 0; }

 private:
  void Grow(std::size_t n);
  void CheckCount(std::size_t n) const;

  std::unique_ptr<std::uint8_t[]> block_;  // 2 x capacity bytes
  std::size_t capacity_ = 0;
  std::size_t read_ = 0;
  std::size_t write_ = 0;
};

// The byte queue with its own lock. Appending may move the block, so every operation holds the
// lock, and the window thread takes bytes out as a copy that it processes after releasing it.
class TaaLockedByteQueue {
 public:
  // Reads up to n bytes straight into the queue under the lock: read(destination, n) returns how
  // many it really stored (0 or a negative error code store nothing). Returns that count.
  using Reader = std::function<long(std::uint8_t* destination, std::size_t n)>;
  long AppendFrom(std::size_t n, const Reader& read);
  void Append(const void* source, std::size_t n);
  // Moves every waiting byte into out (replacing its content) and empties the queue, atomically,
  // so bytes are handed out exactly once even when their processing later fails.
  void TakeAll(std::vector<std::uint8_t>& out);
  std::size_t Count() const;
  void Clear();

 private:
  mutable std::mutex lock_;
  TaaByteQueue queue_;
};

}  // namespace terminal
