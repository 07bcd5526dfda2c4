/*
 * Implements a locked queue of I/O buffers shared between threads. Producers Push data or log
 * buffers, the consuming thread blocks in WaitForBuffer, and readers either take bytes with
 * TakeData or look at the front with Peek and Release. Each public method holds lock_ while it
 * touches buffers_, and bytesQueued_ and count_ are updated on each add and removal. Abandon wakes
 * waiters and keeps them out until Reset; Nudge wakes them without adding data.
 */
#include "io_queue.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace portlib {

// The trailing () fills the array with zeros. A size of 0 still gets a non-null array. A negative
// size or a failed allocation leaves Data null and throws.
TDataBuffer::TDataBuffer(int32_t size) : TIOBuffer(size) {
  if (size >= 0) Data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
  if (!Data) throw std::runtime_error("Insufficient memory to allocate I/O buffer.");
}

TLogBuffer::TLogBuffer(uint8_t kind, uint16_t subkind, uint32_t data, uint32_t timeMs,
                       std::span<const uint8_t> bytes)
    : TIOBuffer(static_cast<int32_t>(bytes.size())),
      Kind(kind),
      Subkind(subkind),
      DataValue(data),
      TimeMs(timeMs),
      Bytes(bytes.begin(), bytes.end()) {}

// Wakes only one waiter per push.
void TIOQueue::Push(std::unique_ptr<TIOBuffer> buffer) {
  {
    std::lock_guard guard(lock_);
    bytesQueued_ += buffer->Size;
    buffers_.push_back(std::move(buffer));
    count_ = buffers_.size();
  }
  available_.notify_one();
}

void TIOQueue::PushAll(std::span<std::unique_ptr<TIOBuffer>> buffers) {
  {
    std::lock_guard guard(lock_);
    for (auto& buffer : buffers) {
      bytesQueued_ += buffer->Size;
      buffers_.push_back(std::move(buffer));
    }
    count_ = buffers_.size();
  }
  available_.notify_one();
}

// Returns nullptr while the front buffer is already held, so only one holder has it at a time.
// Release must follow before another Peek can return it.
TIOBuffer* TIOQueue::Peek() {
  std::lock_guard guard(lock_);
  if (buffers_.empty() || buffers_.front()->InUse) return nullptr;
  buffers_.front()->InUse = true;
  return buffers_.front().get();
}

void TIOQueue::Release(TIOBuffer* buffer) {
  std::lock_guard guard(lock_);
  buffer->InUse = false;
}

// Pop and TakeData call this with lock_ already held; it takes no lock of its own.
void TIOQueue::Removed(const TIOBuffer& buffer) {
  bytesQueued_ -= buffer.Size;
  count_ = buffers_.size();
}

std::unique_ptr<TIOBuffer> TIOQueue::Pop() {
  std::lock_guard guard(lock_);
  if (buffers_.empty()) return nullptr;
  auto first = std::move(buffers_.front());
  buffers_.pop_front();
  Removed(*first);
  return first;
}

// Buffers marked InUse are kept so that a pointer handed out by Peek stays valid. The totals are
// then recomputed from what remains.
void TIOQueue::Clear() {
  std::lock_guard guard(lock_);
  std::deque<std::unique_ptr<TIOBuffer>> kept;
  for (auto& buffer : buffers_)
    if (buffer->InUse) kept.push_back(std::move(buffer));
  buffers_.swap(kept);
  int32_t bytes = 0;
  for (const auto& buffer : buffers_) bytes += buffer->Size;
  bytesQueued_ = bytes;
  count_ = buffers_.size();
}

// A nudge ends the wait, but the result still returns TimedOut unless data has arrived, because
// Signalled depends only on the deque being non-empty.
TWaitResult TIOQueue::WaitForBuffer(std::chrono::milliseconds timeout) {
  std::unique_lock guard(lock_);
  if (abandoned_) return TWaitResult::Abandoned;
  if (!buffers_.empty()) return TWaitResult::Signalled;
  available_.wait_for(guard, timeout,
                      [&] { return abandoned_ || !buffers_.empty() || nudges_ != nudgesSeen_; });
  nudgesSeen_ = nudges_;
  if (abandoned_) return TWaitResult::Abandoned;
  return buffers_.empty() ? TWaitResult::TimedOut : TWaitResult::Signalled;
}

void TIOQueue::Abandon() {
  {
    std::lock_guard guard(lock_);
    abandoned_ = true;
  }
  available_.notify_all();
}

void TIOQueue::Nudge() {
  {
    std::lock_guard guard(lock_);
    ++nudges_;
  }
  available_.notify_all();
}

void TIOQueue::Reset() {
  std::lock_guard guard(lock_);
  abandoned_ = false;
}

// Stops at the first non-data buffer. For example, with wanted 10, a front buffer holding 6 unread
// bytes and then an 8-byte buffer: it takes 6 and pops the first, then takes 4 from the second,
// leaves that buffer's Position at 4, and returns 10.
int32_t TIOQueue::TakeData(uint8_t* dest, int32_t wanted) {
  std::lock_guard guard(lock_);
  int32_t taken = 0;
  while (taken < wanted && !buffers_.empty()) {
    auto* data = dynamic_cast<TDataBuffer*>(buffers_.front().get());
    if (!data) break;
    int32_t part = std::min(wanted - taken, data->Count - data->Position);
    std::memcpy(dest + taken, data->Data.get() + data->Position, static_cast<size_t>(part));
    data->Position += part;
    taken += part;
    if (data->Position < data->Count) {
      data->InUse = false;
      break;
    }
    auto used = std::move(buffers_.front());
    buffers_.pop_front();
    Removed(*used);
  }
  return taken;
}

int32_t TIOQueue::FirstDataCount() {
  std::lock_guard guard(lock_);
  if (buffers_.empty()) return 0;
  auto* data = dynamic_cast<TDataBuffer*>(buffers_.front().get());
  if (!data) return 0;
  data->InUse = false;
  return data->Count - data->Position;
}

}  // namespace portlib
