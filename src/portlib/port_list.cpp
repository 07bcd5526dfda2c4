/*
 * Keeps the process-wide table of dispatchers: a vector of pointers whose index is the
 * dispatcher's handle, guarded by one mutex. Add fills the lowest null slot before appending.
 * Remove nulls a slot and trims trailing nulls, so Size is one past the highest occupied index.
 * FindByDeviceHandle remembers its last match in a one-entry cache, which Remove clears when that
 * dispatcher leaves.
 */
#include "port_list.h"

#include <mutex>
#include <vector>

#include "dispatcher.h"

namespace portlib {

namespace {

struct TPortListState {
  std::mutex lock;
  std::vector<TZlBaseDispatcher*> slots;
  // A cachedHandle of -1 with a null cached pointer means the cache is empty.
  int cachedHandle = -1;
  TZlBaseDispatcher* cached = nullptr;
};

TPortListState& State() {
  // A function-local static, built once on first use even when several threads arrive together.
  static TPortListState state;
  return state;
}

}  // namespace

int32_t TZlPortList::Add(TZlBaseDispatcher* dispatcher) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  for (size_t i = 0; i < s.slots.size(); ++i) {
    if (!s.slots[i]) {
      s.slots[i] = dispatcher;
      return static_cast<int32_t>(i);
    }
  }
  s.slots.push_back(dispatcher);
  return static_cast<int32_t>(s.slots.size() - 1);
}

void TZlPortList::Remove(int32_t index) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  if (index < 0 || static_cast<size_t>(index) >= s.slots.size()) return;
  // Without this, a later lookup could hand back a dispatcher that has left the list.
  if (s.cached == s.slots[static_cast<size_t>(index)]) {
    s.cached = nullptr;
    s.cachedHandle = -1;
  }
  s.slots[static_cast<size_t>(index)] = nullptr;
  while (!s.slots.empty() && !s.slots.back()) s.slots.pop_back();
}

void TZlPortList::WithDispatcher(int32_t index, const std::function<void(TZlBaseDispatcher*)>& fn) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  bool inside = index >= 0 && static_cast<size_t>(index) < s.slots.size();
  // fn runs while the lock is held, and std::mutex is not recursive, so fn must not call back into
  // TZlPortList.
  fn(inside ? s.slots[static_cast<size_t>(index)] : nullptr);
}

TZlBaseDispatcher* TZlPortList::FindByDeviceHandle(int deviceHandle, bool (*accept)(TZlBaseDispatcher*)) {
  auto& s = State();
  std::lock_guard guard(s.lock);
  auto fits = [&](TZlBaseDispatcher* d) {
    return d && d->DeviceHandle() == deviceHandle && (!accept || accept(d));
  };
  // The cached entry is checked again with fits, since this call's filter may reject what an
  // earlier call accepted.
  if (s.cachedHandle == deviceHandle && fits(s.cached)) return s.cached;
  for (auto* d : s.slots) {
    if (!fits(d)) continue;
    s.cachedHandle = deviceHandle;
    s.cached = d;
    return d;
  }
  return nullptr;
}

int32_t TZlPortList::Size() {
  auto& s = State();
  std::lock_guard guard(s.lock);
  return static_cast<int32_t>(s.slots.size());
}

}  // namespace portlib
