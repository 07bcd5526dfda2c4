#pragma once
// The com port's hidden window (inside the library only).

#include "com_port.h"

namespace portlib {

// Receives the trigger messages of one open of the port, on the port's thread. A window is made
// for each open and dropped at its close, so a message meant for an earlier open never reaches
// a later one.
class TZlCustomComPort::TComWindow : public TZlWindow {
 public:
  TComWindow(TZlCustomComPort& port, TZlBaseDispatcher& dispatcher)
      : TZlWindow(port.Executor()), port_(port), dispatcher_(dispatcher) {}

  TZlBaseDispatcher& Dispatcher() const { return dispatcher_; }
  void HandleTriggerMessage(uint32_t message, uint32_t wParam, int32_t lParam) override {
    port_.PortWindowProc(*this, message, wParam, lParam);
  }

 private:
  TZlCustomComPort& port_;
  TZlBaseDispatcher& dispatcher_;
};

}  // namespace portlib
