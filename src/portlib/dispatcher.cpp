/*
 * Implements the dispatcher behind a serial port: it opens and closes the device, applies line and
 * flow settings through the stored control block dcb_, tracks modem and line status bits, moves
 * bytes through an input dispatch ring and an output ring, and manages triggers and logging. Four
 * locks split the state: lifecycleLock_ guards open and close, outputLock_ the output ring,
 * dispatchLock_ the input ring and its counters, and dataLock_ the settings, status and trigger
 * tables. OpenPort resets every piece of state, applies the line settings and only then starts the
 * workers. A close requested from inside a delivery only sets closePending_, and a later Destroy
 * finishes it with ShutdownPort. Every instance registers in TZlPortList on construction and is
 * removed exactly once, by Destroy or by the destructor.
 */
#include "dispatcher.h"

#include <algorithm>
#include <string_view>

#include "error_codes.h"
#include "port_list.h"

namespace portlib {

using namespace codes;

namespace {


// Rates given as old 16-bit rate indices: 0xFEFF is 115200, 0xFF10 onwards index this table.
constexpr uint32_t kRateIndexBase = 0xFF10;
// A zero entry is an index with no rate, so RateFromIndex passes such a value through unchanged.
constexpr uint32_t kRateIndexRates[] = {110,   300,   600, 1200, 2400,  4800, 9600,   14400,
                                        19200, 0,     0,   38400, 0,    0,    0,      56000,
                                        0,     0,     0,   128000, 0,   0,    0,      256000};

// Example: 0xFF16 gives index 6 and so 9600; 0xFF19 gives index 9, whose entry is zero, so 0xFF19
// itself is returned; a plain 9600 is below the base and is returned as is.
uint32_t RateFromIndex(uint32_t baud) {
  if (baud == 0xFEFF) return 115200;
  // The unsigned subtraction wraps for rates below the base, but the next line tests baud >=
  // kRateIndexBase before it uses the index.
  uint32_t index = baud - kRateIndexBase;
  if (baud >= kRateIndexBase && index < std::size(kRateIndexRates) && kRateIndexRates[index] != 0)
    return kRateIndexRates[index];
  return baud;
}

// The wait after the output drained for the last characters to leave the UART: 18 character
// times (36 when that is under 1 ms), in whole milliseconds.
std::chrono::milliseconds CharacterWait(uint32_t baud, const TZlDcb& dcb) {
  // Zero baud gives no wait, which also keeps the next lines from dividing by zero.
  if (baud == 0) return std::chrono::milliseconds(0);
  // Bits per character are the data bits plus 2 (start and first stop bit), plus one for parity
  // and one for any stop setting other than one bit; 8N1 gives 10.
  int64_t bits = dcb.ByteSize + 2 + (dcb.Parity != 0 ? 1 : 0) + (dcb.StopBits != TZlDcb::kOneStopBit ? 1 : 0);
  // The bit time is truncated before it is multiplied: at 9600, 10'000'000 / 9600 = 1041, times 10
  // bits gives 10410.
  int64_t character = 10'000'000 / baud * bits;  // 100 ns units
  int64_t wait = 18 * character;
  // Example: at 256000 with 8N1 a character is 390 units, 18 of them make 7020 (under 1 ms), so 36
  // × 390 = 14040 is used; the result rounds up to 2 ms. At 9600 the wait is 18 × 10410 = 187380,
  // which gives 19 ms.
  if (wait < 10'000) wait = 36 * character;
  return std::chrono::milliseconds((wait + 9'999) / 10'000);
}

// DrainOutput polls every 2 ms for at most 5000 rounds, about 10 s, and then goes on even if
// output remains.
constexpr std::chrono::milliseconds kDrainRound{2};
constexpr int kDrainRounds = 5000;

}  // namespace

// The handle from the port list is what trigger messages carry to find this dispatcher, and it is
// what Destroy and the destructor remove.
TZlBaseDispatcher::TZlBaseDispatcher(TZlDispatcherOwner& owner) : owner_(owner) {
  handle_ = TZlPortList::Add(this);
  triggers_.Clear();
}

// The shared alive flag is cleared first; the list entry is removed here only when Destroy has not
// already removed it.
TZlBaseDispatcher::~TZlBaseDispatcher() {
  *alive_ = false;
  if (!destroyed_) TZlPortList::Remove(handle_);
}

// Destroy runs once. A pending close from a delivery is shut down without the flushes ClosePort
// would do. ClosePort and ShutdownPort take lifecycleLock_ again while it is held here.
void TZlBaseDispatcher::Destroy() {
  std::lock_guard life(lifecycleLock_);
  if (destroyed_) return;
  if (ClosePending())
    ShutdownPort();
  else
    ClosePort();
  TZlPortList::Remove(handle_);
  destroyed_ = true;
}

// ---- Open and close ----

int32_t TZlBaseDispatcher::OpenPort(const std::string& deviceName, uint32_t baud, uint32_t options,
                                    int32_t outSize, int32_t inSize, int stopBits, int dataBits,
                                    int parity) {
  std::lock_guard life(lifecycleLock_);
  // A device handle of -1 marks the port closed; a second open without a close is refused.
  if (deviceHandle_ >= 0) return kAlreadyOpen;
  JoinDispatchThread();  // left over from a close that finished in a delivery
  {
    std::lock_guard out(outputLock_);
    // Freeing the output ring before the open means a failed open leaves no ring allocated.
    outRing_.Free();
  }
  int handle = OpenDevice(deviceName, inSize, outSize);
  if (handle < 0) {
    // The error is read before any cleanup runs, so the reported error is the open's.
    int32_t error = LastSystemError();
    CloseAfterFailedOpen();
    // Out of memory passes through as is; any other failure becomes the negated system error, e.g.
    // error 2 returns -2.
    if (handle == kOutOfMemory) return kOutOfMemory;
    // A failure without a cause must not read as success.
    return error > 0 ? -error : kBadId;
  }
  deviceHandle_ = handle;
  if (!SetQueueSizes(inSize, outSize)) {
    int32_t error = LastSystemError();
    CloseAfterFailedOpen();
    return error > 0 ? -error : kBadId;
  }
  {
    std::lock_guard out(outputLock_);
    outRing_.Allocate(outSize);
  }
  {
    std::lock_guard dispatch(dispatchLock_);
    // The counters restart at zero, so received_ - consumed_ is again the unread byte count.
    dispatchRing_.Allocate(kDispatchRingSize);
    received_ = consumed_ = scanned_ = 0;
    availFiredAt_ = -1;
    peekMode_ = false;
    peekOffset_ = peekMax_ = 0;
  }
  {
    std::lock_guard data(dataLock_);
    inSize_ = inSize;
    outSize_ = outSize;
    lineErrors_ = 0;
    statusFired_ = ringPending_ = closePending_ = outputSentPending_ = false;
    GetDeviceState(dcb_);
    dtrFlow_ = options & kOpenDtrFlow;
    // A line under handshake flow is never driven by hand, so its state starts off even when the
    // open option asks for it on.
    dtrState_ = !dtrFlow_ && (options & kOpenDtr);
    rtsFlow_ = options & kOpenRtsFlow;
    rtsState_ = !rtsFlow_ && (options & kOpenRts);
    triggers_.Clear();
    triggers_.ResetStatusHits();
    // This holds only until ApplyLineParams stores the real rate in lastBaud_.
    lastBaud_ = 115200;
  }
  // The mask 240 (0xF0) keeps the upper line bits and clears the four change bits after this first
  // read.
  ModemStatus(240);
  // Passing true forces the settings onto the device even when unchanged, and skips the drain.
  if (int32_t result = ApplyLineParams(true, baud, parity, stopBits, dataBits); result < 0) {
    CloseAfterFailedOpen();
    return result;
  }
  RefreshStatus();
  try {
    // If starting the workers throws, ShutdownPort stops whatever did start, closes the device and
    // frees the rings before the exception goes on.
    StartWorkers();
  } catch (...) {
    ShutdownPort();  // nothing half-started stays behind
    throw;
  }
  return 0;
}

// The workers have not started yet here, so only the device and the output ring need undoing.
void TZlBaseDispatcher::CloseAfterFailedOpen() {
  CloseDevice();
  deviceHandle_ = -1;
  std::lock_guard out(outputLock_);
  outRing_.Free();
}

void TZlBaseDispatcher::ClosePort() {
  {
    std::lock_guard data(dataLock_);
    // A close from the delivering thread only marks itself pending, since shutting down there
    // would stop the workers from inside one of their own calls.
    if (CallerInDeliveryLocked()) {
      closePending_ = true;
      return;
    }
  }
  std::lock_guard life(lifecycleLock_);
  // There is nothing to close when neither the device nor the workers are up.
  if (deviceHandle_ < 0 && !workersStarted_) return;
  // Buffers are flushed only while the workers run and the port is not killed.
  if (!ClosePending() && workersStarted_ && !Killed()) {
    FlushOutBuffer();
    FlushInBuffer();
  }
  ShutdownPort();
}

bool TZlBaseDispatcher::ClosePending() const {
  std::lock_guard data(dataLock_);
  return closePending_;
}

bool TZlBaseDispatcher::InsideDelivery() const {
  std::lock_guard data(dataLock_);
  return CallerInDeliveryLocked();
}

// The caller must hold dataLock_. This is true for the delivery thread itself, and for a thread
// that the pending send runs on during a delivery.
bool TZlBaseDispatcher::CallerInDeliveryLocked() const {
  if (!insideDelivery_) return false;
  auto self = std::this_thread::get_id();
  return self == deliveryThread_ || (pendingSend_ && pendingSend_->RunningOn(self));
}

void TZlBaseDispatcher::ShutdownPort() {
  std::lock_guard life(lifecycleLock_);
  // The workers are stopped before the device is closed and the rings freed.
  StopWorkers();
  if (deviceHandle_ >= 0) {
    CloseDevice();
    deviceHandle_ = -1;
  }
  {
    std::lock_guard out(outputLock_);
    outRing_.Free();
  }
  {
    std::lock_guard dispatch(dispatchLock_);
    dispatchRing_.Free();
    received_ = consumed_ = scanned_ = 0;
    peekMode_ = false;
  }
  inputQueue_.Clear();
  std::lock_guard data(dataLock_);
  // Clearing the flag means a deferred close is not carried out a second time.
  closePending_ = false;
}

int32_t TZlBaseDispatcher::ResizeQueues(int32_t inSize, int32_t outSize) {
  if (SetQueueSizes(inSize, outSize)) return 0;
  return -LastSystemError();
}

// ---- Line settings ----

void TZlBaseDispatcher::FixControlBlock(TZlDcb& dcb) const {
  // Every block this dispatcher writes is forced into binary mode, with no parity check, no DSR
  // sensitivity and no null stripping, and with transmit continuing after XOFF.
  dcb.Binary = true;
  dcb.ParityCheck = false;
  dcb.DsrSensitivity = false;
  dcb.TxContinueOnXoff = true;
  dcb.NullStrip = false;
}

int32_t TZlBaseDispatcher::SetLineParams(uint32_t baud, int parity, int stopBits, int dataBits) {
  return ApplyLineParams(false, baud, parity, stopBits, dataBits);
}

int32_t TZlBaseDispatcher::ApplyLineParams(bool always, uint32_t baud, int parity, int stopBits,
                                           int dataBits) {
  TZlDcb dcb;
  {
    std::lock_guard data(dataLock_);
    // The stored block is overlaid with the device's current state, then the fixed fields, then
    // only the fields not marked kKeep*.
    dcb = dcb_;
    GetDeviceState(dcb);
    FixControlBlock(dcb);
    if (baud != kKeepBaud) dcb.BaudRate = RateFromIndex(baud);
    if (parity != kKeepParity) dcb.Parity = static_cast<uint8_t>(parity);
    if (dataBits != kKeepDataBits) dcb.ByteSize = static_cast<uint8_t>(dataBits);
    if (stopBits != kKeepStopBits) {
      // Stop bits are clamped to 1 or 2. Two stop bits at 5 data bits become one and a half; this
      // uses ByteSize as updated above.
      int stops = std::clamp(stopBits, 1, 2);
      dcb.StopBits = stops == 1 ? TZlDcb::kOneStopBit
                                : (dcb.ByteSize == 5 ? TZlDcb::kOne5StopBits : TZlDcb::kTwoStopBits);
    }
    bool same = dcb.BaudRate == dcb_.BaudRate && dcb.Parity == dcb_.Parity &&
                dcb.ByteSize == dcb_.ByteSize && dcb.StopBits == dcb_.StopBits;
    // When nothing changed and the write is not forced, no drain happens and the device is left
    // untouched.
    if (same && !always) return 0;
  }
  // Send what is queued at the old settings first; at open there is nothing to send.
  if (!always) DrainOutput();
  // dataLock_ is taken again only after the drain, because DrainOutput takes it itself to read
  // lastBaud_.
  std::lock_guard data(dataLock_);
  if (!dtrFlow_) dcb.DtrControl = dtrState_ ? TZlDcb::kDtrEnable : TZlDcb::kDtrDisable;
  if (!rtsFlow_) dcb.RtsControl = rtsState_ ? TZlDcb::kRtsEnable : TZlDcb::kRtsDisable;
  // On failure dcb_ and lastBaud_ keep the old settings.
  if (int32_t result = SetDeviceState(dcb); result < 0) return result;
  dcb_ = dcb;
  lastBaud_ = dcb.BaudRate;
  if (!dtrFlow_) EscapeFunction(dtrState_ ? TZlEscape::SetDtr : TZlEscape::ClrDtr);
  // In RS-485 mode RTS is not set by hand.
  if (!rtsFlow_ && !rs485_) EscapeFunction(rtsState_ ? TZlEscape::SetRts : TZlEscape::ClrRts);
  return 0;
}

// The character wait uses lastBaud_, so when called before new settings it uses the rate the
// queued output is being sent at.
void TZlBaseDispatcher::DrainOutput() {
  for (int round = 0; round < kDrainRounds && !OutputDrained(); ++round)
    std::this_thread::sleep_for(kDrainRound);
  std::chrono::milliseconds wait;
  {
    std::lock_guard data(dataLock_);
    wait = CharacterWait(lastBaud_, dcb_);
  }
  std::this_thread::sleep_for(wait);
}

bool TZlBaseDispatcher::OutputDrained() {
  std::lock_guard out(outputLock_);
  return OutputUsed() == 0;
}

void TZlBaseDispatcher::GetLineParams(uint32_t& baud, int& parity, int& stopBits, int& dataBits) const {
  std::lock_guard data(dataLock_);
  baud = dcb_.BaudRate;
  parity = dcb_.Parity;
  // Any setting other than one stop bit, including one and a half, reports as 2.
  stopBits = dcb_.StopBits == TZlDcb::kOneStopBit ? 1 : 2;
  dataBits = dcb_.ByteSize;
}

int32_t TZlBaseDispatcher::SetOutputLine(const bool& underFlow, bool& state, TZlEscape setEscape,
                                          TZlEscape clearEscape, bool on) {
  std::lock_guard data(dataLock_);
  // A line under flow control returns 1 and is left unchanged; a failed escape returns
  // kBadArgument and keeps the old state.
  if (underFlow) return 1;
  if (EscapeFunction(on ? setEscape : clearEscape) < 0) return kBadArgument;
  state = on;
  return 0;
}

int32_t TZlBaseDispatcher::SetDTR(bool on) {
  return SetOutputLine(dtrFlow_, dtrState_, TZlEscape::SetDtr, TZlEscape::ClrDtr, on);
}

int32_t TZlBaseDispatcher::SetRTS(bool on) {
  return SetOutputLine(rtsFlow_, rtsState_, TZlEscape::SetRts, TZlEscape::ClrRts, on);
}

// ---- Flow control ----

int32_t TZlBaseDispatcher::ApplyFlow(const TZlDcb& dcb) {
  // Callers hold dataLock_; dcb_ changes only when the device accepted the block.
  if (int32_t result = SetDeviceState(dcb); result < 0) return result;
  dcb_ = dcb;
  return 0;
}

int32_t TZlBaseDispatcher::SetHardwareFlow(int32_t full, int32_t resume, uint32_t options) {
  std::lock_guard data(dataLock_);
  // The limits must satisfy resume <= full <= inSize_.
  if (resume > full || full > inSize_) return kBadArgument;
  TZlDcb dcb = dcb_;
  dcb.OutxCtsFlow = options & kHwRequireCts;
  dcb.OutxDsrFlow = options & kHwRequireDsr;
  dtrFlow_ = options & kHwUseDtr;
  dcb.DtrControl = dtrFlow_ ? TZlDcb::kDtrHandshake : (dtrState_ ? TZlDcb::kDtrEnable : TZlDcb::kDtrDisable);
  rtsFlow_ = options & kHwUseRts;
  dcb.RtsControl = rtsFlow_ ? TZlDcb::kRtsHandshake : (rtsState_ ? TZlDcb::kRtsEnable : TZlDcb::kRtsDisable);
  // RS-485 overrides RTS with toggle mode and marks RTS as flow driven, so SetRTS returns 1 and
  // ApplyLineParams leaves RTS alone.
  if (rs485_) {
    // The device drives RTS while it sends.
    dcb.RtsControl = TZlDcb::kRtsToggle;
    rtsFlow_ = true;
  }
  // The XOFF limit counts free space: inSize_ 4096 with full 3072 gives 1024.
  dcb.XoffLim = static_cast<uint16_t>(inSize_ - full);
  dcb.XonLim = static_cast<uint16_t>(resume);
  return ApplyFlow(dcb);
}

int32_t TZlBaseDispatcher::SetSoftwareFlow(int32_t full, int32_t resume, uint32_t options) {
  std::lock_guard data(dataLock_);
  if (resume > full || full > inSize_) return kBadArgument;
  TZlDcb dcb = dcb_;
  dcb.InX = options & kSwReceive;
  dcb.OutX = options & kSwTransmit;
  dcb.XoffLim = static_cast<uint16_t>(inSize_ - full);
  dcb.XonLim = static_cast<uint16_t>(resume);
  // These are the ASCII DC1 and DC3 codes.
  dcb.XonChar = 17;
  dcb.XoffChar = 19;
  return ApplyFlow(dcb);
}

int32_t TZlBaseDispatcher::DisableSoftwareFlow() {
  std::lock_guard data(dataLock_);
  TZlDcb dcb = dcb_;
  dcb.InX = dcb.OutX = false;
  return ApplyFlow(dcb);
}

int32_t TZlBaseDispatcher::SetFlowCharacters(uint8_t xon, uint8_t xoff) {
  std::lock_guard data(dataLock_);
  TZlDcb dcb = dcb_;
  dcb.XonChar = xon;
  dcb.XoffChar = xoff;
  return ApplyFlow(dcb);
}

void TZlBaseDispatcher::GetFlowSettings(uint32_t& hardware, uint32_t& software, uint8_t& xon,
                                        uint8_t& xoff) const {
  std::lock_guard data(dataLock_);
  // The flags are rebuilt from dcb_, so RTS in toggle mode does not report kHwUseRts.
  hardware = (dcb_.DtrControl == TZlDcb::kDtrHandshake ? kHwUseDtr : 0) |
             (dcb_.RtsControl == TZlDcb::kRtsHandshake ? kHwUseRts : 0) |
             (dcb_.OutxDsrFlow ? kHwRequireDsr : 0) | (dcb_.OutxCtsFlow ? kHwRequireCts : 0);
  software = (dcb_.InX ? kSwReceive : 0) | (dcb_.OutX ? kSwTransmit : 0);
  xon = dcb_.XonChar;
  xoff = dcb_.XoffChar;
}

void TZlBaseDispatcher::SetRS485Mode(bool on) {
  {
    std::lock_guard data(dataLock_);
    rs485_ = on;
  }
  // Switching the mode applies the worker priority again with the current boost.
  SetWorkerPriority(priorityBoost_);
}

bool TZlBaseDispatcher::RS485Mode() const {
  std::lock_guard data(dataLock_);
  return rs485_;
}

// ---- Modem and line status ----

uint8_t TZlBaseDispatcher::ModemStatus(uint8_t clearMask) {
  uint8_t lines = ReadModemLines();
  std::lock_guard data(dataLock_);
  // The upper nibble is the live line state, the lower nibble keeps the change bits gathered so
  // far, and a pending ring edge is added once and then consumed.
  modemStatus_ = static_cast<uint8_t>((lines & 0xF0) | (modemStatus_ & 0x0F) | (ringPending_ ? kModemRingEdge : 0));
  ringPending_ = false;
  uint8_t result = modemStatus_;
  // The caller gets the value before masking; the mask decides which bits survive for the next
  // read.
  modemStatus_ &= clearMask;
  return result;
}

void TZlBaseDispatcher::RefreshModemChanges() {
  uint8_t lines = ReadModemLines() & 0xF0;
  std::lock_guard data(dataLock_);
  // Changed lines move to the low nibble and are ORed in until ModemStatus clears them: old 0x30
  // and new 0x10 give 0x20 >> 4 = 0x02.
  uint8_t changed = static_cast<uint8_t>(((modemStatus_ ^ lines) & 0xF0) >> 4);
  modemStatus_ = static_cast<uint8_t>(lines | (modemStatus_ & 0x0F) | changed);
}

void TZlBaseDispatcher::RefreshStatus() {
  TZlComStat stat;
  uint32_t errors = ReadErrors(stat);
  std::lock_guard data(dataLock_);
  // Errors accumulate in the low five bits until they are taken.
  lineErrors_ |= errors & 0x1F;
  comStat_ = stat;
}

int32_t TZlBaseDispatcher::TakeLineError() {
  struct TErrorCode {
    uint32_t Bit;
    int32_t Code;
  };
  constexpr TErrorCode kCodes[] = {
      {kLineRxOverflow, 1}, {kLineOverrun, 2}, {kLineParity, 3}, {kLineFraming, 4}, {kLineBreak, 9}};
  std::lock_guard data(dataLock_);
  int32_t code = 0;
  // The first set bit in table order wins, so an overflow outranks a parity error; 0 means no
  // error.
  for (const auto& c : kCodes) {
    if (lineErrors_ & c.Bit) {
      code = c.Code;
      break;
    }
  }
  // Only the low four bits are cleared; any other bit stays set.
  lineErrors_ &= ~0x0Fu;
  return code;
}

bool TZlBaseDispatcher::TakeBreak() {
  std::lock_guard data(dataLock_);
  bool hadBreak = lineErrors_ & kLineBreak;
  lineErrors_ &= ~kLineBreak;
  return hadBreak;
}

void TZlBaseDispatcher::SetEventBits(uint32_t bits) {
  std::lock_guard data(dataLock_);
  eventWord_ |= bits;
}

void TZlBaseDispatcher::ClearEventBits(uint32_t bits) {
  std::lock_guard data(dataLock_);
  eventWord_ &= ~bits;
}

uint32_t TZlBaseDispatcher::EventWord() const {
  std::lock_guard data(dataLock_);
  return eventWord_;
}

// ---- The rings ----

int32_t TZlBaseDispatcher::InputCountLocked() const {
  // A closed port has no ring and reports nothing. Example: received 100, consumed 40 and peek
  // offset 10 leave 50 to read.
  if (!dispatchRing_.Allocated()) return 0;
  int32_t unread = static_cast<int32_t>(received_ - consumed_);
  return peekMode_ ? unread - peekOffset_ : unread;
}

int32_t TZlBaseDispatcher::InputCount() const {
  std::lock_guard dispatch(dispatchLock_);
  return InputCountLocked();
}

int32_t TZlBaseDispatcher::ReadBlock(uint8_t* buffer, int32_t count) {
  {
    std::lock_guard dispatch(dispatchLock_);
    // Against what this reader has not read yet, so a peek never copies past the head.
    if (count < 0 || count > InputCountLocked()) return kBufferEmpty;
    if (peekMode_) {
      // A peek only moves peekOffset_; the bytes stay in the ring and consumed_ is unchanged.
      dispatchRing_.Copy(peekOffset_, buffer, count);
      peekOffset_ += count;
    } else {
      dispatchRing_.Copy(0, buffer, count);
      dispatchRing_.Advance(count);
      consumed_ += static_cast<uint64_t>(count);
    }
  }
  // Readers waiting for room are woken after the lock is released.
  roomFreed_.notify_all();
  Trace('R', {buffer, static_cast<size_t>(count)});
  return count;
}

int32_t TZlBaseDispatcher::WriteBlock(const uint8_t* buffer, int32_t count) {
  if (count == 0) return 0;
  if (count < 0) return kBadArgument;
  {
    std::lock_guard out(outputLock_);
    // The whole block must fit in the ring's free space or nothing is written.
    if (!outRing_.Allocated() || outRing_.Size() - OutputUsed() < count) return kOutputTooSmall;
    if (WriteDevice(buffer, count) < 1) {
      RefreshStatus();
      return kPutBlockFail;
    }
  }
  {
    std::lock_guard data(dataLock_);
    outputSentPending_ = true;
  }
  std::span<const uint8_t> bytes(buffer, static_cast<size_t>(count));
  Log(TLogKind::Dispatch, TLogSubkind::WriteCom, static_cast<uint32_t>(count), bytes);
  Trace('T', bytes);
  return 0;
}

// The caller holds outputLock_; this only puts bytes into the output ring.
int32_t TZlBaseDispatcher::WriteDevice(const uint8_t* buffer, int32_t count) {
  outRing_.Put(buffer, count);
  return count;
}

int32_t TZlBaseDispatcher::ReadDevice(uint8_t* buffer, int32_t count) {
  return inputQueue_.TakeData(buffer, count);
}

int32_t TZlBaseDispatcher::InputQueued() { return inputQueue_.FirstDataCount(); }

int32_t TZlBaseDispatcher::OutputCountLocked() { return OutputUsed(); }

// Status is refreshed before outputLock_ is taken.
int32_t TZlBaseDispatcher::OutputCount() {
  RefreshStatus();
  std::lock_guard out(outputLock_);
  return OutputCountLocked();
}

int32_t TZlBaseDispatcher::FlushOutBuffer() { return PurgeQueues(TZlQueue::Output); }

int32_t TZlBaseDispatcher::FlushInBuffer() {
  int32_t result = PurgeQueues(TZlQueue::Input);
  {
    std::lock_guard dispatch(dispatchLock_);
    if (peekMode_) {
      // In peek mode nothing is discarded; the current unread count is recorded in peekMax_.
      peekMax_ = static_cast<int32_t>(received_ - consumed_);
    } else {
      dispatchRing_.Discard();
      consumed_ = received_;
    }
    // Setting scanned_ to received_ keeps flushed bytes from being matched against data triggers.
    scanned_ = received_;
  }
  roomFreed_.notify_all();
  std::lock_guard data(dataLock_);
  triggers_.ResetDataMatches();
  return result;
}

// ---- Triggers ----

void TZlBaseDispatcher::SetAvailThreshold(int32_t count) {
  {
    std::lock_guard data(dataLock_);
    triggers_.SetAvailThreshold(count);
  }
  // The input queue is nudged after dataLock_ is released.
  inputQueue_.Nudge();
  Log(TLogKind::TrDatChg, TLogSubkind::AvailTrigger, static_cast<uint32_t>(count));
}

int32_t TZlBaseDispatcher::NewTimerTrigger() {
  int32_t handle;
  {
    std::lock_guard data(dataLock_);
    handle = triggers_.NewTimerTrigger();
  }
  // Only positive handles are logged; others are failures passed back to the caller.
  if (handle > 0) Log(TLogKind::TrigAllc, TLogSubkind::TimerTrigger, static_cast<uint32_t>(handle));
  return handle;
}

int32_t TZlBaseDispatcher::NewStatusTrigger(int type) {
  int32_t handle;
  {
    std::lock_guard data(dataLock_);
    handle = triggers_.NewStatusTrigger(type);
  }
  if (handle > 0) {
    uint8_t typeByte = static_cast<uint8_t>(type);
    Log(TLogKind::TrigAllc, TLogSubkind::StatusTrigger, static_cast<uint32_t>(handle), {&typeByte, 1});
  }
  return handle;
}

int32_t TZlBaseDispatcher::NewDataTrigger(std::string_view pattern, bool ignoreCase) {
  std::lock_guard data(dataLock_);
  return triggers_.NewDataTrigger(pattern, ignoreCase);
}

int32_t TZlBaseDispatcher::DeleteTrigger(int32_t handle) {
  int32_t result;
  TZlTriggerTables::TList list;
  {
    std::lock_guard data(dataLock_);
    // The list is looked up before DeleteTrigger removes the handle.
    list = triggers_.ListOf(handle);
    result = triggers_.DeleteTrigger(handle);
  }
  if (result != 0) return result;
  const auto data = static_cast<uint32_t>(handle);
  if (list == TZlTriggerTables::TList::Timer) {
    Log(TLogKind::TrigDisp, TLogSubkind::Timer, data);
  } else if (list == TZlTriggerTables::TList::Status) {
    // The type is the handle's low three bits, the same bits RaiseStatusEvents switches on.
    uint8_t type = static_cast<uint8_t>(handle & 7);
    Log(TLogKind::TrigDisp, TLogSubkind::StatusTrigger, data, {&type, 1});
  } else if (list == TZlTriggerTables::TList::Data) {
    Log(TLogKind::TrigDisp, TLogSubkind::Data, data);
  }
  return result;
}

int32_t TZlBaseDispatcher::ArmTimerTrigger(int32_t handle, int64_t ticks, bool activate) {
  int32_t result;
  {
    std::lock_guard data(dataLock_);
    // The timer is armed against the current millisecond clock.
    result = triggers_.ArmTimerTrigger(handle, ticks, activate, MillisecondClock());
  }
  inputQueue_.Nudge();
  if (result == 0) {
    std::string text = activate ? std::to_string(ticks) : std::string("Deactivated");
    Log(TLogKind::TrDatChg, TLogSubkind::TimerTrigger, static_cast<uint32_t>(handle),
        {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }
  return result;
}

int32_t TZlBaseDispatcher::ArmStatusTrigger(int32_t handle, uint32_t value, bool activate) {
  int32_t result;
  std::string stored;
  {
    std::lock_guard data(dataLock_);
    result = triggers_.ArmStatusTrigger(handle, value, activate, modemStatus_);
    // The logged value is the one the table stored, which can differ from the value passed in.
    if (result == 0) stored = std::to_string(triggers_.StatusValue(handle));
  }
  inputQueue_.Nudge();
  if (result == 0)
    Log(TLogKind::TrDatChg, TLogSubkind::StatusTrigger, static_cast<uint32_t>(handle),
        {reinterpret_cast<const uint8_t*>(stored.data()), stored.size()});
  return result;
}

TZlTriggerState TZlBaseDispatcher::SaveTriggerState() const {
  std::lock_guard data(dataLock_);
  return triggers_.Save();
}

void TZlBaseDispatcher::RestoreTriggerState(const TZlTriggerState& state) {
  {
    std::lock_guard data(dataLock_);
    triggers_.Restore(state);
  }
  inputQueue_.Nudge();
}

// ---- Trace and log ----

void TZlBaseDispatcher::Trace(char kind, std::span<const uint8_t> bytes) {
  // The recorder is loaded atomically on each call, and empty spans are never traced.
  if (auto* recorder = recorder_.load(); recorder && !bytes.empty()) recorder->TraceBytes(kind, bytes);
}

void TZlBaseDispatcher::Log(TLogKind kind, TLogSubkind subkind, uint32_t data,
                            std::span<const uint8_t> bytes) {
  if (auto* recorder = recorder_.load()) recorder->LogEntry(kind, subkind, data, bytes);
}

}  // namespace portlib
