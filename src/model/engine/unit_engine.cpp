// The AT command engine's link of each channel, its line reads and the answers "OK" and "ERROR".
#include <string>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using std::chrono::milliseconds;

std::uint32_t Ms(milliseconds ms) { return static_cast<std::uint32_t>(ms.count()); }

// Every channel talks 9600 baud 8N1 to the unit.
void SetLineSettings(TVVComm2& link) {
  link.BaudRate = TBaudRate::___9600;
  link.Parity = TParity::None;
  link.DataBits = TDataBits::_8;
  link.StopBits = TStopBits::_1;
}

void SetStoredTimeouts(TVVComm2& link, const ChannelTimings& t, milliseconds extraRead) {
  link.SetDefaultTimeouts(Ms(t.portReadInterval), Ms(t.portReadMultiplier),
                          Ms(t.portReadConstant + extraRead), Ms(t.writeMultiplier),
                          Ms(t.writeConstant));
}

bool IsRadio(TConnectionChannel channel) { return channel == TConnectionChannel::OverRadio; }

// Whether the line holds the prefixed answer; a plain one where a prefix is expected is noted.
bool HoldsAnswer(std::string_view line, std::string_view prefix, std::string_view answer,
                 bool& plainAnswerSeen) {
  if (line.find(std::string(prefix) + std::string(answer)) != std::string_view::npos) return true;
  if (line.find(answer) != std::string_view::npos) plainAnswerSeen = true;
  return false;
}

}  // namespace

bool TK762Runit::OpenPort(TConnectionChannel channel) {
  PlainAnswerSeen = false;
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

bool TK762Runit::WaitForOK(std::string_view line) {
  return HoldsAnswer(line, ReplyPrefix, "OK", PlainAnswerSeen);
}

bool TK762Runit::WaitForError(std::string_view line) {
  return HoldsAnswer(line, ReplyPrefix, "ERROR", PlainAnswerSeen);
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
  return Link->ReadUntilChar(line, '\n', max, static_cast<int>(deadline.count()));
}

bool TK762Runit::NextLine(std::string& line) {
  bool ok = ReadLine(line, kMaxLineLength, FirstLineTimeout());
  line = std::string(TextFields::TrimControls(line));
  // Some units put an empty line before their answer.
  if (ok && line.empty()) {
    ok = ReadLine(line, kMaxLineLength, FurtherLineTimeout());
    line = std::string(TextFields::TrimControls(line));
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

void TK762Runit::RestorePortTimeouts() {
  if (LongerWait == milliseconds(0)) {
    Link->ApplyDefaultTimeouts();
    return;
  }
  const milliseconds radio = IsRadio(ConnectionChannel) ? ExtraRadioDelay : milliseconds(0);
  const milliseconds constant =
      Timings.For(static_cast<int>(ConnectionChannel)).portReadConstant + radio + LongerWait;
  Link->SetTimeouts(0, 0, Ms(constant), 0, 0);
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
