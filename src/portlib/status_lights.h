#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base_component.h"
#include "com_port.h"

namespace portlib {

// A status light as the controller sees it: lit or not. The user interface's light widget is
// one; destroying it tells the controllers that hold it, which then leave it alone.
class TZlLight : public TZlBaseGraphicControl {
 public:
  virtual bool Lit() const = 0;
  // Repaints when the value changes.
  virtual void SetLit(bool value) = 0;
};

// The places of a controller's lights.
enum class TLightPlace {
  CTSLight,
  DSRLight,
  DCDLight,
  RINGLight,
  TXDLight,
  RXDLight,
  ERRORLight,
  BREAKLight
};

// The eight lights of a controller, each empty or a light the set does not own.
class TLightSet {
 public:
  static constexpr size_t kCount = 8;

  explicit TLightSet(TZlFreeNotifier& owner) : owner_(owner) {}
  TLightSet(const TLightSet&) = delete;
  TLightSet& operator=(const TLightSet&) = delete;

  TZlLight* Light(TLightPlace place) const { return lights_[Index(place)]; }
  // The owner hears when the light is destroyed (and then empties its place).
  void SetLight(TLightPlace place, TZlLight* light);
  // Empties every place that holds the light.
  void Forget(const TZlFreeNotifier* light);

 private:
  static size_t Index(TLightPlace place) { return static_cast<size_t>(place); }

  TZlFreeNotifier& owner_;
  std::array<TZlLight*, kCount> lights_{};
};

// Watches a com port through its trigger events and drives up to eight lights: CTS, DSR and DCD
// follow the port's lines; ring, received data, sent data, line errors and breaks light on the
// event and go out after their time-outs (55 ms ticks).
//
// Runs on the port's thread. Switching monitoring on puts the controller's handlers in place of
// the port's data-available, status and timer events (and calls the ones it replaced after its
// own); switching off puts them back. Raises EPortNotAssigned (-1005) when monitoring is switched
// on without a port. Closing the port leaves monitoring pending; opening it switches monitoring
// on again.
class TZlCustomSLController : public TZlBaseComponent {
 public:
  // The first com port of the owner, when there is one; the controller joins its users only at
  // Loaded (or through SetComPort).
  explicit TZlCustomSLController(TZlCustomComPort* ownersComPort = nullptr);
  ~TZlCustomSLController() override;

  void Loaded();

  TZlCustomComPort* ComPort() const { return comPort_; }
  void SetComPort(TZlCustomComPort* port);
  bool Monitoring() const { return monitoring_; }
  void SetMonitoring(bool value);
  bool MonitorPending() const { return monitorPending_; }

  int32_t ErrorOffTimeout() const { return errorOffTimeout_; }
  void SetErrorOffTimeout(int32_t ticks) { errorOffTimeout_ = ticks; }
  int32_t BreakOffTimeout() const { return breakOffTimeout_; }
  void SetBreakOffTimeout(int32_t ticks) { breakOffTimeout_ = ticks; }
  int32_t RXDOffTimeout() const { return rxdOffTimeout_; }
  void SetRXDOffTimeout(int32_t ticks) { rxdOffTimeout_ = ticks; }
  int32_t TXDOffTimeout() const { return txdOffTimeout_; }
  void SetTXDOffTimeout(int32_t ticks) { txdOffTimeout_ = ticks; }
  int32_t RingOffTimeout() const { return ringOffTimeout_; }
  void SetRingOffTimeout(int32_t ticks) { ringOffTimeout_ = ticks; }

  TLightSet& Lights() { return lights_; }

 protected:
  void Notification(TZlFreeNotifier* removed) override;

 private:
  // The triggers the controller installs; 0 when not installed.
  struct THandles {
    int32_t Modem = 0, Error = 0, Break = 0, Sent = 0;
    int32_t ErrorOff = 0, BreakOff = 0, RxdOff = 0, SentOff = 0, RingOff = 0;
  };

  TZlPortNotifyMethod OpenCloseMethod() {
    return TZlPortNotifyMethod::Of<&TZlCustomSLController::PortOpenClose>(this);
  }
  void PortOpenClose(TZlCustomComPort& port, bool opening);
  void TakeOverHandlers();
  void GiveBackHandlers();
  void InstallTriggers();
  void RemoveTriggers();
  void DropStaleTriggers();
  void RefreshLights();
  bool Assigned(TLightPlace place) const { return lights_.Light(place) != nullptr; }
  void Switch(TLightPlace place, bool lit);
  bool IsLit(TLightPlace place) const;

  void DataAvailable(TZlCustomComPort& port, uint32_t count);
  void StatusTrigger(TZlCustomComPort& port, uint32_t handle);
  void TimerTrigger(TZlCustomComPort& port, uint32_t handle);
  void LightOffTimer(TZlCustomComPort& port, int32_t handle);

  TZlCustomComPort* comPort_ = nullptr;
  bool monitoring_ = false;
  bool monitorPending_ = false;
  int32_t errorOffTimeout_ = 36;
  int32_t breakOffTimeout_ = 36;
  int32_t rxdOffTimeout_ = 1;
  int32_t txdOffTimeout_ = 1;
  int32_t ringOffTimeout_ = 8;
  TLightSet lights_{*this};
  TTriggerAvailEvent savedAvail_;
  TTriggerStatusEvent savedStatus_;
  TTriggerTimerEvent savedTimer_;
  uint32_t statusLineMask_ = 0;
  THandles handles_;
  // Triggers installed while the port was open and left in its saved triggers by its close: the
  // next open brings them back, and they go before new ones are installed.
  std::vector<int32_t> stale_;
};

// The controller as placed on a window; all behaviour is TZlCustomSLController's.
class TZlSLController : public TZlCustomSLController {
 public:
  using TZlCustomSLController::TZlCustomSLController;
};

}  // namespace portlib
