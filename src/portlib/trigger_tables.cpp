/*
 * Keeps the timer, status and data trigger lists and hands out their handles as multiples of 8,
 * with a status trigger's type ORed into the low three bits. A caller arms timer and status
 * triggers, then polls CheckStatus and CheckTimers, each of which reports at most one hit per call
 * and disarms it. Received bytes go through FeedByte, which marks completed patterns, and
 * TakeDataMatches turns them into messages. Save and Restore copy the lists whole; Restore also
 * moves the handle counter above every restored handle.
 */
#include "trigger_tables.h"

#include <algorithm>
#include <cctype>

#include "error_codes.h"

namespace portlib {

using namespace codes;

namespace {

// Handles come from the counter (counter x 8) until it reaches this; then the smallest free
// multiple of 8 up to this many is reused.
constexpr int32_t kHandleSlots = 4096;

// Drops the type bits of a status handle: slot 16 with type 4 is handle 20, and Slot(20) is 16.
constexpr int32_t Slot(int32_t handle) { return handle & ~7; }

// Line-error bits a caller names (1 overrun, 2 parity, 4 framing, 8 break) as the dispatcher
// keeps them (2, 4, 8, 16).
uint32_t LineErrorBits(uint32_t callerBits) { return (callerBits & 0x0F) << 1; }

// Compares the full handle, so a status trigger is found only by the handle it was given with its
// type bits (20, not 16).
template <class List>
auto FindHandle(List& list, int32_t handle) {
  return std::find_if(list.begin(), list.end(), [handle](const auto& t) { return t.Handle == handle; });
}

}  // namespace

void TZlTriggerTables::Clear() {
  timers_.clear();
  statuses_.clear();
  datas_.clear();
  counter_ = 1;
  availThreshold_ = 0;
}

// Status and data handles are compared by slot, so a slot stays taken whatever type bits its
// trigger carries.
bool TZlTriggerTables::HandleInUse(int32_t handle) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) { return t.Handle == handle; }) ||
         std::any_of(statuses_.begin(), statuses_.end(), [&](const auto& t) { return Slot(t.Handle) == handle; }) ||
         std::any_of(datas_.begin(), datas_.end(), [&](const auto& t) { return Slot(t.Handle) == handle; });
}

int32_t TZlTriggerTables::NextHandle() {
  // The counter yields 8, 16, … up to 8 × 4095 = 32760; from then on every request scans the
  // slots.
  if (counter_ < kHandleSlots) return 8 * counter_++;
  // Scans slots 1 to 4096 for the smallest free one, testing each against every list.
  for (int32_t slot = 1; slot <= kHandleSlots; ++slot)
    if (!HandleInUse(8 * slot)) return 8 * slot;
  // Reached only when all 4096 slots are held.
  return kNoMoreTriggers;
}

int32_t TZlTriggerTables::NewTimerTrigger() {
  int32_t handle = NextHandle();
  // A negative code adds nothing to the list and is passed back to the caller.
  if (handle > 0) timers_.push_back(TTimerTrigger{handle, {}, 0, false});
  return handle;
}

int32_t TZlTriggerTables::NewStatusTrigger(int type) {
  // Types 0 to 5 are accepted; type 0 is allocated but never fires.
  if (type < kStatusNone || type > kStatusOutSent) return kBadArgument;
  int32_t handle = NextHandle();
  if (handle < 0) return handle;
  // Slot 24 with type 2 (line) gives handle 26.
  handle |= type;
  statuses_.push_back(TStatusTrigger{handle, type, 0, false, false});
  return handle;
}

int32_t TZlTriggerTables::NewDataTrigger(std::string_view pattern, bool ignoreCase) {
  // An empty pattern and one over 22 characters both give kTriggerTooLong. The 22 limit keeps bit
  // n of the 32-bit Partial mask in range.
  if (pattern.empty() || pattern.size() > kMaxDataTriggerLength) return kTriggerTooLong;
  int32_t handle = NextHandle();
  if (handle < 0) return handle;
  TDataTrigger trigger{handle, std::string(pattern), ignoreCase, 0, false};
  // The pattern is upper-cased once here, so FeedByte only upper-cases the incoming byte.
  if (ignoreCase)
    for (char& c : trigger.Pattern) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  datas_.push_back(std::move(trigger));
  return handle;
}

