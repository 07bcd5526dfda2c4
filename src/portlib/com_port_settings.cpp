// The com port's property setters: stored while closed, applied to the dispatcher while open.
#include <algorithm>
#include <utility>

#include "com_port.h"

namespace portlib {

namespace {

// Bit 4 of the dispatcher's event word.
constexpr uint32_t kEventWordBit = 1u << 4;

// Flow-control thresholds as fractions of the input size, in tenths of a percent.
struct TThresholds {
  int Full, Resume;
};
constexpr TThresholds kHardwareThresholds{900, 100};
constexpr TThresholds kSoftwareThresholds{750, 250};

uint16_t PartOf(uint16_t size, int perMille) {
  return static_cast<uint16_t>(size * perMille / 1000);
}

uint32_t SoftwareFlowBits(TSWFlowOptions options) {
  switch (options) {
    case TSWFlowOptions::swfReceive:
      return kSwReceive;
    case TSWFlowOptions::swfTransmit:
      return kSwTransmit;
    case TSWFlowOptions::swfBoth:
      return kSwReceive | kSwTransmit;
    default:
      return 0;
  }
}

bool Active(TTraceLogState state) {
  return state == TTraceLogState::tlOn || state == TTraceLogState::tlPause;
}

// Stores a value for the duration of a call and puts the old one back when the call raises.
template <class T, class Apply>
void StoreOrRestore(T& field, T value, Apply apply) {
  T old = field;
  field = value;
  try {
    apply();
  } catch (...) {
    field = old;
    throw;
  }
}

}  // namespace

void TZlCustomComPort::SetDeviceLayer(TDeviceLayer value) {
  // Only the serial layer can carry this component's ports.
  if (state_ == TPortState::Closed && value == TDeviceLayer::dlWin32) deviceLayer_ = value;
}

void TZlCustomComPort::SetComNumber(uint16_t value) {
  if (!Changed(value != comNumber_)) return;
  if (state_ != TPortState::Open || Loading()) {
    comNumber_ = value;
    return;
  }
  // The port moves to the new number with its triggers (saved by the close) and with tracing and
  // logging as they were.
  TTraceLogState tracing = tracing_, logging = logging_;
  ClosePort();
  comNumber_ = value;
  tracing_ = tracing;
  logging_ = logging;
  if (state_ == TPortState::Closed)
    DoOpenPort();
  else
    openPending_ = true;  // the close finishes after the event that asked for it
}

// ---- Line settings ----

void TZlCustomComPort::ApplyLineParams() {
  if (IsOpen() && !Loading())
    Check(dispatcher_->SetLineParams(baud_, static_cast<int>(parity_), stopBits_, dataBits_));
}

void TZlCustomComPort::SetBaud(uint32_t value) {
  if (Changed(value != baud_)) StoreOrRestore(baud_, value, [this] { ApplyLineParams(); });
}

void TZlCustomComPort::SetParity(TParity value) {
  if (Changed(value != parity_)) StoreOrRestore(parity_, value, [this] { ApplyLineParams(); });
}

void TZlCustomComPort::SetDataBits(uint16_t value) {
  if (Changed(value != dataBits_)) StoreOrRestore(dataBits_, value, [this] { ApplyLineParams(); });
}

void TZlCustomComPort::SetStopBits(uint16_t value) {
  if (Changed(value != stopBits_)) StoreOrRestore(stopBits_, value, [this] { ApplyLineParams(); });
}

void TZlCustomComPort::SetInSize(uint16_t value) {
  if (!Changed(value != inSize_)) return;
  StoreOrRestore(inSize_, value, [this] {
    if (IsOpen() && !Loading()) Check(dispatcher_->ResizeQueues(inSize_, outSize_));
  });
}

void TZlCustomComPort::SetOutSize(uint16_t value) {
  if (!Changed(value != outSize_)) return;
  StoreOrRestore(outSize_, value, [this] {
    if (IsOpen() && !Loading()) Check(dispatcher_->ResizeQueues(inSize_, outSize_));
  });
}

// ---- Modem lines ----

void TZlCustomComPort::SetModemLine(bool& line, bool value,
                                    int32_t (TZlBaseDispatcher::*setOnDevice)(bool)) {
  if (!Changed(value != line)) return;
  if (IsOpen() && !Loading()) Check(((*dispatcher_).*setOnDevice)(value));
  line = value;
}

void TZlCustomComPort::SetDTR(bool value) { SetModemLine(dtr_, value, &TZlBaseDispatcher::SetDTR); }

void TZlCustomComPort::SetRTS(bool value) { SetModemLine(rts_, value, &TZlBaseDispatcher::SetRTS); }

// ---- Flow control ----

void TZlCustomComPort::ApplyHardwareFlow() {
  if (hwFlowOptions_ != 0) {
    if (bufferFull_ == 0 || bufferFull_ > inSize_)
      bufferFull_ = PartOf(inSize_, kHardwareThresholds.Full);
    if (bufferResume_ == 0 || bufferResume_ > bufferFull_)
      bufferResume_ = PartOf(inSize_, kHardwareThresholds.Resume);
  }
  if (IsOpen() && !Loading())
    Check(dispatcher_->SetHardwareFlow(bufferFull_, bufferResume_, hwFlowOptions_));
}

void TZlCustomComPort::ApplySoftwareFlow() {
  if (swFlowOptions_ == TSWFlowOptions::swfNone) {
    if (IsOpen() && !Loading()) Check(dispatcher_->DisableSoftwareFlow());
    return;
  }
  if (bufferFull_ == 0 || bufferFull_ > inSize_)
    bufferFull_ = PartOf(inSize_, kSoftwareThresholds.Full);
  if (bufferResume_ == 0 || bufferResume_ > bufferFull_)
    bufferResume_ = PartOf(inSize_, kSoftwareThresholds.Resume);
  if (IsOpen() && !Loading())
    Check(
        dispatcher_->SetSoftwareFlow(bufferFull_, bufferResume_, SoftwareFlowBits(swFlowOptions_)));
}

void TZlCustomComPort::SetHWFlowOptions(THWFlowOptions value) {
  if (!Changed(value != hwFlowOptions_)) return;
  hwFlowOptions_ = value;
  // The RTS handshake and RS-485 direction control both drive RTS.
  if (value & (hwfUseRTS | hwfRequireCTS)) SetRS485Mode(false);
  ApplyHardwareFlow();
}

void TZlCustomComPort::SetSWFlowOptions(TSWFlowOptions value) {
  if (!Changed(value != swFlowOptions_)) return;
  swFlowOptions_ = value;
  ApplySoftwareFlow();
}

void TZlCustomComPort::SetXOnChar(char value) {
  if (!Changed(value != xonChar_)) return;
  xonChar_ = value;
  if (IsOpen() && !Loading())
    Check(dispatcher_->SetFlowCharacters(static_cast<uint8_t>(xonChar_),
                                         static_cast<uint8_t>(xoffChar_)));
}

void TZlCustomComPort::SetXOffChar(char value) {
  if (!Changed(value != xoffChar_)) return;
  xoffChar_ = value;
  if (IsOpen() && !Loading())
    Check(dispatcher_->SetFlowCharacters(static_cast<uint8_t>(xonChar_),
                                         static_cast<uint8_t>(xoffChar_)));
}

void TZlCustomComPort::SetBufferFull(uint16_t value) {
  if (!Changed(value != bufferFull_)) return;
  // Nine tenths of the input size, not of the value: a mark above the input size would stay
  // invalid, and the dispatcher would refuse it.
  bufferFull_ = value > inSize_ ? PartOf(inSize_, kHardwareThresholds.Full) : value;
  // A resume mark above the new full mark would make the dispatcher refuse both.
  if (bufferResume_ > bufferFull_) bufferResume_ = PartOf(bufferFull_, kHardwareThresholds.Resume);
  ReapplyFlow();
}

void TZlCustomComPort::SetBufferResume(uint16_t value) {
  if (!Changed(value != bufferResume_)) return;
  bufferResume_ = value > bufferFull_ ? PartOf(bufferFull_, kHardwareThresholds.Resume) : value;
  ReapplyFlow();
}

void TZlCustomComPort::SetRS485Mode(bool value) {
  if (!Changed(value != rs485Mode_)) return;
  rs485Mode_ = value;
  if (value) {
    hwFlowOptions_ &= ~(hwfUseRTS | hwfRequireCTS);
    SetRTS(false);
  }
  if (IsOpen() && !Loading()) {
    dispatcher_->SetRS485Mode(value);
    ApplyHardwareFlow();  // the device drives RTS while it sends
  }
}

// ---- Other settings ----

void TZlCustomComPort::ApplyEventWord() {
  if (!IsOpen() || Loading()) return;
  if (useEventWord_)
    dispatcher_->SetEventBits(kEventWordBit);
  else
    dispatcher_->ClearEventBits(kEventWordBit);
}

void TZlCustomComPort::SetUseEventWord(bool value) {
  if (!Changed(value != useEventWord_)) return;
  useEventWord_ = value;
  ApplyEventWord();
}

void TZlCustomComPort::SetAvailThreshold(uint16_t value) {
  if (!Changed(value != availThreshold_)) return;
  availThreshold_ = value;
  if (IsOpen() && !Loading()) dispatcher_->SetAvailThreshold(value);
}

// ---- Trace and log ----

struct TZlCustomComPort::TRecordKind {
  TTraceLogState TZlCustomComPort::*state;
  // Starts the record afresh at its size.
  int32_t (*begin)(TZlCustomComPort& port);
  void (TZlTraceLog::*pause)();
  void (TZlTraceLog::*resume)();
  void (*clear)(TZlTraceLog& record);
  void (TZlTraceLog::*discard)();
  // Writes the record to its file, new or appended.
  int32_t (*write)(TZlCustomComPort& port, bool append);
};

const TZlCustomComPort::TRecordKind TZlCustomComPort::kTraceRecord = {
    &TZlCustomComPort::tracing_,
    [](TZlCustomComPort& port) {
      port.traceLog_.DiscardTrace();  // a new size takes effect
      return port.traceLog_.BeginTrace(port.traceSize_);
    },
    &TZlTraceLog::PauseTrace,
    &TZlTraceLog::ResumeTrace,
    [](TZlTraceLog& record) { record.ClearTrace(); },
    &TZlTraceLog::DiscardTrace,
    [](TZlCustomComPort& port, bool append) {
      TZlTraceLog& record = port.traceLog_;
      record.ResumeTrace();
      return append ? record.AppendTrace(port.traceName_, port.traceAllHex_, port.traceHex_)
                    : record.DumpTrace(port.traceName_, port.traceAllHex_, port.traceHex_);
    },
};

const TZlCustomComPort::TRecordKind TZlCustomComPort::kDispatchLog = {
    &TZlCustomComPort::logging_,
    [](TZlCustomComPort& port) {
      port.traceLog_.BeginLog(port.logSize_);
      return int32_t{0};
    },
    &TZlTraceLog::PauseLog,
    &TZlTraceLog::ResumeLog,
    [](TZlTraceLog& record) { record.ClearLog(); },
    &TZlTraceLog::DiscardLog,
    [](TZlCustomComPort& port, bool append) {
      TZlTraceLog& record = port.traceLog_;
      record.ResumeLog();
      const TLogHeader header = CurrentLogHeader(port.dispatcher_->DeviceName());
      return append ? record.AppendLog(port.logName_, port.logAllHex_, port.logHex_, header)
                    : record.DumpLog(port.logName_, port.logAllHex_, port.logHex_, header);
    },
};

void TZlCustomComPort::SetTraceSize(int32_t value) {
  // A trace needs room for at least one entry.
  if (value < 1) return;
  value = std::min(value, kMaxTraceSize);
  if (!Changed(value != traceSize_)) return;
  traceSize_ = value;
  if (IsOpen() && !Loading() && tracing_ == TTraceLogState::tlOn) Check(kTraceRecord.begin(*this));
}

void TZlCustomComPort::SetLogSize(int32_t value) {
  if (value < 0) return;
  value = std::min(value, kMaxLogSize);
  if (!Changed(value != logSize_)) return;
  logSize_ = value;
  if (IsOpen() && !Loading() && logging_ == TTraceLogState::tlOn) kDispatchLog.begin(*this);
}

void TZlCustomComPort::SetTracing(TTraceLogState value) {
  if (Changed(value != tracing_)) ApplyTraceLogState(kTraceRecord, value);
}

void TZlCustomComPort::SetLogging(TTraceLogState value) {
  if (Changed(value != logging_)) ApplyTraceLogState(kDispatchLog, value);
}

// The record moves from its present state to the asked one.
void TZlCustomComPort::ApplyTraceLogState(const TRecordKind& record, TTraceLogState value) {
  TTraceLogState& state = this->*record.state;
  if (!IsOpen() || Loading()) {
    state = value == TTraceLogState::tlOn ? TTraceLogState::tlOn : TTraceLogState::tlOff;
    return;
  }
  const TTraceLogState was = state;
  switch (value) {
    case TTraceLogState::tlOff:
      if (Active(was)) (traceLog_.*record.discard)();
      state = TTraceLogState::tlOff;
      break;
    case TTraceLogState::tlOn:
      if (was == TTraceLogState::tlPause)
        (traceLog_.*record.resume)();
      else
        Check(record.begin(*this));
      state = TTraceLogState::tlOn;
      break;
    case TTraceLogState::tlDump:
    case TTraceLogState::tlAppend:
      if (!Active(was)) break;
      {
        const int32_t result = record.write(*this, value == TTraceLogState::tlAppend);
        // What is written is done with: the property and the record are off together.
        (traceLog_.*record.discard)();
        state = TTraceLogState::tlOff;
        Check(result);
      }
      break;
    case TTraceLogState::tlClear:
      if (Active(was)) record.clear(traceLog_);
      break;
    case TTraceLogState::tlPause:
      if (was != TTraceLogState::tlOn) break;
      (traceLog_.*record.pause)();
      state = TTraceLogState::tlPause;
      break;
    case TTraceLogState::tlAppendAndContinue:
      if (!Active(was)) break;
      state = TTraceLogState::tlOn;
      Check(record.write(*this, true));
      break;
  }
}

// ---- After an open ----

void TZlCustomComPort::ReapplyFlow() {
  ForcedApply forced(force_);
  ApplyHardwareFlow();
  ApplySoftwareFlow();
}

void TZlCustomComPort::ApplySettingsAfterOpen() {
  ForcedApply forced(force_);
  // Trace and log start afresh; a paused one starts paused.
  for (const TRecordKind* record : {&kTraceRecord, &kDispatchLog}) {
    const TTraceLogState asked = std::exchange(this->*record->state, TTraceLogState::tlOff);
    if (Active(asked)) ApplyTraceLogState(*record, TTraceLogState::tlOn);
    if (asked == TTraceLogState::tlPause) ApplyTraceLogState(*record, TTraceLogState::tlPause);
  }
  ApplyHardwareFlow();
  ApplySoftwareFlow();
  Check(dispatcher_->SetFlowCharacters(static_cast<uint8_t>(xonChar_),
                                       static_cast<uint8_t>(xoffChar_)));
  dispatcher_->SetAvailThreshold(availThreshold_);
  Check(dispatcher_->SetDTR(dtr_));
  Check(dispatcher_->SetRTS(rts_));
  ApplyEventWord();
  if (rs485Mode_) {
    dispatcher_->SetRS485Mode(true);
    ApplyHardwareFlow();
  }
}

}  // namespace portlib
