// The com port component: open and close, users and their notifications, operations.
#include "com_port.h"

#include <algorithm>
#include <exception>

#include "com_port_window.h"
#include "error_codes.h"
#include "message_table.h"
#include "platform/com_port_map.h"
#include "serial_dispatcher.h"

namespace portlib {

using namespace codes;

TZlCustomComPort::TZlCustomComPort(TZlExecutor& executor) : executor_(executor) {}

TZlCustomComPort::~TZlCustomComPort() {
  // Linked components are told first while this object is still whole; Destroying is set next so
  // that deregistrations arriving during teardown leave users_ alone.
  SendFreeNotifications();
  SetDestroying(true);
  try {
    ClosePort();
  } catch (const std::exception&) {
    // A trace or log that cannot be written has nobody left to be told.
  }
  // ClosePort leaves the port Closing when the dispatcher only marks the close; the window and
  // dispatcher are then dropped here instead of waiting for DispatcherCloseReady.
  if (state_ == TPortState::Closing) FinishClose();
  users_.clear();
  savedTriggers_.reset();
}

// The link stays when the mark moves on: a terminal may hold its own link to the port, and a
// spare link only costs a notification that finds nothing to clear.
void TZlCustomComPort::SetFirstTerminal(TZlFreeNotifier* terminal) {
  firstTerminal_ = terminal;
  if (terminal) FreeNotification(terminal);
}

void TZlCustomComPort::Notification(TZlFreeNotifier* removed) {
  // Only the terminal mark needs clearing; the removal of any other linked component changes
  // nothing here.
  if (removed == firstTerminal_) firstTerminal_ = nullptr;
}

// ---- Loading and copying ----

void TZlCustomComPort::BeginLoading() { SetLoading(true); }

void TZlCustomComPort::Loaded() {
  SetLoading(false);
  // A port set open while loading opens now, once; in design mode the flag is only kept.
  if (Designing() || !openWhenLoaded_) return;
  openWhenLoaded_ = false;
  try {
    DoOpenPort();
  } catch (...) {
    // Open read true during loading; it is reset to match the failed open before the error goes
    // on.
    open_ = false;
    throw;
  }
}

void TZlCustomComPort::Assign(const TZlCustomComPort& source) {
  if (&source == this) return;
  users_ = source.users_;
  // Trigger state is taken only from an open source's dispatcher; DoOpenPort restores it on this
  // port's next open.
  if (source.dispatcher_ && source.open_) savedTriggers_ = source.dispatcher_->SaveTriggerState();
  SetDeviceLayer(source.deviceLayer_);
  SetComNumber(source.comNumber_);
  promptForPort_ = source.promptForPort_;
  SetBaud(source.baud_);
  SetParity(source.parity_);
  SetDataBits(source.dataBits_);
  SetStopBits(source.stopBits_);
  SetInSize(source.inSize_);
  SetOutSize(source.outSize_);
  autoOpen_ = source.autoOpen_;
  SetDTR(source.dtr_);
  SetRTS(source.rts_);
  SetHWFlowOptions(source.hwFlowOptions_);
  SetSWFlowOptions(source.swFlowOptions_);
  SetXOnChar(source.xonChar_);
  SetXOffChar(source.xoffChar_);
  SetBufferFull(source.bufferFull_);
  SetBufferResume(source.bufferResume_);
  SetTraceSize(source.traceSize_);
  SetLogSize(source.logSize_);
  SetTracing(source.tracing_);
  SetLogging(source.logging_);
  traceName_ = source.traceName_;
  logName_ = source.logName_;
  traceHex_ = source.traceHex_;
  logHex_ = source.logHex_;
  traceAllHex_ = source.traceAllHex_;
  logAllHex_ = source.logAllHex_;
  tapiMode_ = source.tapiMode_;
  SetRS485Mode(source.rs485Mode_);
  tag_ = source.tag_;
  SetAvailThreshold(source.availThreshold_);
  SetOnTrigger(source.onTrigger_);
  SetOnTriggerAvail(source.onTriggerAvail_);
  SetOnTriggerData(source.onTriggerData_);
  SetOnTriggerStatus(source.onTriggerStatus_);
  SetOnTriggerTimer(source.onTriggerTimer_);
  onPortOpen_ = source.onPortOpen_;
  onPortClose_ = source.onPortClose_;
}

// ---- Open ----

void TZlCustomComPort::SetOpen(bool value) {
  if (value == open_) return;  // Open stays True until a close has finished
  if (Designing() || Loading()) {
    open_ = value;
    openWhenLoaded_ = value;
    return;
  }
  if (!value) {
    openPending_ = false;  // a reopen waiting for a close is called off
    ClosePort();
  } else if (state_ == TPortState::Closed) {
    DoOpenPort();
  } else {
    // The port is still Closing: the open waits for DispatcherCloseReady, which calls DoOpenPort
    // once the close is done.
    openPending_ = true;
  }
}

void TZlCustomComPort::ValidatePortNumber() {
  if (comNumber_ != 0) return;
  // With no number set, the prompt chooses one when allowed; 0 from a cancelled or absent prompt,
  // or a number outside 1..65535, is checked as kNoPortSelected.
  int chosen = promptForPort_ && portPrompt_ ? portPrompt_() : 0;
  if (chosen < 1 || chosen > 0xFFFF) Check(kNoPortSelected);
  comNumber_ = static_cast<uint16_t>(chosen);
}

std::unique_ptr<TZlBaseDispatcher> TZlCustomComPort::CreateDispatcher() {
  // A set factory takes precedence over the device layer and telephony mode.
  if (dispatcherFactory_) return dispatcherFactory_(*this);
  if (deviceLayer_ != TDeviceLayer::dlWin32) {
    // Check raises here except while loading; then nullptr is returned and DoOpenPort stops.
    Check(kNoDeviceLayer);
    return nullptr;
  }
  if (tapiMode_ == TTapiMode::tmOn) return std::make_unique<TZlTAPI32Dispatcher>(*this);
  return std::make_unique<TZlWin32Dispatcher>(*this);
}

std::string TZlCustomComPort::PortText() const {
  std::string name = platform::comName(comNumber_);
  std::string path = TZlWin32Dispatcher::DevicePathOf(name);
  return path.empty() ? name : name + " (" + path + ")";
}

void TZlCustomComPort::OpenPortDevice() {
  // Example: DTR on, RTS off and hwfUseRTS set give kOpenDtr | kOpenRtsFlow.
  uint32_t options = (dtr_ ? kOpenDtr : 0) | (rts_ ? kOpenRts : 0) |
                     ((hwFlowOptions_ & hwfUseDTR) ? kOpenDtrFlow : 0) |
                     ((hwFlowOptions_ & hwfUseRTS) ? kOpenRtsFlow : 0);
  std::string name =
      tapiMode_ == TTapiMode::tmOn ? std::string() : "\\\\.\\" + platform::comName(comNumber_);
  int32_t result = dispatcher_->OpenPort(name, baud_, options, outSize_, inSize_, stopBits_,
                                         dataBits_, static_cast<int>(parity_));
  // Device results are folded into the library's codes: access denied means another holder has the
  // port, and a missing file or path means a bad port number.
  if (result == kAccessDenied) result = kAlreadyOpen;
  if (result == kFileNotFound || result == kPathNotFound) result = kBadId;
  // While loading, a permission failure falls through to Check instead, where errors do not raise.
  if (result == kNoPermission && !Loading())
    throw EInOutError(-kNoPermission,
                      MessageOrSystemText(kNoPermission) + "\r\n" + PortText() +
                          ": the user may need to join the group that owns the device, "
                          "usually dialout.");
  if (result != 0) Check(result);
}

void TZlCustomComPort::DoOpenPort() {
  if (tapiMode_ != TTapiMode::tmOn) ValidatePortNumber();
  dispatcher_ = CreateDispatcher();
  if (!dispatcher_) {
    Check(kNoDeviceLayer);
    return;  // only while loading, when errors do not raise
  }
  dispatcher_->SetDeviceName(platform::comName(comNumber_));
  dispatcher_->SetRecorder(&traceLog_);
  // Trace and log left from an earlier open are dropped before the new session records.
  traceLog_.DiscardTrace();
  traceLog_.DiscardLog();
  try {
    // No telephony service hands a device over to the program.
    if (tapiMode_ == TTapiMode::tmOn) Check(kNotOpenedByTapi);
    OpenPortDevice();
    // state_ becomes Open before the settings are applied, because UpdateHandlerFlags acts only on
    // an open port.
    state_ = TPortState::Open;
    UpdateHandlerFlags();
    ApplySettingsAfterOpen();
    open_ = true;
    CreatePortWindow(true);
    // Triggers saved by the last close or by Assign are restored once and then dropped.
    if (savedTriggers_) {
      dispatcher_->RestoreTriggerState(*savedTriggers_);
      savedTriggers_.reset();
    }
  } catch (...) {
    // Nothing of a failed open stays behind: the port is closed and can be opened again.
    CreatePortWindow(false);
    ReleaseDispatcher();
    state_ = TPortState::Closed;
    open_ = false;
    throw;
  }
  // Users hear of the open only after the try block, so an exception from a notification leaves
  // the port open.
  NotifyPortOpened();
}

void TZlCustomComPort::CreatePortWindow(bool create) {
  if (create) {
    window_ = std::make_unique<TComWindow>(*this, *dispatcher_);
    dispatcher_->AddWindowHandler(window_.get());
    return;
  }
  if (!window_) return;
  // The window is unhooked from the dispatcher before it is destroyed, while the dispatcher still
  // exists.
  if (dispatcher_) dispatcher_->RemoveWindowHandler(window_.get());
  window_.reset();
}

// ---- Close ----

void TZlCustomComPort::ClosePort() {
  // Only an Open port closes; a Closing or Closed port returns at once, so a second close does
  // nothing.
  if (state_ != TPortState::Open) return;
  // A trace or log that cannot be written must not keep the port open: the close goes on and the
  // failure is raised at its end.
  std::exception_ptr dumpFailure;
  // Both trace and log are dumped even when the first dump throws; only the first failure is kept.
  for (bool trace : {true, false}) {
    try {
      trace ? SetTracing(TTraceLogState::tlDump) : SetLogging(TTraceLogState::tlDump);
    } catch (...) {
      if (!dumpFailure) dumpFailure = std::current_exception();
    }
  }
  state_ = TPortState::Closing;
  NotifyPortClosing();
  // Triggers are saved before the dispatcher closes so that the next open of this port restores
  // them.
  savedTriggers_ = dispatcher_->SaveTriggerState();
  dispatcher_->ClosePort();
  // Inside one of the port's own deliveries the dispatcher only marks the close; it tells us
  // (DispatcherCloseReady) once its workers have stopped.
  if (!dispatcher_->ClosePending()) FinishClose();
  // Users hear of the close even when the dispatcher finishes later; open_ then stays true until
  // FinishClose.
  NotifyPortClosed();
  if (dumpFailure) std::rethrow_exception(dumpFailure);
}

void TZlCustomComPort::FinishClose() {
  CreatePortWindow(false);
  ReleaseDispatcher();
  state_ = TPortState::Closed;
  open_ = false;
}

void TZlCustomComPort::ReleaseDispatcher() {
  if (!dispatcher_) return;
  dispatcher_->SetRecorder(nullptr);
  dispatcher_.reset();
}

void TZlCustomComPort::DispatcherCloseReady(TZlBaseDispatcher& dispatcher) {
  // A late report from a dispatcher already replaced, or one arriving when the port is not
  // Closing, is ignored.
  if (&dispatcher != dispatcher_.get() || state_ != TPortState::Closing) return;
  FinishClose();
  // A reopen asked for while the close was pending runs now.
  if (!openPending_) return;
  openPending_ = false;
  try {
    DoOpenPort();
  } catch (const std::exception& error) {
    // This runs as posted work, where nobody could catch it: the user hears of it instead.
    if (auto failed = onPortFailed_) failed(*this, 0, PortText() + ": " + error.what());
  }
}

void TZlCustomComPort::DispatcherFailed(TZlBaseDispatcher& dispatcher, int32_t code) {
  // Only a failure of the current dispatcher on an open port closes it; an error from that close
  // is appended to the text the handler receives.
  if (&dispatcher != dispatcher_.get() || state_ != TPortState::Open) return;
  std::string text = PortText() + ": " + MessageOrSystemText(code);
  try {
    ClosePort();
  } catch (const std::exception& error) {
    text += "\r\n";
    text += error.what();
  }
  if (auto failed = onPortFailed_) failed(*this, code, text);
}

// ---- Dispatcher access ----

TZlBaseDispatcher* TZlCustomComPort::EnsureDispatcher() {
  // Auto-open happens only at run time and only on a fully closed port; a Closing port yields
  // nullptr.
  if (!dispatcher_ && state_ == TPortState::Closed && !Designing() && !Loading() && autoOpen_)
    SetOpen(true);
  return dispatcher_.get();
}

TZlBaseDispatcher& TZlCustomComPort::ValidDispatcher() {
  TZlBaseDispatcher* dispatcher = EnsureDispatcher();
  if (!dispatcher) throw ECommNotOpen(kNotOpen);
  return *dispatcher;
}

bool TZlCustomComPort::AnyTriggerEvent() const {
  return onTrigger_ || onTriggerAvail_ || onTriggerData_ || onTriggerStatus_ || onTriggerTimer_ ||
         onTriggerLineError_ || onTriggerModemStatus_ || onTriggerOutbuffFree_ ||
         onTriggerOutbuffUsed_ || onTriggerOutSent_;
}

void TZlCustomComPort::UpdateHandlerFlags() {
  // Without trigger events the port's own window would only hold up the dispatcher.
  if (dispatcher_ && state_ == TPortState::Open)
    dispatcher_->UpdateHandlerFlags(AnyTriggerEvent() ? 1 : 2);
}

// ---- Operations ----

void TZlCustomComPort::SendChar(char c) {
  if (Closing()) return;
  Check(ValidDispatcher().WriteByte(static_cast<uint8_t>(c)));
}

void TZlCustomComPort::SendString(const std::string& s) {
  if (Closing()) return;
  Check(ValidDispatcher().WriteBlock(reinterpret_cast<const uint8_t*>(s.data()),
                                     static_cast<int32_t>(s.size())));
}

// These read 0 or false unless IsOpen() holds, and never open the port themselves.
int32_t TZlCustomComPort::InputCount() const { return IsOpen() ? dispatcher_->InputCount() : 0; }
int32_t TZlCustomComPort::OutputCount() const { return IsOpen() ? dispatcher_->OutputCount() : 0; }
bool TZlCustomComPort::CTSState() const { return IsOpen() && dispatcher_->IsCTS(); }
bool TZlCustomComPort::DSRState() const { return IsOpen() && dispatcher_->IsDSR(); }
bool TZlCustomComPort::DCDState() const { return IsOpen() && dispatcher_->IsDCD(); }
bool TZlCustomComPort::RingState() const { return IsOpen() && dispatcher_->IsRing(); }
int32_t TZlCustomComPort::LineErrorState() {
  return IsOpen() ? Check(dispatcher_->TakeLineError()) : 0;
}
bool TZlCustomComPort::BreakState() { return IsOpen() && dispatcher_->TakeBreak(); }

int32_t TZlCustomComPort::NewTimerTrigger() {
  if (Closing()) return 0;
  return Check(ValidDispatcher().NewTimerTrigger());
}

int32_t TZlCustomComPort::NewStatusTrigger(int type) {
  if (Closing()) return 0;
  return Check(ValidDispatcher().NewStatusTrigger(type));
}

void TZlCustomComPort::DeleteTrigger(int32_t handle) {
  // Deleting a trigger never opens the port; on a closed port it does nothing.
  if (IsOpen()) Check(dispatcher_->DeleteTrigger(handle));
}

void TZlCustomComPort::ArmTimerTrigger(int32_t handle, int64_t ticks, bool activate) {
  if (!Closing()) Check(ValidDispatcher().ArmTimerTrigger(handle, ticks, activate));
}

void TZlCustomComPort::ArmStatusTrigger(int32_t handle, uint32_t value, bool activate) {
  if (!Closing()) Check(ValidDispatcher().ArmStatusTrigger(handle, value, activate));
}

// ---- Users ----

void TZlCustomComPort::RegisterUserWindow(TZlWindow* window) { users_.push_back({window, {}}); }

void TZlCustomComPort::RegisterUserMethod(TZlPortNotifyMethod method) {
  users_.push_back({nullptr, method});
}

void TZlCustomComPort::DeregisterUserWindow(TZlWindow* window) {
  // While the port is being destroyed users_ is left as it is; the destructor clears it.
  if (!Destroying())
    std::erase_if(users_, [window](const TUserRecord& r) { return r.Window == window; });
}

void TZlCustomComPort::DeregisterUserMethod(TZlPortNotifyMethod method) {
  // The object counts too: another object's method of the same class stays registered.
  if (!Destroying())
    std::erase_if(users_,
                  [&method](const TUserRecord& r) { return !r.Window && r.Method == method; });
}

namespace {

// Calls each user, last registered first; a user that deregistered meanwhile is skipped.
template <class Records, class Call>
void EachUserFromLast(const Records& users, Call call) {
  // The copy keeps the loop valid when a callback changes users_; a user added during the walk is
  // not called this time.
  Records snapshot = users;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    auto still = std::find_if(users.begin(), users.end(), [&](const auto& r) {
      // A record matches on both window and method, so while any duplicate of a registration
      // remains, each copy of it is still called.
      return r.Window == it->Window && r.Method == it->Method;
    });
    if (still != users.end()) call(*it);
  }
}

}  // namespace

