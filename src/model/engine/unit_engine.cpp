// The AT command engine's link of each channel, its line reads and the answers "OK" and "ERROR".
#include <algorithm>
#include <string>
#include <string_view>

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

// A result as a unit words it ("OK") or numbers it ("0", when verbose results are off).
struct ResultWords {
  std::string_view word;
  std::string_view code;
};
constexpr ResultWords kOk{"OK", "0"};
constexpr ResultWords kError{"ERROR", "4"};

std::string_view Trimmed(std::string_view text) { return TextFields::TrimControls(text); }

// Calls take with each line of the text, cut at CR and LF and trimmed.
template <typename Take>
bool AnyLine(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    if (take(Trimmed(text.substr(0, end)))) return true;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return false;
}

// Whether the text holds the prefixed answer: its word anywhere, or its number as a line of its
// own. A plain one where a prefix is expected is noted.
bool HoldsAnswer(std::string_view text, std::string_view prefix, const ResultWords& answer,
                 bool& plainAnswerSeen) {
  const std::string word = std::string(prefix) + std::string(answer.word);
  const std::string code = std::string(prefix) + std::string(answer.code);
  if (text.find(word) != std::string_view::npos ||
      AnyLine(text, [&code](std::string_view line) { return line == code; }))
    return true;
  if (text.find(answer.word) != std::string_view::npos ||
      AnyLine(text, [&answer](std::string_view line) { return line == answer.code; }))
    plainAnswerSeen = true;
  return false;
}

// Whether a trimmed line is the answer with the prefix.
bool IsAnswerLine(std::string_view line, std::string_view prefix, const ResultWords& answer) {
  if (!line.starts_with(prefix)) return false;
  line.remove_prefix(prefix.size());
  return line == answer.word || line == answer.code;
}

// Whether a trimmed line is a result of any unit: bare, or with any unit's prefix "<n>".
bool IsAnyResultLine(std::string_view line) {
  if (line.starts_with('<')) line.remove_prefix(std::min(line.find('>') + 1, line.size()));
  return IsAnswerLine(line, "", kOk) || IsAnswerLine(line, "", kError);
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
  return HoldsAnswer(line, ReplyPrefix, kOk, PlainAnswerSeen);
}

bool TK762Runit::WaitForError(std::string_view line) {
  return HoldsAnswer(line, ReplyPrefix, kError, PlainAnswerSeen);
}

TK762Runit::FirstLine TK762Runit::ClassifyFirstLine(std::string_view line, std::string_view sent) {
  if (line == sent) {
    // An empty line equals the "echo" of a bare CR, which tells nothing of the unit's echo.
    if (IsCommandEcho(sent)) Echoing = UnitEcho::On;
    return FirstLine::Echo;
  }
  if (IsCommandEcho(line)) return FirstLine::Foreign;
  // A unit that echoes commands sends the echo before the result: a result first came late, for
  // an earlier command. (What is typed at a unit's prompt is answered without an echo.)
  if (Echoing == UnitEcho::On && IsCommandEcho(sent) && IsAnyResultLine(line))
    return FirstLine::Foreign;
  return FirstLine::Answer;
}

void TK762Runit::NoteAnswered(std::string_view command, FirstLine first) {
  if (!IsCommandEcho(command)) return;
  if (first == FirstLine::Answer) Echoing = UnitEcho::Off;
  if (CommandHoldsItem(command, "E0")) Echoing = UnitEcho::Off;
  if (CommandHoldsItem(command, "E1")) Echoing = UnitEcho::On;
}

TK762Runit::ResultLine TK762Runit::ResultOf(std::string_view line) {
  if (IsAnswerLine(line, ReplyPrefix, kOk)) return ResultLine::Ok;
  if (IsAnswerLine(line, ReplyPrefix, kError)) return ResultLine::Error;
  // Another unit's result, or one without the prefix the answer must have: the radio link is
  // not the one the answer was awaited on.
  if (!ReplyPrefix.empty() && IsAnyResultLine(line)) {
    PlainAnswerSeen = true;
    return ResultLine::Plain;
  }
  return ResultLine::None;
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
  if (TakeHeldLine(line)) return true;
  return Link->ReadUntilChar(line, '\n', max, static_cast<int>(deadline.count()));
}

bool TK762Runit::TakeHeldLine(std::string& line) {
  if (!HeldLine) return false;
  line = std::move(*HeldLine);
  HeldLine.reset();
  return true;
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

milliseconds TK762Runit::PortReadConstant() const {
  const milliseconds radio = IsRadio(ConnectionChannel) ? ExtraRadioDelay : milliseconds(0);
  return Timings.For(static_cast<int>(ConnectionChannel)).portReadConstant + radio + LongerWait;
}

void TK762Runit::RestorePortTimeouts() {
  if (LongerWait == milliseconds(0)) {
    Link->ApplyDefaultTimeouts();
    return;
  }
  Link->SetTimeouts(0, 0, Ms(PortReadConstant()), 0, 0);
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
