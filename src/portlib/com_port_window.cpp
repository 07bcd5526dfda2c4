// The com port's hidden window: trigger messages of the dispatcher turned into the port's events.
#include "com_port_window.h"

#include "port_list.h"

namespace portlib {

namespace {

bool IsTriggerMessage(uint32_t message) {
  return message == kMsgTriggerAvail || message == kMsgTriggerData || message == kMsgTriggerTimer ||
         message == kMsgTriggerStatus;
}

// Raises an event when it is assigned. The handler is copied first, so a handler that replaces
// the event (a status-light controller switching its monitoring) does not pull itself from under
// its own call.
template <class Event, class... Args>
void Raise(const Event& event, Args&&... args) {
  if (Event handler = event) handler(std::forward<Args>(args)...);
}

}  // namespace

void TZlCustomComPort::PortWindowProc(TComWindow& window, uint32_t message, uint32_t wParam,
                                      int32_t lParam) {
  if (!IsTriggerMessage(message)) return;
  // The dispatcher named by the message must still be this open's, as the list lookup shows;
  // the events run after the list's lock is released, since they may close the port.
  bool mine = false;
  TZlPortList::WithDispatcher(
      static_cast<int32_t>(static_cast<uint32_t>(lParam) >> 16), [&](TZlBaseDispatcher* d) {
        mine = d && d == &window.Dispatcher() && d == dispatcher_.get() && &d->Owner() == this;
      });
  if (!mine) return;

  uint16_t data = message == kMsgTriggerAvail
                      ? static_cast<uint16_t>(wParam)
                      : static_cast<uint16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
  Raise(onTrigger_, *this, message, wParam, data);
  switch (message) {
    case kMsgTriggerAvail:
      Raise(onTriggerAvail_, *this, wParam);
      break;
    case kMsgTriggerData:
      Raise(onTriggerData_, *this, wParam);
      break;
    case kMsgTriggerTimer:
      Raise(onTriggerTimer_, *this, wParam);
      break;
    default:
      RaiseStatusEvents(wParam);
      break;
  }
}

void TZlCustomComPort::RaiseStatusEvents(uint32_t handle) {
  Raise(onTriggerStatus_, *this, handle);
  switch (static_cast<int>(handle & 7)) {
    case kStatusModem:
      Raise(onTriggerModemStatus_, *this);
      break;
    case kStatusLine:
      // Reading the line state takes it, so it is read only for a handler.
      if (TTriggerLineErrorEvent handler = onTriggerLineError_) {
        int32_t error = LineErrorState();
        handler(*this, error, BreakState());
      }
      break;
    case kStatusOutBuffFree:
      Raise(onTriggerOutbuffFree_, *this);
      break;
    case kStatusOutBuffUsed:
      Raise(onTriggerOutbuffUsed_, *this);
      break;
    case kStatusOutSent:
      Raise(onTriggerOutSent_, *this);
      break;
    default:
      break;
  }
}

}  // namespace portlib
