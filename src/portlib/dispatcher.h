#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "byte_ring.h"
#include "executor.h"
#include "io_queue.h"
#include "sync_event.h"
#include "trigger_tables.h"

namespace portlib {

class TZlBaseDispatcher;

// The line settings of a device: baud rate, framing, flow control and the special characters.
struct TZlDcb {
  static constexpr uint8_t kDtrDisable = 0, kDtrEnable = 1, kDtrHandshake = 2;
  static constexpr uint8_t kRtsDisable = 0, kRtsEnable = 1, kRtsHandshake = 2, kRtsToggle = 3;
  static constexpr uint8_t kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2;

  uint32_t BaudRate = 115200;
  uint8_t ByteSize = 8;   // 5 .. 8
  uint8_t Parity = 0;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint8_t StopBits = kOneStopBit;
  bool Binary = true;
  bool ParityCheck = false;
  bool DsrSensitivity = false;
  bool TxContinueOnXoff = true;
  bool NullStrip = false;
  uint8_t DtrControl = kDtrEnable;
  uint8_t RtsControl = kRtsEnable;
  bool OutxCtsFlow = false;
  bool OutxDsrFlow = false;
  bool OutX = false;  // transmit XON/XOFF
  bool InX = false;   // receive XON/XOFF
  uint16_t XonLim = 0;
  uint16_t XoffLim = 0;
  uint8_t XonChar = 17;
  uint8_t XoffChar = 19;
};

// Bytes waiting in the device's queues.
struct TZlComStat {
  uint32_t InQue = 0;
  uint32_t OutQue = 0;
};

// The escape functions of the device layer: the modem output lines, a break, and the output held
// as a received XOFF would hold it.
enum class TZlEscape {
  SetXoff = 1, SetXon = 2, SetRts = 3, ClrRts = 4, SetDtr = 5, ClrDtr = 6, SetBreak = 8,
  ClrBreak = 9,
};

// The device queue a purge empties.
enum class TZlQueue { Output = 0, Input = 1 };

// Line-error bits of the dispatcher.
inline constexpr uint32_t kLineRxOverflow = 1;
inline constexpr uint32_t kLineOverrun = 2;
inline constexpr uint32_t kLineParity = 4;
inline constexpr uint32_t kLineFraming = 8;
inline constexpr uint32_t kLineBreak = 16;

// Modem-status byte: lines in the high nibble, change bits in the low one.
inline constexpr uint8_t kModemCtsChanged = 1;
inline constexpr uint8_t kModemDsrChanged = 2;
inline constexpr uint8_t kModemRingEdge = 4;
inline constexpr uint8_t kModemDcdChanged = 8;
inline constexpr uint8_t kModemCts = 16;
inline constexpr uint8_t kModemDsr = 32;
inline constexpr uint8_t kModemRing = 64;
inline constexpr uint8_t kModemDcd = 128;

// Device event word bits, as the status thread reports them.
inline constexpr uint32_t kEventRxChar = 0x0001;
inline constexpr uint32_t kEventCts = 0x0008;
inline constexpr uint32_t kEventDsr = 0x0010;
inline constexpr uint32_t kEventRlsd = 0x0020;
inline constexpr uint32_t kEventBreak = 0x0040;
inline constexpr uint32_t kEventError = 0x0080;
inline constexpr uint32_t kEventRing = 0x0100;
inline constexpr uint32_t kEventRingTrailing = 0x2000;

// Options of OpenPort: DTR and RTS on, or under flow control.
inline constexpr uint32_t kOpenDtr = 1, kOpenRts = 2, kOpenDtrFlow = 16, kOpenRtsFlow = 32;
// Options of SetHardwareFlow and SetSoftwareFlow.
inline constexpr uint32_t kHwUseDtr = 1, kHwUseRts = 2, kHwRequireDsr = 4, kHwRequireCts = 8;
inline constexpr uint32_t kSwTransmit = 1, kSwReceive = 2;
// "Keep the current value" arguments of SetLineParams.
inline constexpr uint32_t kKeepBaud = 0;
inline constexpr int kKeepParity = 5;
inline constexpr int kKeepStopBits = 3;
inline constexpr int kKeepDataBits = 9;

// Kinds and subkinds of dispatch-log entries.
enum class TLogKind : uint8_t {
  Dispatch = 1, Trigger = 2, TrigAllc = 5, TrigDisp = 6, TrgHdAlc = 7, TrgHdDsp = 8, TrDatChg = 9,
};
enum class TLogSubkind : uint16_t {
  None = 0, ReadCom = 1, WriteCom = 2, Avail = 5, Timer = 6, Data = 7, Status = 8,
  TimerTrigger = 14, StatusTrigger = 15, AvailTrigger = 16, Window = 17, Procedure = 18, Method = 19,
};

// Receives the trace (every byte sent or received) and the dispatch log. Called from any of the
// dispatcher's threads, sometimes with a dispatcher lock held: it locks for itself and never
// calls back into the dispatcher.
class TZlDispatchRecorder {
 public:
  virtual ~TZlDispatchRecorder() = default;
  // kind 'R' received, 'T' sent.
  virtual void TraceBytes(char kind, std::span<const uint8_t> bytes) = 0;
  virtual void LogEntry(TLogKind kind, TLogSubkind subkind, uint32_t data,
                        std::span<const uint8_t> bytes) = 0;
};

// The component that created a dispatcher. The dispatcher calls it on the owner's executor only,
// never on a worker thread.
class TZlDispatcherOwner {
 public:
  virtual ~TZlDispatcherOwner() = default;
  virtual TZlExecutor& Executor() = 0;
  // A worker failed (-161 device read or status failure, -160 write failure); every worker has
  // been told to stop. The owner closes the port and tells the user.
  virtual void DispatcherFailed(TZlBaseDispatcher& dispatcher, int32_t code) = 0;
  // A close asked for from inside a delivery may now be finished: the workers have ended or are
  // ending; ClosePort or destroying the dispatcher completes it.
  virtual void DispatcherCloseReady(TZlBaseDispatcher& dispatcher) = 0;
};

// A trigger handler that is a plain function.
using TZlTriggerProc = void (*)(uint32_t message, uint32_t wParam, int32_t lParam);

// A trigger handler that is a method of an object; two are the same when both the code and the
// object are.
struct TZlTriggerMethod {
  void (*Code)(void* object, uint32_t message, uint32_t wParam, int32_t lParam) = nullptr;
  void* Data = nullptr;

