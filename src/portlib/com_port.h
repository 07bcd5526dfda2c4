#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base_component.h"
#include "dispatcher.h"
#include "errors.h"
#include "trace_log.h"

namespace portlib {

class TZlCustomComPort;

enum class TDeviceLayer { dlWin32, dlWinsock };
enum class TParity { pNone, pOdd, pEven, pMark, pSpace };
enum class TSWFlowOptions { swfNone, swfReceive, swfTransmit, swfBoth };
enum class TTraceLogState { tlOff, tlOn, tlDump, tlAppend, tlClear, tlPause, tlAppendAndContinue };
enum class TTapiMode { tmNone, tmAuto, tmOn, tmOff };

// The set of hardware flow options, as bits.
using THWFlowOptions = uint32_t;
inline constexpr THWFlowOptions hwfUseDTR = kHwUseDtr;
inline constexpr THWFlowOptions hwfUseRTS = kHwUseRts;
inline constexpr THWFlowOptions hwfRequireDSR = kHwRequireDsr;
inline constexpr THWFlowOptions hwfRequireCTS = kHwRequireCts;

// Messages to registered user windows, sent on the component's thread with wParam 0, lParam 0.
inline constexpr uint32_t kMsgPortOpened = 0x7E08;
inline constexpr uint32_t kMsgPortClosed = 0x7E09;
inline constexpr uint32_t kMsgPortClosing = 0x7E0A;

using TNotifyEvent = std::function<void(TZlCustomComPort& port)>;
using TTriggerEvent = std::function<void(TZlCustomComPort& port, uint32_t message,
                                         uint32_t triggerHandle, uint16_t data)>;
using TTriggerAvailEvent = std::function<void(TZlCustomComPort& port, uint32_t count)>;
using TTriggerDataEvent = std::function<void(TZlCustomComPort& port, uint32_t triggerHandle)>;
using TTriggerStatusEvent = std::function<void(TZlCustomComPort& port, uint32_t triggerHandle)>;
using TTriggerTimerEvent = std::function<void(TZlCustomComPort& port, uint32_t triggerHandle)>;
using TTriggerLineErrorEvent =
    std::function<void(TZlCustomComPort& port, int32_t lineError, bool lineBreak)>;
// The device failed while open (read, write or status failure, an unplugged adapter): the port
// has been closed already; text names the port and the cause.
using TPortFailedEvent =
    std::function<void(TZlCustomComPort& port, int32_t code, const std::string& text)>;

// Asks the user for a port number (the "Select Port" dialog); 0 when the user chose none.
using TZlPortPrompt = std::function<int()>;
// Makes the dispatcher of an open; replaces the choice by device layer when set.
using TZlDispatcherFactory =
    std::function<std::unique_ptr<TZlBaseDispatcher>(TZlDispatcherOwner& owner)>;

// A user's open/close method: opening true when the port opened, false when it closed. Two are
// the same when both the code and the object are.
struct TZlPortNotifyMethod {
  void (*Code)(void* object, TZlCustomComPort& port, bool opening) = nullptr;
  void* Data = nullptr;

  friend bool operator==(const TZlPortNotifyMethod&, const TZlPortNotifyMethod&) = default;

  template <auto Member, class T>
  static TZlPortNotifyMethod Of(T* object) {
    return {[](void* o, TZlCustomComPort& port, bool opening) {
              (static_cast<T*>(o)->*Member)(port, opening);
            },
            object};
  }
};

// The serial port component: the port's settings as properties, open and close through a
// dispatcher, the dispatcher's trigger messages turned into events, and notifications to the
// windows and methods that registered as its users.
//
// Every call runs on the thread of the executor given at construction (the user interface's
// thread); events and notifications arrive there too. Failures raise through CheckErrorCode:
// EBadId (-2001) for a device that does not exist, EAlreadyOpen (-2008) for one in use (held by
// any program, the unit model's own serial link included), ENoPortSelected (-2011), ECommNotOpen
// (-2007) when an operation needs a dispatcher and there is none, ENotOpenedByTapi (-2012) for
// TapiMode tmOn (the program has no telephony service to hand over a device), ENullApi (-3001)
// for a device layer without a dispatcher. Besides:
// - A device the user may not open raises EInOutError 13 whose text adds a line about the
//   group the device belongs to (usually dialout).
// - The hidden window is a TZlWindow on the executor. A close asked for inside one of the port's
//   own deliveries is only marked there; it finishes when the dispatcher reports that its workers
//   stopped (DispatcherCloseReady), and an open asked for meanwhile follows it.
// - A worker's failure closes the port on the component's thread and raises OnPortFailed.
// - The port selection dialog is reached through the prompt that the user interface installs.
class TZlCustomComPort : public TZlBaseComponent, public TZlDispatcherOwner {
 public:
  static constexpr int32_t kMaxTraceSize = 4'000'000;
  static constexpr int32_t kMaxLogSize = 16'000'000;

