// Dialling a remote unit over the radio: the checks of the dial path, "ATD" and the answers the
// local unit gives, and the remote-access password asked at the remote unit's prompt.
#include <functional>
#include <string>

#include "model/engine/result_words.h"
#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kMaxPrompt = 100;
constexpr int kMaxPasswordAnswer = 100;
constexpr int kAnswerStart = 2;  // characters that tell the kind of answer
constexpr std::string_view kConnect = "CONNECT";
constexpr std::string_view kPasswordPrompt = "Password";
constexpr std::string_view kNoCarrier = "NO CARRIER";
constexpr const char* kPasswordCaption = "Remote Access";

using TextFields::Trimmed;

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The remote unit's greeting: its address in angle brackets, then "OK", or "0" from a unit whose
// verbose results are off.
bool HoldsGreeting(std::string_view answer, std::int32_t destination) {
  return HoldsResult(answer, "<" + std::to_string(destination) + ">", kOkResult);
}

}  // namespace

bool TK762Runit::Connect() {
  if (ViaUnit != nullptr) return ViaUnit->Connect();
  if (!CheckDialPath()) return false;
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::Dial, this));
}

// A path from a file was never checked as a typed one is: an address out of range would be cut
// from the "ATD" text, so that another unit is dialled, and a repeated one sends the call round
// in a circle.
bool TK762Runit::CheckDialPath() {
  std::string message;
  if (RoutingPaths::FindInvalidAddress(DialPath.Path, message) < 0 &&
      RoutingPaths::FindRepeatedAddress(DialPath.Path, message) < 0)
    return true;
  Host.message(MessageKind::Error, MessageButtons::Ok, message);
  return false;
}

// The answer crosses the radio, so every wait for it, the port's included, is lengthened by
// ExtraRadioDelay as the waits over the radio are.
bool TK762Runit::Dial() {
  PasswordCancelled = false;
  PasswordRefused = false;
  if (!CheckDialPath()) return false;
  LongerWait = ExtraRadioDelay;
  RestorePortTimeouts();
  const bool connected = DialAndAnswer();
  LongerWait = std::chrono::milliseconds(0);
  RestorePortTimeouts();
  return connected;
}

// The first characters of the answer tell its kind: a prompt for the password has no line end.
bool TK762Runit::DialAndAnswer() {
  const std::int32_t destination = DialPath.Destination();
  const std::string command = "ATD" + DialPath.AsText() + "\r";
  std::string answer;
  if (!RunTries(command, 0, [&] { return Reader.ReadAnswerStart(command, kAnswerStart, answer); }))
    return false;
  std::string rest;
  switch (answer[0]) {
    case 'C':
      if (!ReadLine(rest, kMaxLineLength, FurtherLineTimeout())) return false;
      answer += rest;
      break;
    case 'P':
    case 'p':
      // "Password:" or "Please enter Password:": the prompt ends at its colon.
      if (!Link->ReadUntilChar(rest, ':', kMaxPrompt, Ms(FirstLineTimeout()))) return false;
      answer += rest;
      if (Holds(answer, kPasswordPrompt)) return DialPasswordExchange(destination);
      break;
    case 'R': {
      // A refusal: its line and the one after it are read, so that none of it is left over.
      std::string next;
      if (!ReadLine(rest, kMaxLineLength, FurtherLineTimeout()) ||
          !ReadLine(next, kMaxLineLength, FurtherLineTimeout()))
        return false;
      answer += rest;
      break;
    }
    default:
      break;
  }
  return AwaitGreeting(answer, destination);
}

bool TK762Runit::AwaitGreeting(std::string answer, std::int32_t destination) {
  answer = Trimmed(answer);
  if (Holds(answer, kConnect)) {
    // The greeting follows on the next line; some units put an empty line before it. A remote
    // unit with Quiet Response on greets with no result at all: the call stands on the local
    // unit's CONNECT, and the remote unit's first exchange finds it quiet.
    bool read = ReadLine(answer, kMaxLineLength, FurtherLineTimeout());
    answer = Trimmed(answer);
    if (read && answer.empty()) {
      read = ReadLine(answer, kMaxLineLength, FurtherLineTimeout());
      answer = Trimmed(answer);
    }
    if (!read) return answer.empty() && !Link->IsLost() && NoteGreetingWithoutResult();
  }
  return HoldsGreeting(answer, destination);
}

bool TK762Runit::NoteGreetingWithoutResult() {
  Link->LogNote("The remote unit sent no result after CONNECT: it has Quiet Response on.");
  return true;
}

// The local unit ends the line at once; the connection is made over the radio a while later. The
// window's events are not pumped meanwhile.
bool TK762Runit::DialPasswordExchange(std::int32_t destination) {
  const PasswordAnswer password = Host.askPassword({kPasswordCaption, "", false});
  if (password.cancelled || password.text.empty()) {
    // The remote unit still waits at its prompt: an empty password ends it.
    std::string echo;
    std::string line;
    if (SendWithRetries("\r", echo, RetryLimitOverRadio))
      ReadLine(line, kMaxLineLength, FirstLineTimeout());
    PasswordCancelled = password.cancelled;
    return false;
  }
  if (!Link->WriteSecret(password.text, "\r")) return false;
  const SilenceRead& lineEnd = Timings.passwordLineEnd;
  const SilenceRead& connect = Timings.passwordConnect;
  Link->AllowAppProcessMessages = false;
  std::string first;
  std::string second;
  // A part still coming at its cap, or a line's wait after its first character could come, is
  // not the unit's greeting.
  auto readPart = [this](std::string& text, const SilenceRead& read,
                         std::chrono::milliseconds wait) {
    bool cut = false;
    return Link->ReadWithTimeouts(text, kMaxPasswordAnswer, Ms(read.silence), Ms(wait),
                                  Ms(wait + FurtherLineTimeout()), &cut) > 0 &&
           !cut;
  };
  const bool answered = readPart(first, lineEnd, lineEnd.firstCharacter) &&
                        readPart(second, connect, connect.firstCharacter + LongerWait);
  Link->AllowAppProcessMessages = true;
  RestorePortTimeouts();
  const std::string answer = first + second;
  if (answered && HoldsGreeting(answer, destination)) return true;
  // The call ended after the password, or the unit said no: a refusal, not a silent link.
  PasswordRefused = HoldsResult(answer, "", kErrorResult) || Holds(answer, kNoCarrier);
  return false;
}

}  // namespace model