  friend bool operator==(const TZlTriggerMethod&, const TZlTriggerMethod&) = default;

  template <auto Member, class T>
  static TZlTriggerMethod Of(T* object) {
    return {[](void* o, uint32_t m, uint32_t w, int32_t l) { (static_cast<T*>(o)->*Member)(m, w, l); },
            object};
  }
};

// The device-independent core of one open serial port: line settings, modem and line status,
// flow control, the output ring and the 8192-byte dispatch ring, the trigger tables and the
// trigger handlers, and the dispatch thread that delivers trigger messages. A device layer
// supplies the device operations and the read, write and status threads.
//
// Results are 0 or a count on success and negative codes on failure (see the message table);
// nothing throws but StartWorkers ("Dispatcher already started."). Delivery and threads:
// - Window handlers are TZlWindow objects; a delivery posts to the window's executor and waits
//   up to the send time-out (3000 ms), and a stop cancels a send that has not started.
// - Workers are stopped and joined before the device is closed, never while a lock is held.
// - A worker's failure reaches the owner (DispatcherFailed) on the owner's thread.
// - A close asked for from inside a delivery (on the dispatch thread, or in a window handler)
//   only marks the close pending; the owner finishes it when told (DispatcherCloseReady).
// The owner creates, closes and destroys the dispatcher on its own thread.
class TZlBaseDispatcher {
 public:
  static constexpr int32_t kDispatchRingSize = 8192;
  static constexpr std::chrono::milliseconds kSendTimeout{3000};

  explicit TZlBaseDispatcher(TZlDispatcherOwner& owner);
  virtual ~TZlBaseDispatcher();
  TZlBaseDispatcher(const TZlBaseDispatcher&) = delete;
  TZlBaseDispatcher& operator=(const TZlBaseDispatcher&) = delete;

  // Destroy: finishes a pending close or closes the port, then leaves PortList. A layer's
  // destructor calls it first, while its device operations still exist.
  void Destroy();

  TZlDispatcherOwner& Owner() const { return owner_; }
  // This dispatcher's index in PortList: the high word of every trigger message's lParam.
  int32_t Handle() const { return handle_; }
  int DeviceHandle() const { return deviceHandle_.load(); }
  const std::string& DeviceName() const { return deviceName_; }
  void SetDeviceName(std::string name) { deviceName_ = std::move(name); }
  void SetRecorder(TZlDispatchRecorder* recorder) { recorder_ = recorder; }
  // For tests: how long a window send waits for the window's thread.
  void SetSendTimeout(std::chrono::milliseconds timeout) { sendTimeout_ = timeout; }

