// The AT command engine's link of each channel, its line reads and the answers "OK" and "ERROR".
#include <string>
#include <string_view>

#include "model/engine/result_words.h"
#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using std::chrono::milliseconds;

// Every channel talks 9600 baud 8N1 to the unit.
void SetLineSettings(TVVComm2& link) {
  link.BaudRate = TBaudRate::___9600;
  link.Parity = TParity::None;
  link.DataBits = TDataBits::_8;
  link.StopBits = TStopBits::_1;
}

// A wait as the port's time-outs take it.
std::uint32_t PortMs(milliseconds wait) { return static_cast<std::uint32_t>(Ms(wait)); }

void SetStoredTimeouts(TVVComm2& link, const ChannelTimings& t, milliseconds extraRead) {
  link.SetDefaultTimeouts(PortMs(t.portReadInterval), PortMs(t.portReadMultiplier),
                          PortMs(t.portReadConstant + extraRead), PortMs(t.writeMultiplier),
                          PortMs(t.writeConstant));
}

bool IsRadio(TConnectionChannel channel) { return channel == TConnectionChannel::OverRadio; }

}  // namespace

bool TK762Runit::OpenPort(TConnectionChannel channel) {
  PlainAnswerSeen = false;
  Reader.Reset();
  const int index = static_cast<int>(channel);
  const ChannelTimings& t = Timings.For(index);
  RetryLimit = 0;
  EchoTimeout = t.echoTimeout;
  ReplyGapTimeout = t.replyGap;
  switch (channel) {
    case TConnectionChannel::ConfigPort:
    case TConnectionChannel::RS232:
    case TConnectionChannel::RS485:
      Link = OwnLink.get();
      SetLineSettings(*Link);
      SetStoredTimeouts(*Link, t, milliseconds(0));
      return true;
    case TConnectionChannel::OverRadio:
      // The remote unit is reached through the via-unit's port, which must be on its cable.
      if (ViaUnit == nullptr || ViaUnit->Link == nullptr ||
          ViaUnit->ConnectionChannel != TConnectionChannel::ConfigPort)
        return false;
      Link = RadioLink.get();
      Link->CommPort = ViaUnit->Link->CommPort;
      SetLineSettings(*Link);
      SetStoredTimeouts(*Link, t, ExtraRadioDelay);
      RetryLimit = RetryLimitOverRadio;
      EchoTimeout = t.echoTimeout + ExtraRadioDelay;
      return true;
  }
  return true;  // another value leaves the link as it is
}

bool TK762Runit::CheckDestination() {
  if (!IsRadio(ConnectionChannel)) {
    ReplyPrefix.clear();
    return true;
  }
  if (ViaUnit == nullptr) {
    Host.message(MessageKind::Error, MessageButtons::Ok,
                 "Unable to connect to remote destination\r\nLocal connection is unknown");
    return false;
  }
  ReplyPrefix = "<" + std::to_string(ViaUnit->DialPath.Destination()) + ">";
  return true;
}

bool TK762Runit::WaitForOK(std::string_view line) { return HoldsAnswer(line, kOkResult); }

bool TK762Runit::WaitForError(std::string_view line) { return HoldsAnswer(line, kErrorResult); }

bool TK762Runit::HoldsAnswer(std::string_view text, const ResultWords& result) {
  if (HoldsResult(text, ReplyPrefix, result)) return true;
  if (HoldsResult(text, "", result)) PlainAnswerSeen = true;
  return false;
}

// Over the radio every reply may take ExtraRadioDelay longer; a longer wait adds its own time.
// Both lengthen the line deadlines by as much as they lengthen the port's read time-out, so that
// a late answer that the port still delivers is not refused by the line's deadline.
milliseconds TK762Runit::FirstLineTimeout() const {
  const milliseconds radio = IsRadio(ConnectionChannel) ? ExtraRadioDelay : milliseconds(0);
  return Timings.For(static_cast<int>(ConnectionChannel)).firstLine + radio + LongerWait;
}

milliseconds TK762Runit::FurtherLineTimeout() const {
  const milliseconds radio = IsRadio(ConnectionChannel) ? ExtraRadioDelay : milliseconds(0);
  return Timings.For(static_cast<int>(ConnectionChannel)).furtherLine + radio + LongerWait;
}

milliseconds TK762Runit::AnswerTimeout(int lines) const {
  return FirstLineTimeout() + FurtherLineTimeout() * lines;
}

bool TK762Runit::ReadLine(std::string& line, int max, milliseconds deadline) {
  return Answers().ReadLine(line, max, deadline);
}

AnswerWaits TK762Runit::ChannelWaits() const {
  AnswerWaits waits;
  waits.firstLine = FirstLineTimeout();
  waits.furtherLine = FurtherLineTimeout();
  waits.lineSilence = PortReadConstant();
  waits.echo = EchoTimeout + LongerWait;
  waits.replyGap = ReplyGapTimeout;
  waits.echoGap = Timings.echoGap;
  waits.longerWait = LongerWait;
  waits.answerWireTimes = Timings.answerWireTimes;
  waits.overRadio = IsRadio(ConnectionChannel);
  return waits;
}

bool TK762Runit::NextLine(std::string& line) {
  bool ok = ReadLine(line, kMaxLineLength, FirstLineTimeout());
  line = TextFields::Trimmed(line);
  // Some units put an empty line before their answer.
  if (ok && line.empty()) {
    ok = ReadLine(line, kMaxLineLength, FurtherLineTimeout());
    line = TextFields::Trimmed(line);
  }
  RestorePortTimeouts();
  return ok;
}

bool TK762Runit::ExpectOK() {
  std::string line;
  const bool ok = NextLine(line) && WaitForOK(line);
  RestorePortTimeouts();
  return ok;
}

milliseconds TK762Runit::PortReadConstant() const {
  const milliseconds radio = IsRadio(ConnectionChannel) ? ExtraRadioDelay : milliseconds(0);
  return Timings.For(static_cast<int>(ConnectionChannel)).portReadConstant + radio + LongerWait;
}

void TK762Runit::RestorePortTimeouts() {
  if (LongerWait == milliseconds(0)) {
    Link->ApplyDefaultTimeouts();
    return;
  }
  Link->SetTimeouts(0, 0, PortMs(PortReadConstant()), 0, 0);
}

void TK762Runit::BeginLongerWait(std::string_view command) {
  if (command.find("&P=") == std::string_view::npos) return;
  LongerWait = Timings.routingClearWait;
  RestorePortTimeouts();
}

void TK762Runit::EndLongerWait() {
  LongerWait = milliseconds(0);
  RestorePortTimeouts();
}

}  // namespace model