  explicit TZlCustomComPort(TZlExecutor& executor);
  ~TZlCustomComPort() override;

  // Copies the users, the settings (not Open, UseMSRShadow, UseEventWord nor
  // CommNotificationLevel), the avail threshold, seven of the events, and the triggers of an open
  // source as saved triggers.
  void Assign(const TZlCustomComPort& source);
  // While loading, setters store only and errors do not raise; Loaded opens a port that was
  // marked open and rethrows what the open raised, with Open False.
  void BeginLoading();
  void Loaded();

  // The dispatcher; opens the port first when it is closed and AutoOpen is set. nullptr when there
  // is none.
  TZlBaseDispatcher* EnsureDispatcher();
  // EnsureDispatcher, raising ECommNotOpen when there is still none.
  TZlBaseDispatcher& ValidDispatcher();
  TZlBaseDispatcher* Dispatcher() const { return dispatcher_.get(); }
  // 0 closed, 1 closing, 2 open.
  int PortState() const { return static_cast<int>(state_); }

  // Sending, counts and lines. Sends do nothing while closing; counts and lines read 0/false
  // unless open.
  void SendChar(char c);
  void SendString(const std::string& s);
  int32_t InputCount() const;
  int32_t OutputCount() const;
  bool CTSState() const;
  bool DSRState() const;
  bool DCDState() const;
  bool RingState() const;
  int32_t LineErrorState();
  bool BreakState();

  // Triggers through the dispatcher (opening the port when AutoOpen allows); 0 while closing.
  int32_t NewTimerTrigger();
  int32_t NewStatusTrigger(int type);
  void DeleteTrigger(int32_t handle);
  void ArmTimerTrigger(int32_t handle, int64_t ticks, bool activate);
  void ArmStatusTrigger(int32_t handle, uint32_t value, bool activate);

  // Users: windows get 0x7E08, 0x7E09 and 0x7E0A; methods hear of opening (true) and closing
  // (false). The list is told last user first.
  void RegisterUserWindow(TZlWindow* window);
  void RegisterUserMethod(TZlPortNotifyMethod method);
  void DeregisterUserWindow(TZlWindow* window);
  void DeregisterUserMethod(TZlPortNotifyMethod method);

  // Closes an open port: dumps trace and log when they were on or paused, saves the triggers for
  // the next open, tells the users. Inside one of the port's events the close completes after
  // the event returns; Open reads True until then.
  void ClosePort();

