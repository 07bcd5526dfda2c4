#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tick_timer.h"

namespace portlib {

// Trigger messages; lParam = (dispatcher handle shl 16) + data.
inline constexpr uint32_t kMsgTriggerAvail = 0x7E01;   // wParam: bytes available
inline constexpr uint32_t kMsgTriggerData = 0x7E02;    // wParam: trigger; data: pattern length
inline constexpr uint32_t kMsgTriggerTimer = 0x7E03;   // wParam: trigger
inline constexpr uint32_t kMsgTriggerStatus = 0x7E04;  // wParam: trigger; data: free/used count

// Status trigger types (the low three bits of a status trigger's handle).
inline constexpr int kStatusNone = 0;
inline constexpr int kStatusModem = 1;
inline constexpr int kStatusLine = 2;
inline constexpr int kStatusOutBuffFree = 3;
inline constexpr int kStatusOutBuffUsed = 4;
inline constexpr int kStatusOutSent = 5;

// The data-available trigger's handle; it lives in no list.
inline constexpr int32_t kAvailTriggerHandle = 1;
// The most characters a data trigger's pattern may have.
inline constexpr size_t kMaxDataTriggerLength = 22;

struct TTimerTrigger {
  int32_t Handle = 0;
  TEventTimer Timer;
  int64_t Ticks = 0;
  bool Armed = false;
};

struct TStatusTrigger {
  int32_t Handle = 0;
  int Type = 0;
  uint32_t Value = 0;  // type 1: high byte the lines watched, low byte their expected state
  bool Armed = false;
  bool Fired = false;
};

struct TDataTrigger {
  int32_t Handle = 0;
  std::string Pattern;
  bool IgnoreCase = false;
  uint32_t Partial = 0;  // bit n: the last n bytes received match the pattern's first n
  bool Matched = false;
};

// The trigger tables as saved across a close and reopen.
struct TZlTriggerState {
  int32_t AvailThreshold = 0;
  std::vector<TTimerTrigger> Timers;
  std::vector<TStatusTrigger> Statuses;
  std::vector<TDataTrigger> Datas;
};

// What a status check needs to know of the port.
struct TStatusInputs {
  uint8_t ModemStatus = 0;
  uint32_t LineErrors = 0;
  int32_t OutputFree = 0;
  int32_t OutputUsed = 0;
  bool OutputSentPending = false;
};

// A trigger that fired: the message to deliver.
struct TTriggerHit {
  uint32_t Message = 0;
  uint32_t WParam = 0;
  uint16_t Data = 0;
};

// The dispatcher's trigger lists and their handles. Not locked: the dispatcher's data lock
// guards it. Results are handles (> 0) or negative codes (-1002, -5001, -5002, -5003).
class TZlTriggerTables {
 public:
  // Empty lists, handle counter 1, avail threshold 0.
  void Clear();

  int32_t NewTimerTrigger();
  int32_t NewStatusTrigger(int type);
  int32_t NewDataTrigger(std::string_view pattern, bool ignoreCase);
  // 0 or -5003; handle 1 switches the data-available trigger off.
  int32_t DeleteTrigger(int32_t handle);
  enum class TList { None, Timer, Status, Data };
  // The list that holds a handle.
  TList ListOf(int32_t handle) const;
  // Ticks 0 keep the last; activating restarts the timer. 0 or -5003.
  int32_t ArmTimerTrigger(int32_t handle, int64_t ticks, bool activate, uint64_t nowMs);
  // Activating prepares the value by type (see the cpp). 0 or -5003.
  int32_t ArmStatusTrigger(int32_t handle, uint32_t value, bool activate, uint8_t modemStatus);

  // The value a status trigger holds as armed; 0 for an unknown handle.
  uint32_t StatusValue(int32_t handle) const;
  int32_t AvailThreshold() const { return availThreshold_; }
  void SetAvailThreshold(int32_t count) { availThreshold_ = count; }

  // The first armed, not yet fired status trigger that qualifies: disarmed and marked fired.
  // A type-5 hit clears inputs.OutputSentPending.
  std::optional<TTriggerHit> CheckStatus(TStatusInputs& inputs);
  // The first armed timer that has expired, disarmed.
  std::optional<TTriggerHit> CheckTimers(uint64_t nowMs);
  // Clears the fired marks of the status triggers.
  void ResetStatusHits();

  bool HasDataTriggers() const;
  // True when an armed timer or status trigger needs the periodic passes.
  bool AnyArmed() const;
  // Feeds one received byte to every data trigger. Returns the longest pattern completed by it
  // (0 when none); completed triggers are marked Matched.
  size_t FeedByte(uint8_t byte);
  // The matched data triggers as messages, their marks cleared.
  std::vector<TTriggerHit> TakeDataMatches();
  // Forgets partial matches (after the input was flushed).
  void ResetDataMatches();

  TZlTriggerState Save() const;
  // Replaces the tables by the saved ones; new handles continue above the restored ones.
  void Restore(const TZlTriggerState& state);

 private:
  int32_t NextHandle();
  bool HandleInUse(int32_t handle) const;

  std::vector<TTimerTrigger> timers_;
  std::vector<TStatusTrigger> statuses_;
  std::vector<TDataTrigger> datas_;
  int32_t counter_ = 1;
  int32_t availThreshold_ = 0;
};

}  // namespace portlib
