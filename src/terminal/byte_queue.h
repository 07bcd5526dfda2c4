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

// The byte queue with its own lock, bounded for what the port gives it. Appending may move the
// block, so every operation holds the lock, and the window thread takes bytes out as a copy that
// it processes after releasing it.
//
// The port's bytes stop at the limit: a reader offered more than the room left takes only what
// fits and is held back, and the next TakeAll tells the window thread so, which then asks the
// port for the rest. The port meanwhile keeps them (and, once its own input is full, stops
// reading the device), so a window that falls behind slows the line down and loses nothing.
class TaaLockedByteQueue {
 public:
  static constexpr std::size_t kDefaultLimit = 1024 * 1024;

  explicit TaaLockedByteQueue(std::size_t limit = kDefaultLimit) : limit_(limit) {}
  std::size_t Limit() const { return limit_; }

  // Reads up to n bytes, and never past the limit, straight into the queue under the lock:
  // read(destination, count) returns how many it really stored (0 or a negative error code
  // store nothing). Returns that count; 0 without calling read when the queue is full.
  using Reader = std::function<long(std::uint8_t* destination, std::size_t n)>;
  long AppendFrom(std::size_t n, const Reader& read);
  // Bytes of the window's own (typed or written locally) are always taken: their writer is the
  // thread that empties the queue, which cannot wait for itself.
  void Append(const void* source, std::size_t n);
  // Moves every waiting byte into out (replacing its content) and empties the queue, atomically,
  // so bytes are handed out exactly once even when their processing later fails. True when a
  // reader was held back since the last take: it has more to give now that there is room.
  [[nodiscard]] bool TakeAll(std::vector<std::uint8_t>& out);
  std::size_t Count() const;

 private:
  mutable std::mutex lock_;
  TaaByteQueue queue_;
  const std::size_t limit_;
  bool heldBack_ = false;
};

}  // namespace terminal
