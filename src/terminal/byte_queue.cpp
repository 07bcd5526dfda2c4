/*
 * TaaByteQueue keeps its waiting bytes at the start of a block of twice its capacity: Remove
 * shifts the rest down and SetCapacity copies them to the front, so the read position stays at 0.
 * Growth doubles the capacity until Count() + n fits, so a Reserve of n bytes always has room
 * after the write position. TaaLockedByteQueue wraps it in a mutex, caps what the port adds at the
 * limit, and records a held-back reader for the next TakeAll.
 */
#include "byte_queue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "terminal_error.h"

namespace terminal {

namespace {
constexpr std::size_t kInitialCapacity = 64;
constexpr std::size_t kCapacityStep = 64;
}  // namespace

TaaByteQueue::TaaByteQueue() { SetCapacity(kInitialCapacity); }

void TaaByteQueue::SetCapacity(std::size_t capacity) {
  capacity = std::max(capacity, Count());
  // Rounds up to a step of 64: 100 becomes 128.
  capacity = (capacity + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
  // A request of 0 on an empty queue still gets 64.
  if (capacity == 0) capacity = kCapacityStep;
  auto block = std::make_unique<std::uint8_t[]>(2 * capacity);
  const std::size_t count = Count();
  if (count > 0) std::memcpy(block.get(), block_.get() + read_, count);
  block_ = std::move(block);
  capacity_ = capacity;
  read_ = 0;
  write_ = count;
}

void TaaByteQueue::Grow(std::size_t n) {
  std::size_t capacity = capacity_;
  while (capacity < Count() + n) capacity *= 2;
  if (capacity != capacity_) SetCapacity(capacity);
}

void TaaByteQueue::Put(const void* source, std::size_t n) {
  std::memcpy(Reserve(n), source, n);
  Commit(n);
}

std::uint8_t* TaaByteQueue::Reserve(std::size_t n) {
  Grow(n);
  // Reads always start at the block start, so the room after the write position is the rest of
  // the block.
  return block_.get() + write_;
}

// n must not exceed what the last Reserve made room for.
void TaaByteQueue::Commit(std::size_t n) { write_ += n; }

void TaaByteQueue::CheckCount(std::size_t n) const {
  if (Count() < n) {
    throw ETerminalError("Not enough data in queue (" + std::to_string(Count()) +
                         " bytes) to satisfy read request (" + std::to_string(n) + " bytes)");
  }
}

const std::uint8_t* TaaByteQueue::Peek(std::size_t n) const {
  CheckCount(n);
  return block_.get() + read_;
}

void TaaByteQueue::Remove(std::size_t n) {
  CheckCount(n);
  const std::size_t rest = Count() - n;
  // The ranges overlap, so memmove is needed; the cost grows with the bytes left.
  std::memmove(block_.get() + read_, block_.get() + read_ + n, rest);
  write_ -= n;
}

long TaaLockedByteQueue::AppendFrom(std::size_t n, const Reader& read) {
  std::lock_guard guard(lock_);
  // Append may push Count() past the limit; min keeps the room at 0 there instead of wrapping.
  const std::size_t room = limit_ - std::min(limit_, queue_.Count());
  // Any shortfall sets the flag, even when part of n still fits.
  if (n > room) heldBack_ = true;
  n = std::min(n, room);
  if (n == 0) return 0;
  const long got = read(queue_.Reserve(n), n);
  // Only what was really read is committed; a failed read leaves nothing behind.
  if (got > 0) queue_.Commit(std::min(static_cast<std::size_t>(got), n));
  return got;
}

void TaaLockedByteQueue::Append(const void* source, std::size_t n) {
  std::lock_guard guard(lock_);
  queue_.Put(source, n);
}

bool TaaLockedByteQueue::TakeAll(std::vector<std::uint8_t>& out) {
  std::lock_guard guard(lock_);
  const std::size_t n = queue_.Count();
  // Peek of exactly Count() never throws, even on an empty queue.
  out.assign(queue_.Peek(n), queue_.Peek(n) + n);
  queue_.Clear();
  return std::exchange(heldBack_, false);
}

std::size_t TaaLockedByteQueue::Count() const {
  std::lock_guard guard(lock_);
  return queue_.Count();
}

}  // namespace terminal

