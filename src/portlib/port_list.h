#pragma once

#include <cstdint>
#include <functional>

namespace portlib {

class TZlBaseDispatcher;

// The list of dispatchers of the process, under one lock. A dispatcher's index is its handle,
// the high word of every trigger message it sends; freed slots are reused, lowest first.
class TZlPortList {
 public:
  // Takes the first free slot (else appends); returns its index.
  static int32_t Add(TZlBaseDispatcher* dispatcher);
  // Clears the slot, drops trailing free slots and the lookup cache entry.
  static void Remove(int32_t index);
  // Runs fn with the dispatcher at the index (nullptr when there is none) under the list's lock,
  // so the dispatcher cannot leave the list meanwhile.
  static void WithDispatcher(int32_t index, const std::function<void(TZlBaseDispatcher*)>& fn);
  // The first dispatcher whose device handle matches and that the filter accepts (a class test),
  // through a one-entry cache; nullptr when none.
  static TZlBaseDispatcher* FindByDeviceHandle(int deviceHandle,
                                               bool (*accept)(TZlBaseDispatcher*) = nullptr);
  static int32_t Size();
};

}  // namespace portlib