int32_t TZlTriggerTables::DeleteTrigger(int32_t handle) {
  // Handle 1 lives in no list; deleting it only zeroes the threshold.
  if (handle == kAvailTriggerHandle) {
    availThreshold_ = 0;
    return 0;
  }
  // Lists are searched timers first, then status, then data; the first one that holds the handle
  // loses it.
  if (auto t = FindHandle(timers_, handle); t != timers_.end()) {
    timers_.erase(t);
  } else if (auto s = FindHandle(statuses_, handle); s != statuses_.end()) {
    statuses_.erase(s);
  } else if (auto d = FindHandle(datas_, handle); d != datas_.end()) {
    datas_.erase(d);
  } else {
    return kBadTriggerHandle;
  }
  return 0;
}

TZlTriggerTables::TList TZlTriggerTables::ListOf(int32_t handle) const {
  if (FindHandle(timers_, handle) != timers_.end()) return TList::Timer;
  if (FindHandle(statuses_, handle) != statuses_.end()) return TList::Status;
  if (FindHandle(datas_, handle) != datas_.end()) return TList::Data;
  return TList::None;
}

int32_t TZlTriggerTables::ArmTimerTrigger(int32_t handle, int64_t ticks, bool activate,
                                          uint64_t nowMs) {
  auto t = FindHandle(timers_, handle);
  if (t == timers_.end()) return kBadTriggerHandle;
  // Ticks 0 keeps the count from the last arming.
  if (ticks != 0) t->Ticks = ticks;
  if (activate) StartTickTimerAt(t->Timer, t->Ticks, nowMs);
  // Deactivating only clears Armed; the timer itself is left as it was.
  t->Armed = activate;
  return 0;
}

int32_t TZlTriggerTables::ArmStatusTrigger(int32_t handle, uint32_t value, bool activate,
                                           uint8_t modemStatus) {
  auto s = FindHandle(statuses_, handle);
  if (s == statuses_.end()) return kBadTriggerHandle;
  if (activate) {
    switch (s->Type) {
      case kStatusModem: {
        uint32_t mask = value & 0xFF;
        // The value's low byte selects the modem lines to watch, and their state at arming is
        // stored beside them. For example, value 0x30 with modemStatus 0x10 gives 0x3010.
        s->Value = (mask << 8) | (mask & modemStatus);
        break;
      }
      case kStatusLine:
        // Only the low four caller bits survive: caller 0x3 (overrun and parity) is stored as 0x6.
        s->Value = LineErrorBits(value);
        break;
      case kStatusOutBuffFree:
      case kStatusOutBuffUsed:
        s->Value = value;
        break;
      // Types 0 and 5 keep their previous value.
      default:
        break;
    }
  }
  s->Armed = activate;
  return 0;
}

uint32_t TZlTriggerTables::StatusValue(int32_t handle) const {
  auto s = FindHandle(statuses_, handle);
  return s == statuses_.end() ? 0 : s->Value;
}

std::optional<TTriggerHit> TZlTriggerTables::CheckStatus(TStatusInputs& in) {
  for (auto& s : statuses_) {
    // Fired stops a hit from repeating until ResetStatusHits runs, even if the trigger is armed
    // again meanwhile.
    if (!s.Armed || s.Fired) continue;
    uint16_t data = 0;
    bool fires = false;
    switch (s.Type) {
      case kStatusModem:
        // Fires when any watched line has left its state at arming. With Value 0x3010 and
        // ModemStatus 0x30: (0x10 ^ 0x30) & 0x30 = 0x20, so it fires.
        fires = (((s.Value & 0xFF) ^ in.ModemStatus) & (s.Value >> 8)) != 0;
        break;
      case kStatusLine:
        fires = (s.Value & in.LineErrors) != 0;
        // After a hit, the value holds the error bits actually seen, not the mask.
        if (fires) s.Value = in.LineErrors;
        break;
      case kStatusOutBuffFree:
        // Fires once at least Value bytes are free; the count is cut to 16 bits for the message.
        fires = static_cast<int64_t>(s.Value) <= in.OutputFree;
        data = static_cast<uint16_t>(in.OutputFree);
        break;
      case kStatusOutBuffUsed:
        fires = in.OutputUsed <= static_cast<int64_t>(s.Value);
        data = static_cast<uint16_t>(in.OutputUsed);
        break;
      case kStatusOutSent:
        fires = in.OutputSentPending;
        // Consuming the flag lets one completed send fire only one such trigger.
        if (fires) in.OutputSentPending = false;
        break;
      default:
        break;
    }
    if (!fires) continue;
    s.Armed = false;
    s.Fired = true;
    // Returning on the first hit means a caller that loops until nullopt collects every hit in
    // list order.
    return TTriggerHit{kMsgTriggerStatus, static_cast<uint32_t>(s.Handle), data};
  }
  return std::nullopt;
}