  // Properties.
  bool Open() const { return open_; }
  void SetOpen(bool value);
  TDeviceLayer DeviceLayer() const { return deviceLayer_; }
  void SetDeviceLayer(TDeviceLayer value);
  uint16_t ComNumber() const { return comNumber_; }
  void SetComNumber(uint16_t value);
  uint32_t Baud() const { return baud_; }
  void SetBaud(uint32_t value);
  bool PromptForPort() const { return promptForPort_; }
  void SetPromptForPort(bool value) { promptForPort_ = value; }
  TParity Parity() const { return parity_; }
  void SetParity(TParity value);
  uint16_t DataBits() const { return dataBits_; }
  void SetDataBits(uint16_t value);
  uint16_t StopBits() const { return stopBits_; }
  void SetStopBits(uint16_t value);
  uint16_t InSize() const { return inSize_; }
  void SetInSize(uint16_t value);
  uint16_t OutSize() const { return outSize_; }
  void SetOutSize(uint16_t value);
  bool AutoOpen() const { return autoOpen_; }
  void SetAutoOpen(bool value) { autoOpen_ = value; }
  bool DTR() const { return dtr_; }
  void SetDTR(bool value);
  bool RTS() const { return rts_; }
  void SetRTS(bool value);
  THWFlowOptions HWFlowOptions() const { return hwFlowOptions_; }
  void SetHWFlowOptions(THWFlowOptions value);
  TSWFlowOptions SWFlowOptions() const { return swFlowOptions_; }
  void SetSWFlowOptions(TSWFlowOptions value);
  char XOnChar() const { return xonChar_; }
  void SetXOnChar(char value);
  char XOffChar() const { return xoffChar_; }
  void SetXOffChar(char value);
  uint16_t BufferFull() const { return bufferFull_; }
  void SetBufferFull(uint16_t value);
  uint16_t BufferResume() const { return bufferResume_; }
  void SetBufferResume(uint16_t value);
  TTraceLogState Tracing() const { return tracing_; }
  void SetTracing(TTraceLogState value);
  TTraceLogState Logging() const { return logging_; }
  void SetLogging(TTraceLogState value);
  int32_t TraceSize() const { return traceSize_; }
  void SetTraceSize(int32_t value);
  int32_t LogSize() const { return logSize_; }
  void SetLogSize(int32_t value);
  const std::string& TraceName() const { return traceName_; }
  void SetTraceName(std::string value) { traceName_ = std::move(value); }
  const std::string& LogName() const { return logName_; }
  void SetLogName(std::string value) { logName_ = std::move(value); }
  bool TraceHex() const { return traceHex_; }
  void SetTraceHex(bool value) { traceHex_ = value; }
  bool LogHex() const { return logHex_; }
  void SetLogHex(bool value) { logHex_ = value; }
  bool TraceAllHex() const { return traceAllHex_; }
  void SetTraceAllHex(bool value) { traceAllHex_ = value; }
  bool LogAllHex() const { return logAllHex_; }
  void SetLogAllHex(bool value) { logAllHex_ = value; }
  // No effect on this layer.
  bool UseMSRShadow() const { return useMSRShadow_; }
  void SetUseMSRShadow(bool value) { useMSRShadow_ = value; }
  bool UseEventWord() const { return useEventWord_; }
  void SetUseEventWord(bool value);
  uint16_t CommNotificationLevel() const { return commNotificationLevel_; }
  void SetCommNotificationLevel(uint16_t value) { commNotificationLevel_ = value; }
  TTapiMode TapiMode() const { return tapiMode_; }
  void SetTapiMode(TTapiMode value) { tapiMode_ = value; }
  bool RS485Mode() const { return rs485Mode_; }
  void SetRS485Mode(bool value);
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t value) { tag_ = value; }
  // The data-available threshold, applied at open (default 1).
  uint16_t AvailThreshold() const { return availThreshold_; }
  void SetAvailThreshold(uint16_t value);

  // Events. Setting a trigger event makes the port ask for (or stop asking for) trigger messages.
  const TNotifyEvent& OnPortOpen() const { return onPortOpen_; }
  void SetOnPortOpen(TNotifyEvent e) { onPortOpen_ = std::move(e); }
  const TNotifyEvent& OnPortClose() const { return onPortClose_; }
  void SetOnPortClose(TNotifyEvent e) { onPortClose_ = std::move(e); }
  const TPortFailedEvent& OnPortFailed() const { return onPortFailed_; }
  void SetOnPortFailed(TPortFailedEvent e) { onPortFailed_ = std::move(e); }
  const TTriggerEvent& OnTrigger() const { return onTrigger_; }
  void SetOnTrigger(TTriggerEvent e) { SetTriggerEvent(onTrigger_, std::move(e)); }
  const TTriggerAvailEvent& OnTriggerAvail() const { return onTriggerAvail_; }
  void SetOnTriggerAvail(TTriggerAvailEvent e) { SetTriggerEvent(onTriggerAvail_, std::move(e)); }
  const TTriggerDataEvent& OnTriggerData() const { return onTriggerData_; }
  void SetOnTriggerData(TTriggerDataEvent e) { SetTriggerEvent(onTriggerData_, std::move(e)); }
  const TTriggerStatusEvent& OnTriggerStatus() const { return onTriggerStatus_; }
  void SetOnTriggerStatus(TTriggerStatusEvent e) {
    SetTriggerEvent(onTriggerStatus_, std::move(e));
  }
  const TTriggerTimerEvent& OnTriggerTimer() const { return onTriggerTimer_; }
  void SetOnTriggerTimer(TTriggerTimerEvent e) { SetTriggerEvent(onTriggerTimer_, std::move(e)); }
  const TTriggerLineErrorEvent& OnTriggerLineError() const { return onTriggerLineError_; }
  void SetOnTriggerLineError(TTriggerLineErrorEvent e) {
    SetTriggerEvent(onTriggerLineError_, std::move(e));
  }
  const TNotifyEvent& OnTriggerModemStatus() const { return onTriggerModemStatus_; }
  void SetOnTriggerModemStatus(TNotifyEvent e) {
    SetTriggerEvent(onTriggerModemStatus_, std::move(e));
  }
  const TNotifyEvent& OnTriggerOutbuffFree() const { return onTriggerOutbuffFree_; }
  void SetOnTriggerOutbuffFree(TNotifyEvent e) {
    SetTriggerEvent(onTriggerOutbuffFree_, std::move(e));
  }
  const TNotifyEvent& OnTriggerOutbuffUsed() const { return onTriggerOutbuffUsed_; }
  void SetOnTriggerOutbuffUsed(TNotifyEvent e) {
    SetTriggerEvent(onTriggerOutbuffUsed_, std::move(e));
  }
  const TNotifyEvent& OnTriggerOutSent() const { return onTriggerOutSent_; }
  void SetOnTriggerOutSent(TNotifyEvent e) { SetTriggerEvent(onTriggerOutSent_, std::move(e)); }

