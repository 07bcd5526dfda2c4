#pragma once
// The terminal control's 100 ms clock: when a lazy repaint is due, when the blink phase flips,
// and the values its timing properties accept.
#include <optional>

namespace terminal {

inline constexpr int kTerminalTickMs = 100;

// BlinkTime: 0 or less is no blinking, 1 to 250 become 250 (the clock cannot blink faster).
constexpr int BlinkTimeValue(int ms) { return ms <= 0 ? 0 : ms <= 250 ? 250 : ms; }
// LazyByteDelay takes 1 to 1024 bytes, LazyTimeDelay 1 to 1000 ms; other values are ignored.
constexpr std::optional<int> LazyByteDelayValue(int bytes) {
  return bytes >= 1 && bytes <= 1024 ? std::optional<int>(bytes) : std::nullopt;
}
constexpr std::optional<int> LazyTimeDelayValue(int ms) {
  return ms >= 1 && ms <= 1000 ? std::optional<int>(ms) : std::nullopt;
}

// A repaint is due at a tick when something changed and either more than ByteDelay bytes
// arrived or more than TimeDelay ms passed since the last repaint: a burst is painted at the
// next tick, a trickle every other tick.
class TZlLazySchedule {
 public:
  int ByteDelay = 200;
  int TimeDelay = 100;

  void AddBytes(long count) { bytes_ += count; }
  // One tick of the clock; true when the repaint is due now (the counters start again).
  bool Tick(bool needsUpdate) {
    elapsed_ += kTerminalTickMs;
    if (!needsUpdate || (bytes_ <= ByteDelay && elapsed_ <= TimeDelay)) return false;
    bytes_ = 0;
    elapsed_ = 0;
    return true;
  }

 private:
  long bytes_ = 0;
  int elapsed_ = 0;
};

// The blink phase flips once more than BlinkTime ms have passed.
class TZlBlinkClock {
 public:
  // One tick; true when the phase flipped.
  bool Tick(int blinkTime) {
    if (blinkTime <= 0) return false;
    elapsed_ += kTerminalTickMs;
    if (elapsed_ <= blinkTime) return false;
    elapsed_ = 0;
    phase_ = !phase_;
    return true;
  }
  bool Phase() const { return phase_; }

 private:
  int elapsed_ = 0;
  bool phase_ = false;
};

}  // namespace terminal