void TZlCustomComPort::NotifyPortOpened() {
  EachUserFromLast(users_, [this](const TUserRecord& r) {
    if (r.Window)
      r.Window->HandleTriggerMessage(kMsgPortOpened, 0, 0);
    else if (r.Method.Code)
      r.Method.Code(r.Method.Data, *this, true);
  });
  // The handler is copied before the call so it stays alive even if the call replaces onPortOpen_.
  if (auto opened = onPortOpen_) opened(*this);
}

void TZlCustomComPort::NotifyPortClosed() {
  EachUserFromLast(users_, [this](const TUserRecord& r) {
    if (r.Window)
      r.Window->HandleTriggerMessage(kMsgPortClosed, 0, 0);
    else if (r.Method.Code)
      r.Method.Code(r.Method.Data, *this, false);
  });
  // The handler is copied before the call so it stays alive even if the call replaces
  // onPortClose_.
  if (auto closed = onPortClose_) closed(*this);
}

void TZlCustomComPort::NotifyPortClosing() {
  // Only window users get the closing notice; method users hear only of open and close.
  EachUserFromLast(users_, [](const TUserRecord& r) {
    if (r.Window) r.Window->HandleTriggerMessage(kMsgPortClosing, 0, 0);
  });
}

}  // namespace portlib