  // Opens the device, applies the full line settings (always, so a device never keeps a mode
  // of its own) and starts the workers. 0, -8, -2001 (the device layer gave no cause), minus
  // the system error, or a SetLineParams code.
  int32_t OpenPort(const std::string& deviceName, uint32_t baud, uint32_t options, int32_t outSize,
                   int32_t inSize, int stopBits, int dataBits, int parity);
  // Flushes both directions, stops and joins the workers, closes the device, frees the rings.
  // From inside a delivery it only marks the close pending (see the class comment).
  void ClosePort();
  bool ClosePending() const;
  // True when the calling thread is inside one of this dispatcher's deliveries.
  bool InsideDelivery() const;
  bool WorkersRunning() const { return activeThreads_.load() > 0; }

  int32_t ResizeQueues(int32_t inSize, int32_t outSize);
  // Keep values: baud 0, parity 5, stop bits 3, data bits 9. Unchanged settings do nothing;
  // otherwise the output is sent to the end at the old settings first.
  int32_t SetLineParams(uint32_t baud, int parity, int stopBits, int dataBits);
  void GetLineParams(uint32_t& baud, int& parity, int& stopBits, int& dataBits) const;
  // 0, 1 (the line is under flow control) or -1002.
  int32_t SetDTR(bool on);
  int32_t SetRTS(bool on);
  uint8_t ModemStatus(uint8_t clearMask);
  bool IsCTS() { return ModemStatus(254) & kModemCts; }
  bool IsDSR() { return ModemStatus(253) & kModemDsr; }
  bool IsDCD() { return ModemStatus(247) & kModemDcd; }
  bool IsRing() { return ModemStatus(251) & kModemRingEdge; }
  // 0, or 1 overflow, 2 overrun, 3 parity, 4 framing, 9 break.
  int32_t TakeLineError();
  bool TakeBreak();

  // count, or -3007 when fewer than count bytes are unread. Inside a 0x7E01/0x7E02 delivery the
  // bytes are only looked at; the delivery consumes the most that any handler read.
  int32_t ReadBlock(uint8_t* buffer, int32_t count);
  // 0, -3006 (not enough room, nothing written) or -3004.
  int32_t WriteBlock(const uint8_t* buffer, int32_t count);
  int32_t WriteByte(uint8_t byte) { return WriteBlock(&byte, 1); }
  int32_t InputCount() const;
  int32_t OutputCount();
  int32_t OutputFree() { return outSize_ - OutputCount(); }
  int32_t FlushOutBuffer();
  int32_t FlushInBuffer();

  int32_t SetHardwareFlow(int32_t full, int32_t resume, uint32_t options);
  int32_t SetSoftwareFlow(int32_t full, int32_t resume, uint32_t options);
  int32_t DisableSoftwareFlow();
  int32_t SetFlowCharacters(uint8_t xon, uint8_t xoff);
  void GetFlowSettings(uint32_t& hardware, uint32_t& software, uint8_t& xon, uint8_t& xoff) const;
  void SetRS485Mode(bool on);

  void SetAvailThreshold(int32_t count);
  int32_t NewTimerTrigger();
  int32_t NewStatusTrigger(int type);
  // Nothing in the program adds data triggers; the matcher and the tables take them.
  int32_t NewDataTrigger(std::string_view pattern, bool ignoreCase);
  int32_t DeleteTrigger(int32_t handle);
  int32_t ArmTimerTrigger(int32_t handle, int64_t ticks, bool activate);
  int32_t ArmStatusTrigger(int32_t handle, uint32_t value, bool activate);
  TZlTriggerState SaveTriggerState() const;
  void RestoreTriggerState(const TZlTriggerState& state);

  // A handler removed while a delivery runs is marked and dropped when the delivery ends; a
  // removal from another thread than the delivery's waits until that handler is not running,
  // so the caller may free its object afterwards.
  void AddWindowHandler(TZlWindow* window);
  void AddProcedureHandler(TZlTriggerProc procedure);
  void AddMethodHandler(TZlTriggerMethod method);
  void RemoveWindowHandler(TZlWindow* window);
  void RemoveProcedureHandler(TZlTriggerProc procedure);
  void RemoveMethodHandler(TZlTriggerMethod method);
  // The bytes still unread are announced again at the next pass, which starts at once, without
  // waiting for more to arrive. For a handler that left announced bytes unread because it had
  // no room for them, once it has room (from any thread); adding a handler does it too.
  void AnnounceUnreadAgain();
  // 0 recompute, 1 window delivery on, 2 window delivery off.
  virtual void UpdateHandlerFlags(int flag);

  void SetEventBits(uint32_t bits);
  void ClearEventBits(uint32_t bits);
  uint32_t EventWord() const;