  // The port selection dialog's stand-in; without one, a prompt chooses nothing.
  void SetPortPrompt(TZlPortPrompt prompt) { portPrompt_ = std::move(prompt); }
  // When set, every open makes its dispatcher with it.
  void SetDispatcherFactory(TZlDispatcherFactory factory) {
    dispatcherFactory_ = std::move(factory);
  }

  // The first terminal control that took this port: only its emulator answers the status
  // requests that arrive on the port. The mark clears itself when that terminal goes, and a
  // terminal that leaves the port clears it with SetFirstTerminal(nullptr).
  TZlFreeNotifier* FirstTerminal() const { return firstTerminal_; }
  void SetFirstTerminal(TZlFreeNotifier* terminal);

  // The trace and log of the open port (kept between opens, restarted by each).
  TZlTraceLog& TraceLog() { return traceLog_; }

  // TZlDispatcherOwner.
  TZlExecutor& Executor() override { return executor_; }
  void DispatcherFailed(TZlBaseDispatcher& dispatcher, int32_t code) override;
  void DispatcherCloseReady(TZlBaseDispatcher& dispatcher) override;

 protected:
  void Notification(TZlFreeNotifier* removed) override;
  virtual std::unique_ptr<TZlBaseDispatcher> CreateDispatcher();
  virtual void OpenPortDevice();
  virtual void CreatePortWindow(bool create);
  virtual void ValidatePortNumber();
  virtual void DoOpenPort();
  virtual void NotifyPortOpened();
  virtual void NotifyPortClosed();
  virtual void NotifyPortClosing();

 private:
  enum class TPortState { Closed = 0, Closing = 1, Open = 2 };
  class TComWindow;
  struct TUserRecord {
    TZlWindow* Window = nullptr;
    TZlPortNotifyMethod Method;
  };

  // Open and close (com_port.cpp).
  void ApplySettingsAfterOpen();
  void FinishClose();
  void ReleaseDispatcher();
  int32_t Check(int32_t code) const { return CheckErrorCode(this, code); }
  // A dispatcher that has its device: from the open's settings until the close has finished.
  bool IsOpen() const { return dispatcher_ && state_ != TPortState::Closed; }
  bool Closing() const { return state_ == TPortState::Closing; }
  std::string PortText() const;
  void UpdateHandlerFlags();
  bool AnyTriggerEvent() const;
  template <class Event>
  void SetTriggerEvent(Event& event, Event value) {
    event = std::move(value);
    UpdateHandlerFlags();
  }

  // The hidden window's procedure (com_port_window.cpp).
  void PortWindowProc(TComWindow& window, uint32_t message, uint32_t wParam, int32_t lParam);
  void RaiseStatusEvents(uint32_t handle);

