/*
 * Drives a controller's status lights from a com port's trigger events. TLightSet holds the lights
 * and keeps the controller on each light's free-notification list. The controller registers with
 * its port for open and close news. SetMonitoring puts its own handlers in place of the port's,
 * installs status and timer triggers and sets the lights. Status triggers light the event lights
 * and arm off timers, and the timer handler puts them out and re-arms the status trigger. Triggers
 * that a close leaves behind are kept in stale_ and deleted on the next open, before new ones go
 * in.
 */
#include "status_lights.h"

#include <algorithm>
#include <utility>

#include "error_codes.h"

namespace portlib {

using namespace codes;

namespace {


// What a line-status trigger watches: overrun, parity and framing errors; or a break.
constexpr uint32_t kErrorLines = 7;
constexpr uint32_t kBreakLine = 8;

// The lines of the modem-status trigger, by light.
struct TModemLine {
  TLightPlace Place;
  uint32_t Mask;
};
// A light's mask joins the modem trigger's mask only when that light is assigned, so a controller
// with only CTS and DCD lights arms kModemCts | kModemDcd.
constexpr TModemLine kModemLines[] = {
    {TLightPlace::CTSLight, kModemCts},
    {TLightPlace::DSRLight, kModemDsr},
    {TLightPlace::DCDLight, kModemDcd},
    {TLightPlace::RINGLight, kModemRingEdge},  // the trailing edge of the ring indicator
};

}  // namespace

// ---- The light set ----

void TLightSet::SetLight(TLightPlace place, TZlLight* light) {
  TZlLight* old = lights_[Index(place)];
  if (old == light) return;
  lights_[Index(place)] = light;
  // One light may fill several places, so the old light's notification is removed only when no
  // place still holds it after the swap.
  if (old && std::find(lights_.begin(), lights_.end(), old) == lights_.end())
    owner_.RemoveFreeNotification(old);
  if (light) owner_.FreeNotification(light);
}

// Called when a light is destroyed: every place holding it is cleared, so Switch and IsLit never
// reach it again.
void TLightSet::Forget(const TZlFreeNotifier* light) {
  for (auto& place : lights_)
    if (place && static_cast<const TZlFreeNotifier*>(place) == light) place = nullptr;
}

// ---- The controller ----

TZlCustomSLController::TZlCustomSLController(TZlCustomComPort* ownersComPort)
    : comPort_(ownersComPort) {
  // Watching the port's free notification lets Notification drop the pointer when the port goes;
  // joining the port's users waits for Loaded.
  if (comPort_) FreeNotification(comPort_);
}

TZlCustomSLController::~TZlCustomSLController() {
  // Holders of this controller are notified first. Switching off then puts the port's own handlers
  // back, so no handler that captures this outlives it.
  SendFreeNotifications();
  if (comPort_) {
    if (monitoring_) SetMonitoring(false);
    // The port must not call a controller that is gone.
    comPort_->DeregisterUserMethod(OpenCloseMethod());
  }
}

void TZlCustomSLController::Loaded() {
  // Registering with the port makes PortOpenClose run on each open and close.
  if (comPort_) comPort_->RegisterUserMethod(OpenCloseMethod());
}

void TZlCustomSLController::SetComPort(TZlCustomComPort* port) {
  if (port == comPort_) return;
  if (comPort_) {
    comPort_->DeregisterUserMethod(OpenCloseMethod());
    RemoveFreeNotification(comPort_);
  }
  // Switching off on the old port restores its handlers and removes its triggers; the earlier
  // state is then reapplied on the new port, so a monitoring controller keeps monitoring across
  // the change.
  const bool wasMonitoring = monitoring_;
  SetMonitoring(false);
  comPort_ = port;
  if (!comPort_) return;  // without a port monitoring stays off rather than raising
  FreeNotification(comPort_);
  SetMonitoring(wasMonitoring);
  comPort_->RegisterUserMethod(OpenCloseMethod());
}

void TZlCustomSLController::Notification(TZlFreeNotifier* removed) {
  // The port itself is going: monitoring is switched off and the controller deregisters while the
  // port can still be called, then the pointer is forgotten.
  if (comPort_ && static_cast<TZlFreeNotifier*>(comPort_) == removed) {
    SetMonitoring(false);  // the port is still whole during its notification
    comPort_->DeregisterUserMethod(OpenCloseMethod());
    comPort_ = nullptr;
    return;
  }
  // Otherwise the removed object is a light, and Forget clears each place that holds it.
  lights_.Forget(removed);
}

void TZlCustomSLController::PortOpenClose(TZlCustomComPort&, bool opening) {
  if (Designing()) return;
  if (!opening) {
    // Off first: switching off on a closed port clears the pending mark.
    const bool resume = monitoring_ || monitorPending_;
    SetMonitoring(false);
    monitorPending_ = resume;
    return;
  }
  // An open brings back the triggers saved at close; the ones in stale_ are deleted first, so they
  // do not fire beside the new set.
  DropStaleTriggers();
  if (monitorPending_) {
    monitorPending_ = false;
    SetMonitoring(true);
  }
}

void TZlCustomSLController::SetMonitoring(bool value) {
  if (Designing() || Loading()) return;
  // Switching off also withdraws a pending switch-on.
  if (value == monitoring_ && (value || !monitorPending_)) return;
  if (!comPort_) CheckErrorCode(this, kPortNotAssigned);
  // Trace: on a closed port, SetMonitoring(true) only sets the pending mark and returns.
  // SetMonitoring(false) clears the mark and, when monitoring was on, goes on to restore handlers
  // and remove triggers even though the port is closed.
  if (!comPort_->Open()) {
    monitorPending_ = value;
    if (value) return;
  }
  // Reached for false on a closed port that was not monitoring; the pending mark has already been
  // cleared.
  if (value == monitoring_) return;
  monitoring_ = value;
  if (value) {
    // Handlers go in before triggers, so the first event of a newly armed trigger reaches the
    // controller's handlers.
    TakeOverHandlers();
    InstallTriggers();
  } else {
    GiveBackHandlers();
    RemoveTriggers();
  }
  RefreshLights();
}

void TZlCustomSLController::TakeOverHandlers() {
  // The replaced handlers are kept so that each controller handler can pass its event on to them,
  // and so that GiveBackHandlers can restore them.
  savedAvail_ = comPort_->OnTriggerAvail();
  savedStatus_ = comPort_->OnTriggerStatus();
  savedTimer_ = comPort_->OnTriggerTimer();
  comPort_->SetOnTriggerAvail(
      [this](TZlCustomComPort& p, uint32_t count) { DataAvailable(p, count); });
  comPort_->SetOnTriggerStatus(
      [this](TZlCustomComPort& p, uint32_t handle) { StatusTrigger(p, handle); });
  comPort_->SetOnTriggerTimer(
      [this](TZlCustomComPort& p, uint32_t handle) { TimerTrigger(p, handle); });
}

void TZlCustomSLController::GiveBackHandlers() {
  // std::exchange hands each saved handler back and empties its slot, so the controller keeps no
  // copy.
  comPort_->SetOnTriggerAvail(std::exchange(savedAvail_, nullptr));
  comPort_->SetOnTriggerStatus(std::exchange(savedStatus_, nullptr));
  comPort_->SetOnTriggerTimer(std::exchange(savedTimer_, nullptr));
}

void TZlCustomSLController::InstallTriggers() {
  TZlCustomComPort& port = *comPort_;
  // A fresh set starts from zero handles and mask. Only lights assigned now get triggers, so a
  // light set while monitoring is watched only after monitoring is switched off and on.
  DropStaleTriggers();
  handles_ = {};
  statusLineMask_ = 0;
  for (const auto& line : kModemLines)
    if (Assigned(line.Place)) statusLineMask_ |= line.Mask;
  // One modem-status trigger serves all four modem lights; the ring light also gets a timer to put
  // it out.
  if (statusLineMask_ != 0) handles_.Modem = port.NewStatusTrigger(kStatusModem);
  if (Assigned(TLightPlace::RINGLight)) handles_.RingOff = port.NewTimerTrigger();
  // Error and break both use line-status triggers, told apart by the masks kErrorLines and
  // kBreakLine when they are armed.
  if (Assigned(TLightPlace::ERRORLight)) {
    handles_.Error = port.NewStatusTrigger(kStatusLine);
    handles_.ErrorOff = port.NewTimerTrigger();
  }
  if (Assigned(TLightPlace::BREAKLight)) {
    handles_.Break = port.NewStatusTrigger(kStatusLine);
    handles_.BreakOff = port.NewTimerTrigger();
  }
  // The received-data light needs no status trigger, because DataAvailable lights it.
  if (Assigned(TLightPlace::RXDLight)) handles_.RxdOff = port.NewTimerTrigger();
  if (Assigned(TLightPlace::TXDLight)) {
    handles_.Sent = port.NewStatusTrigger(kStatusOutSent);
    handles_.SentOff = port.NewTimerTrigger();
  }

  // Only status triggers are armed here; each off timer is armed when its light goes on.
  if (handles_.Modem) port.ArmStatusTrigger(handles_.Modem, statusLineMask_, true);
  if (handles_.Error) port.ArmStatusTrigger(handles_.Error, kErrorLines, true);
  if (handles_.Break) port.ArmStatusTrigger(handles_.Break, kBreakLine, true);
  if (handles_.Sent) port.ArmStatusTrigger(handles_.Sent, 0, true);
}

void TZlCustomSLController::DropStaleTriggers() {
  // std::exchange empties stale_ before the loop, so each stale handle is tried once.
  for (int32_t handle : std::exchange(stale_, {})) {
    try {
      comPort_->DeleteTrigger(handle);
    } catch (const EBadTriggerHandle&) {
      // The open did not bring it back.
    }
  }
}

void TZlCustomSLController::RemoveTriggers() {
  for (int32_t handle :
       {handles_.Modem, handles_.Error, handles_.Break, handles_.Sent, handles_.ErrorOff,
        handles_.BreakOff, handles_.RxdOff, handles_.SentOff, handles_.RingOff}) {
    // Zero marks a trigger that is not installed.
    if (handle == 0) continue;
    // A trigger is deleted from the port only while the port is open; handles noted in stale_ are
    // deleted after the next open by DropStaleTriggers.
    if (comPort_->Open()) comPort_->DeleteTrigger(handle);
    // A close has saved the port's triggers before its users hear of it.
    if (comPort_->PortState() != 2) stale_.push_back(handle);
  }
  handles_ = {};
}

void TZlCustomSLController::RefreshLights() {
  // Every light goes out first, so a controller that is not monitoring leaves all eight dark. When
  // monitoring, only CTS, DSR and DCD take the port's present line states; the event lights wait
  // for their events.
  for (size_t i = 0; i < TLightSet::kCount; ++i) Switch(static_cast<TLightPlace>(i), false);
  if (!comPort_ || !monitoring_) return;
  Switch(TLightPlace::CTSLight, comPort_->CTSState());
  Switch(TLightPlace::DSRLight, comPort_->DSRState());
  Switch(TLightPlace::DCDLight, comPort_->DCDState());
}

void TZlCustomSLController::Switch(TLightPlace place, bool lit) {
  if (TZlLight* light = lights_.Light(place)) light->SetLit(lit);
}

bool TZlCustomSLController::IsLit(TLightPlace place) const {
  TZlLight* light = lights_.Light(place);
  return light && light->Lit();
}

// ---- Handlers ----

void TZlCustomSLController::DataAvailable(TZlCustomComPort& port, uint32_t count) {
  // The light is lit and its off timer armed only when it is not already on, so steady incoming
  // data does not keep re-arming the timer; the saved handler is called either way.
  if (Assigned(TLightPlace::RXDLight) && !IsLit(TLightPlace::RXDLight) && handles_.RxdOff) {
    Switch(TLightPlace::RXDLight, true);
    port.ArmTimerTrigger(handles_.RxdOff, rxdOffTimeout_, true);
  }
  if (auto saved = savedAvail_) saved(port, count);
}

void TZlCustomSLController::StatusTrigger(TZlCustomComPort& port, uint32_t handle) {
  // Handle 0 means not installed, so each branch also requires a non-zero handle; otherwise an
  // uninstalled trigger would match a zero handle.
  const auto h = static_cast<int32_t>(handle);
  if (h == handles_.Modem && h != 0) {
    Switch(TLightPlace::DCDLight, port.DCDState());
    Switch(TLightPlace::CTSLight, port.CTSState());
    Switch(TLightPlace::DSRLight, port.DSRState());
    // Ring lights on the ring state and goes out only by its timer, not by the next modem event.
    if (Assigned(TLightPlace::RINGLight) && handles_.RingOff && port.RingState() &&
        !IsLit(TLightPlace::RINGLight)) {
      Switch(TLightPlace::RINGLight, true);
      port.ArmTimerTrigger(handles_.RingOff, ringOffTimeout_, true);
    }
    // The modem trigger is re-armed after every event so that later line changes are seen.
    port.ArmStatusTrigger(handles_.Modem, statusLineMask_, true);
  } else if (h == handles_.Error && h != 0) {
    // Only LightOffTimer re-arms the error trigger, after the light goes out; the break and sent
    // triggers work the same way.
    Switch(TLightPlace::ERRORLight, true);
    port.ArmTimerTrigger(handles_.ErrorOff, errorOffTimeout_, true);
    port.LineErrorState();
  } else if (h == handles_.Break && h != 0) {
    Switch(TLightPlace::BREAKLight, true);
    port.ArmTimerTrigger(handles_.BreakOff, breakOffTimeout_, true);
    port.BreakState();
  } else if (h == handles_.Sent && h != 0) {
    Switch(TLightPlace::TXDLight, true);
    port.ArmTimerTrigger(handles_.SentOff, txdOffTimeout_, true);
  }
  // The replaced status handler still gets every event, the controller's own included.
  if (auto saved = savedStatus_) saved(port, handle);
}

void TZlCustomSLController::TimerTrigger(TZlCustomComPort& port, uint32_t handle) {
  LightOffTimer(port, static_cast<int32_t>(handle));
  if (auto saved = savedTimer_) saved(port, handle);
}

void TZlCustomSLController::LightOffTimer(TZlCustomComPort& port, int32_t h) {
  // Zero is never an installed handle, so it is ignored before being compared with handles that
  // may be 0.
  if (h == 0) return;
  if (h == handles_.ErrorOff) {
    Switch(TLightPlace::ERRORLight, false);
    port.ArmStatusTrigger(handles_.Error, kErrorLines, true);
  } else if (h == handles_.BreakOff) {
    Switch(TLightPlace::BREAKLight, false);
    port.ArmStatusTrigger(handles_.Break, kBreakLine, true);
  } else if (h == handles_.RxdOff) {
    // The light stays on while received data waits to be read.
    if (port.InputCount() > 0)
      port.ArmTimerTrigger(handles_.RxdOff, rxdOffTimeout_, true);
    else
      Switch(TLightPlace::RXDLight, false);
  } else if (h == handles_.SentOff) {
    // With the default one-tick time-out, the TXD light stays lit while output is queued, re-armed
    // one tick at a time. It then goes out, and the sent trigger is re-armed for the next send.
    if (port.OutputCount() > 0) {
      port.ArmTimerTrigger(handles_.SentOff, txdOffTimeout_, true);
    } else {
      Switch(TLightPlace::TXDLight, false);
      port.ArmStatusTrigger(handles_.Sent, 0, true);
    }
  } else if (h == handles_.RingOff) {
    // The ring light goes out with no re-arm, because the modem trigger is re-armed on each event
    // and relights it.
    Switch(TLightPlace::RINGLight, false);
  }
}

}  // namespace portlib