  // One pass of the dispatch thread over the input queue, and one over the timers and status
  // triggers. Public for device layers without threads of their own and for tests.
  void DispatchPass();
  void TimerPass();
  // One timer check, else one status check, else one data check; true when a delivery happened
  // and returned true.
  bool FireTriggers();

 protected:
  // Device operations. Each reports a failure one way: it keeps the cause as LastSystemError()
  // (an errno value, or the numbers the component's message table is keyed on) and returns minus
  // it; those that return a word (errors, lines) return 0 bits for what they could not read.
  virtual int32_t EscapeFunction(TZlEscape function) = 0;
  virtual int32_t PurgeQueues(TZlQueue queue) = 0;
  // Line-error bits gathered since the last call; fills the queue counts.
  virtual uint32_t ReadErrors(TZlComStat& stat) = 0;
  // The modem lines as the high nibble of the modem-status byte; 0 when the device has none.
  virtual uint8_t ReadModemLines() = 0;
  virtual int32_t GetDeviceState(TZlDcb& dcb) = 0;
  virtual int32_t SetDeviceState(const TZlDcb& dcb) = 0;
  virtual bool SetQueueSizes(int32_t inSize, int32_t outSize) = 0;
  // The device handle, -8 out of memory, or minus the system error.
  virtual int OpenDevice(const std::string& name, int32_t inSize, int32_t outSize) = 0;
  virtual int32_t CloseDevice() = 0;
  virtual int32_t LastSystemError() const = 0;
  // Called by the dispatch thread with the dispatch lock held.
  virtual int32_t ReadDevice(uint8_t* buffer, int32_t count);
  virtual int32_t InputQueued();
  // Called with the output lock held: copy into the output ring and wake the writer.
  virtual int32_t WriteDevice(const uint8_t* buffer, int32_t count);
  // Called with the output lock held.
  virtual int32_t OutputUsed() { return outRing_.Used(); }
  // True when everything written has left: ring, writer and device. Base: the ring is empty.
  virtual bool OutputDrained();

  // Starting and stopping the workers. A layer starts its read thread, then StartDispatchThread,
  // then its write and status threads; StopWorkers sets kill, wakes every worker and joins them,
  // the dispatch thread last. Never called on a worker thread nor with a lock held.
  virtual void StartWorkers();
  virtual void StopWorkers();
  // Makes every worker see kill at once (eventfds and the like); base: the queue and the waits.
  virtual void WakeWorkers();
  // Stops the workers if started, closes the device, frees both rings. Idempotent.
  virtual void ShutdownPort();
  virtual void SetWorkerPriority(uint8_t boost) { priorityBoost_ = boost; }

  void BeginWorkers();
  void StartDispatchThread();
  void JoinDispatchThread();
  // Waits up to 3000 ms for a starting worker's acknowledgement.
  void AwaitWorkerStart();
  void WorkerStarted();
  // A worker ends; a negative code reaches the owner (once) and stops the other workers.
  void WorkerEnded(int32_t errorCode);
  bool Killed() const { return kill_.load(); }
  void SetKill() { kill_ = true; }
  bool RS485Mode() const;
  uint8_t PriorityBoost() const { return priorityBoost_; }
  void SetDeviceHandle(int handle) { deviceHandle_ = handle; }

  TIOQueue& InputQueue() { return inputQueue_; }
  TByteRing& OutputRing() { return outRing_; }
  std::mutex& OutputLock() { return outputLock_; }
  void Trace(char kind, std::span<const uint8_t> bytes);
  void Log(TLogKind kind, TLogSubkind subkind, uint32_t data, std::span<const uint8_t> bytes = {});

 private:
  struct THandlerRecord {
    uint64_t Id = 0;
    TZlWindow* Window = nullptr;
    TZlTriggerProc Procedure = nullptr;
    TZlTriggerMethod Method{};
    bool Removed = false;
  };
  enum class THandlerList { Method, Procedure, Window };

  int32_t ApplyLineParams(bool always, uint32_t baud, int parity, int stopBits, int dataBits);
  void FixControlBlock(TZlDcb& dcb) const;
  void DrainOutput();
  int32_t ApplyFlow(const TZlDcb& dcb);
  void RefreshStatus();
  void RefreshModemChanges();
  void CloseAfterFailedOpen();
  void StopAndClose();
  // A modem output line under flow control is left to the flow control: 1 then.
  int32_t SetOutputLine(const bool& underFlow, bool& state, TZlEscape setEscape,
                        TZlEscape clearEscape, bool on);