std::optional<TTriggerHit> TZlTriggerTables::CheckTimers(uint64_t nowMs) {
  for (auto& t : timers_) {
    // Timers have no Fired mark; disarming alone stops a repeat.
    if (!t.Armed || !TickTimerExpiredAt(t.Timer, nowMs)) continue;
    t.Armed = false;
    return TTriggerHit{kMsgTriggerTimer, static_cast<uint32_t>(t.Handle), 0};
  }
  return std::nullopt;
}

void TZlTriggerTables::ResetStatusHits() {
  for (auto& s : statuses_) s.Fired = false;
}

bool TZlTriggerTables::HasDataTriggers() const { return !datas_.empty(); }

bool TZlTriggerTables::AnyArmed() const {
  return std::any_of(timers_.begin(), timers_.end(), [](const auto& t) { return t.Armed; }) ||
         std::any_of(statuses_.begin(), statuses_.end(), [](const auto& s) { return s.Armed; });
}

size_t TZlTriggerTables::FeedByte(uint8_t byte) {
  size_t longest = 0;
  for (auto& d : datas_) {
    // std::toupper is given the byte's value 0 to 255, so bytes above 127 are safe to pass.
    uint8_t c = d.IgnoreCase ? static_cast<uint8_t>(std::toupper(byte)) : byte;
    const size_t n = d.Pattern.size();
    // Every partial match (and the empty one) grows by the byte where the pattern goes on with it.
    uint32_t grown = 0;
    // Bit 0 stands for the empty match, so a new match can begin at every byte.
    uint32_t partial = d.Partial | 1u;
    for (size_t len = 0; len < n; ++len)
      if ((partial >> len & 1u) && static_cast<uint8_t>(d.Pattern[len]) == c) grown |= 1u << (len + 1);
    if (grown >> n & 1u) {
      d.Matched = true;
      // All partial matches are dropped on completion, so in "ABABA" the pattern "ABA" completes
      // once; the shared "A" does not start a second match.
      d.Partial = 0;
      longest = std::max(longest, n);
    } else {
      d.Partial = grown;
    }
  }
  return longest;
}

std::vector<TTriggerHit> TZlTriggerTables::TakeDataMatches() {
  std::vector<TTriggerHit> hits;
  for (auto& d : datas_) {
    if (!d.Matched) continue;
    d.Matched = false;
    // The message data is the pattern length.
    hits.push_back({kMsgTriggerData, static_cast<uint32_t>(d.Handle), static_cast<uint16_t>(d.Pattern.size())});
  }
  return hits;
}

void TZlTriggerTables::ResetDataMatches() {
  for (auto& d : datas_) {
    d.Partial = 0;
    // Matches not yet taken are dropped as well.
    d.Matched = false;
  }
}

TZlTriggerState TZlTriggerTables::Save() const {
  // The handle counter is not part of the saved state.
  return TZlTriggerState{availThreshold_, timers_, statuses_, datas_};
}

void TZlTriggerTables::Restore(const TZlTriggerState& state) {
  availThreshold_ = state.AvailThreshold;
  timers_ = state.Timers;
  statuses_ = state.Statuses;
  datas_ = state.Datas;
  int32_t highest = 0;
  for (const auto& t : timers_) highest = std::max(highest, t.Handle);
  for (const auto& s : statuses_) highest = std::max(highest, Slot(s.Handle));
  for (const auto& d : datas_) highest = std::max(highest, Slot(d.Handle));
  // The counter never goes down. With highest slot 24: 24 / 8 + 1 = 4, so the next handle is 32.
  counter_ = std::max(counter_, highest / 8 + 1);
}

}  // namespace portlib
