/*
 * A fixed-size byte ring: Put, or HeadPointer then Commit, moves head as bytes come in, Copy peeks
 * and Advance moves tail as they go out, and full_ tells a full ring from an empty one when head
 * equals tail. Counts must stay within Room for writes and Used for reads, and Size must be
 * non-zero before any of them.
 */
#include "byte_ring.h"

#include <algorithm>
#include <cstring>

namespace portlib {

void TByteRing::Allocate(int32_t size) {
  bytes_.assign(static_cast<size_t>(size), 0);
  Clear();
}

void TByteRing::Free() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  Clear();
}

int32_t TByteRing::Used() const {
  if (full_) return Size();
  // Example: size 8, tail 6, head 2 gives 8 - 6 + 2 = 4 bytes in use.
  return head_ >= tail_ ? head_ - tail_ : Size() - tail_ + head_;
}

void TByteRing::Put(const uint8_t* source, int32_t count) {
  if (count <= 0) return;
  int32_t first = std::min(count, Size() - head_);
  std::memcpy(bytes_.data() + head_, source, static_cast<size_t>(first));
  // This second copy covers the wrapped part; its length is 0 when the bytes fit before the end.
  std::memcpy(bytes_.data(), source + first, static_cast<size_t>(count - first));
  head_ = (head_ + count) % Size();
  if (head_ == tail_) full_ = true;
}

void TByteRing::Commit(int32_t count) {
  if (count <= 0) return;
  head_ = (head_ + count) % Size();
  if (head_ == tail_) full_ = true;
}

void TByteRing::Copy(int32_t offset, uint8_t* dest, int32_t count) const {
  if (count <= 0) return;
  int32_t start = (tail_ + offset) % Size();
  int32_t first = std::min(count, Size() - start);
  std::memcpy(dest, bytes_.data() + start, static_cast<size_t>(first));
  std::memcpy(dest + first, bytes_.data(), static_cast<size_t>(count - first));
}

void TByteRing::Advance(int32_t count) {
  if (count <= 0) return;
  tail_ = (tail_ + count) % Size();
  // Consuming any bytes leaves room, so the full flag always drops.
  full_ = false;
}

void TByteRing::Discard() {
  tail_ = head_;
  full_ = false;
}

void TByteRing::Clear() {
  head_ = tail_ = 0;
  full_ = false;
}

}  // namespace portlib