  // Dispatch thread.
  void DispatchThreadMain();
  uint32_t TakeEventWord();
  void FillDispatchRing();
  void WaitWhileRingFull();
  bool NeedsTicking() const;
  // Each fires at most one trigger: nullopt when none fired, else the delivery's result.
  std::optional<bool> FireStatusTrigger();
  std::optional<bool> FireTimerTrigger();
  std::optional<bool> FireDataTrigger();
  // Repeats a check until it fires nothing or a delivery returns false; false then.
  bool RunChecks(std::optional<bool> (TZlBaseDispatcher::*check)());
  bool DeliverTrigger(uint32_t message, uint32_t wParam, uint16_t data);
  bool DeliverToList(THandlerList list, uint32_t message, uint32_t wParam, int32_t lParam);
  bool DeliverToWindows(uint32_t message, uint32_t wParam, int32_t lParam);
  bool AfterHandler();
  void EndDelivery(bool peek, bool closed, uint32_t message, uint32_t wParam, bool& result);
  void PostToOwner(void (TZlDispatcherOwner::*call)(TZlBaseDispatcher&, int32_t), int32_t code);

  // Handlers (data lock held).
  std::vector<THandlerRecord>& ListOf(THandlerList list);
  void AddHandler(THandlerList list, THandlerRecord record);
  template <class Match>
  void RemoveHandler(THandlerList list, Match match);
  void RecomputeHandlersInstalled();
  bool CallerInDeliveryLocked() const;
  // Takes the data lock itself, then has the bytes already unread announced to the new handler.
  void InstallHandler(THandlerList list, THandlerRecord record);

  int32_t InputCountLocked() const;
  int32_t OutputCountLocked();

  TZlDispatcherOwner& owner_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int32_t handle_ = -1;
  std::atomic<int> deviceHandle_{-1};
  std::string deviceName_;
  std::atomic<TZlDispatchRecorder*> recorder_{nullptr};
  std::chrono::milliseconds sendTimeout_ = kSendTimeout;

  // Serialises open, close, shutdown and destroy (the owner's calls); workers never take it.
  std::recursive_mutex lifecycleLock_;
  bool destroyed_ = false;

  // Data lock: settings, status, triggers, handlers, delivery state.
  mutable std::mutex dataLock_;
  std::condition_variable handlerDone_;
  uint32_t lineErrors_ = 0;
  int32_t inSize_ = 0;
  int32_t outSize_ = 0;
  uint8_t modemStatus_ = 0;
  TZlComStat comStat_;
  TZlDcb dcb_;
  uint32_t lastBaud_ = 115200;
  uint32_t eventWord_ = 0;
  bool dtrState_ = false, dtrFlow_ = false, rtsState_ = false, rtsFlow_ = false;
  bool rs485_ = false;
  bool windowDeliveryWanted_ = false;
  bool handlersInstalled_ = false;
  std::vector<THandlerRecord> windowHandlers_, procedureHandlers_, methodHandlers_;
  uint64_t nextRecordId_ = 1;
  uint64_t callingRecord_ = 0;
  TZlTriggerTables triggers_;
  bool statusFired_ = false;
  bool ringPending_ = false;
  bool insideDelivery_ = false;
  bool handlerRemoved_ = false;
  bool closePending_ = false;
  bool outputSentPending_ = false;
  std::thread::id deliveryThread_;
  std::shared_ptr<TZlWindowSend> pendingSend_;

  // Output lock: the output ring.
  std::mutex outputLock_;
  TByteRing outRing_;

  // Dispatch lock: the dispatch ring, positions as running byte counts, peek state.
  mutable std::mutex dispatchLock_;
  std::condition_variable roomFreed_;
  TByteRing dispatchRing_;
  uint64_t received_ = 0;   // bytes put into the ring
  uint64_t consumed_ = 0;   // bytes taken out of it
  uint64_t scanned_ = 0;    // bytes checked by the data triggers
  int64_t availFiredAt_ = -1;  // scan position of the last data-available delivery
  bool announceAgain_ = false;  // AnnounceUnreadAgain was called: a full ring is no reason to wait
  bool peekMode_ = false;
  int32_t peekOffset_ = 0;
  int32_t peekMax_ = 0;

  TIOQueue inputQueue_;
  std::atomic<bool> kill_{false};
  std::atomic<bool> workersStarted_{false};
  std::atomic<int> activeThreads_{0};
  std::atomic<bool> failureReported_{false};
  TZlEvent threadStarted_;
  std::thread dispatchThread_;
  std::thread::id dispatchThreadId_;
  uint8_t priorityBoost_ = 0;
};

}  // namespace portlib
