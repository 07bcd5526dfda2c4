#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace portlib {

// A ring of bytes with head (next write), tail (next read) and a full flag, as the dispatcher's
// output and dispatch rings are kept. Not locked: its owner's lock guards it.
class TByteRing {
 public:
  void Allocate(int32_t size);
  void Free();
  bool Allocated() const { return !bytes_.empty(); }

  int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
  int32_t Used() const;
  int32_t Room() const { return Size() - Used(); }
  bool Full() const { return full_; }
  int32_t Head() const { return head_; }

  // Appends count bytes (count <= Room()), in two pieces when it wraps.
  void Put(const uint8_t* source, int32_t count);
  // Where the next bytes go, how many fit there without wrapping, and taking them in.
  uint8_t* HeadPointer() { return bytes_.data() + head_; }
  int32_t ContiguousRoom() const { return full_ ? 0 : (head_ >= tail_ ? Size() - head_ : tail_ - head_); }
  void Commit(int32_t count);
  // Copies count bytes starting offset bytes after the tail, without consuming them.
  void Copy(int32_t offset, uint8_t* dest, int32_t count) const;
  // Consumes count bytes at the tail.
  void Advance(int32_t count);
  // Consumes everything: tail := head, not full.
  void Discard();
  // Empty: head := tail := 0, not full.
  void Clear();
  // The byte at an absolute index (modulo the size).
  uint8_t At(int32_t index) const { return bytes_[static_cast<size_t>(index % Size())]; }

 private:
  std::vector<uint8_t> bytes_;
  int32_t head_ = 0, tail_ = 0;
  bool full_ = false;
};

}  // namespace portlib