  // Property helpers (com_port_settings.cpp).
  bool Changed(bool differs) const { return differs || force_; }
  void ApplyLineParams();
  // DTR or RTS: the stored state, and the device's line when the port is open.
  void SetModemLine(bool& line, bool value, int32_t (TZlBaseDispatcher::*setOnDevice)(bool));
  void ApplyHardwareFlow();
  void ApplySoftwareFlow();
  // Both flow settings again, as a change of a threshold needs.
  void ReapplyFlow();
  // One of the port's two records, the trace or the dispatch log: its property and what a change
  // of state does to it.
  struct TRecordKind;
  static const TRecordKind kTraceRecord, kDispatchLog;
  void ApplyTraceLogState(const TRecordKind& record, TTraceLogState value);
  void ApplyEventWord();

  TZlExecutor& executor_;
  TZlTraceLog traceLog_;  // declared before the dispatcher, which records into it
  std::unique_ptr<TZlBaseDispatcher> dispatcher_;
  std::unique_ptr<TComWindow> window_;
  TPortState state_ = TPortState::Closed;
  bool open_ = false;
  bool openPending_ = false;
  bool openWhenLoaded_ = false;
  bool force_ = false;
  // Sets force_ for its lifetime, so that every setting is applied whether it changed or not.
  class ForcedApply {
   public:
    explicit ForcedApply(bool& flag) : flag_(flag), saved_(std::exchange(flag, true)) {}
    ~ForcedApply() { flag_ = saved_; }
    ForcedApply(const ForcedApply&) = delete;
    ForcedApply& operator=(const ForcedApply&) = delete;

   private:
    bool& flag_;
    bool saved_;
  };
  std::optional<TZlTriggerState> savedTriggers_;
  std::vector<TUserRecord> users_;
  TZlPortPrompt portPrompt_;
  TZlFreeNotifier* firstTerminal_ = nullptr;
  TZlDispatcherFactory dispatcherFactory_;

  TDeviceLayer deviceLayer_ = TDeviceLayer::dlWin32;
  uint16_t comNumber_ = 0;
  uint32_t baud_ = 19200;
  bool promptForPort_ = true;
  TParity parity_ = TParity::pNone;
  uint16_t dataBits_ = 8;
  uint16_t stopBits_ = 1;
  uint16_t inSize_ = 4096;
  uint16_t outSize_ = 4096;
  bool autoOpen_ = true;
  bool dtr_ = true;
  bool rts_ = true;
  THWFlowOptions hwFlowOptions_ = 0;
  TSWFlowOptions swFlowOptions_ = TSWFlowOptions::swfNone;
  char xonChar_ = 17;
  char xoffChar_ = 19;
  uint16_t bufferFull_ = 0;
  uint16_t bufferResume_ = 0;
  TTraceLogState tracing_ = TTraceLogState::tlOff;
  TTraceLogState logging_ = TTraceLogState::tlOff;
  int32_t traceSize_ = 10000;
  int32_t logSize_ = 10000;
  std::string traceName_ = "ZOLT.TRC";
  std::string logName_ = "ZOLT.LOG";
  bool traceHex_ = true;
  bool logHex_ = true;
  bool traceAllHex_ = false;
  bool logAllHex_ = false;
  bool useMSRShadow_ = true;
  bool useEventWord_ = true;
  uint16_t commNotificationLevel_ = 10;
  TTapiMode tapiMode_ = TTapiMode::tmAuto;
  bool rs485Mode_ = false;
  int32_t tag_ = 0;
  uint16_t availThreshold_ = 1;

  TNotifyEvent onPortOpen_, onPortClose_;
  TPortFailedEvent onPortFailed_;
  TTriggerEvent onTrigger_;
  TTriggerAvailEvent onTriggerAvail_;
  TTriggerDataEvent onTriggerData_;
  TTriggerStatusEvent onTriggerStatus_;
  TTriggerTimerEvent onTriggerTimer_;
  TTriggerLineErrorEvent onTriggerLineError_;
  TNotifyEvent onTriggerModemStatus_, onTriggerOutbuffFree_, onTriggerOutbuffUsed_,
      onTriggerOutSent_;
};

// The component as placed on a window; all behaviour is TZlCustomComPort's.
class TZlComPort : public TZlCustomComPort {
 public:
  using TZlCustomComPort::TZlCustomComPort;
};

}  // namespace portlib
