#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace portlib {

// A unit of work handed between the dispatcher's threads. InUse keeps a peeked buffer from
// being peeked again or freed by Clear while a consumer works on it.
class TIOBuffer {
 public:
  explicit TIOBuffer(int32_t size) : Size(size) {}
  virtual ~TIOBuffer() = default;
  int32_t GetSize() const { return Size; }

  bool InUse = false;
  int32_t Size;
};

// Received bytes: Size bytes of room, Count of them filled, Position the next unread one.
class TDataBuffer : public TIOBuffer {
 public:
  // Throws std::runtime_error "Insufficient memory to allocate I/O buffer." when the room
  // cannot be had.
  explicit TDataBuffer(int32_t size);

  std::unique_ptr<uint8_t[]> Data;
  int32_t Count = 0;
  int32_t Position = 0;
};

// One device event word.
class TStatusBuffer : public TIOBuffer {
 public:
  explicit TStatusBuffer(uint32_t status) : TIOBuffer(0), Status(status) {}
  uint32_t Status;
};

// One entry of the dispatch log, with a private copy of its bytes.
class TLogBuffer : public TIOBuffer {
 public:
  TLogBuffer(uint8_t kind, uint16_t subkind, uint32_t data, uint32_t timeMs,
             std::span<const uint8_t> bytes);

  uint8_t Kind;
  uint16_t Subkind;
  uint32_t DataValue;
  uint32_t TimeMs;
  std::vector<uint8_t> Bytes;
};

enum class TWaitResult { Signalled, TimedOut, Abandoned };

// A thread-safe first-in first-out queue of buffers. Every operation holds the queue's lock for
// its own duration only; WaitForBuffer waits without it.
class TIOQueue {
 public:
  TIOQueue() = default;
  TIOQueue(const TIOQueue&) = delete;
  TIOQueue& operator=(const TIOQueue&) = delete;

  // Appends the buffer and wakes a waiting consumer.
  void Push(std::unique_ptr<TIOBuffer> buffer);
  // Appends the buffers in order, waking the consumer once.
  void PushAll(std::span<std::unique_ptr<TIOBuffer>> buffers);
  // The first buffer, marked InUse, when it exists and is not InUse already; else nullptr. The
  // buffer stays in the queue.
  TIOBuffer* Peek();
  // Marks a peeked buffer as no longer in use.
  void Release(TIOBuffer* buffer);
  // Removes and returns the first buffer whatever its InUse; nullptr when empty.
  std::unique_ptr<TIOBuffer> Pop();
  // Frees every buffer that is not InUse.
  void Clear();
  // Signalled at once when the queue holds a buffer; otherwise waits up to the time for a Push.
  // Abandoned once Abandon was called (until Reset), so a stopping consumer never waits.
  TWaitResult WaitForBuffer(std::chrono::milliseconds timeout);
  void Abandon();
  void Reset();
  // Ends a wait now, or the next one when none is running (TimedOut when nothing is queued): the
  // consumer has other work.
  void Nudge();

  int32_t BytesQueued() const { return bytesQueued_.load(); }
  size_t Count() const { return count_.load(); }

  // Copies up to the wanted bytes out of the data buffers at the head of the queue; a used-up
  // buffer leaves the queue, a partly read one is marked not in use. Stops at a status buffer or
  // an empty queue. Returns the bytes copied.
  int32_t TakeData(uint8_t* dest, int32_t wanted);
  // The unread bytes of the first buffer when it is a data buffer (marking it not in use), else 0.
  int32_t FirstDataCount();

 private:
  void Removed(const TIOBuffer& buffer);

  mutable std::mutex lock_;
  std::condition_variable available_;
  std::deque<std::unique_ptr<TIOBuffer>> buffers_;
  std::atomic<int32_t> bytesQueued_{0};
  std::atomic<size_t> count_{0};
  bool abandoned_ = false;
  uint64_t nudges_ = 0;
  uint64_t nudgesSeen_ = 0;  // the nudges that ended a wait
};

}  // namespace portlib
