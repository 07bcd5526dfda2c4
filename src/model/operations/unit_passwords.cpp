// The unit's protected command mode ("AT#R") with the advanced password, the probe of calibration
// access, and the remote-access password ("AT#P").
#include <string>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using std::chrono::milliseconds;

constexpr int kMaxPromptText = 200;
constexpr int kMaxFirstAnswerLine = 300;
// The unit takes its time to store a new password before it answers.
constexpr milliseconds kPasswordStoreWait{500};

bool Expect(TVVComm2& link, std::string_view text, int max, milliseconds deadline) {
  std::string got;
  return link.ReadUntilString(got, std::string(text), max, Ms(deadline));
}

}  // namespace

// The line after the typed password is its echo (plain or masked) or the empty line before the
// answer; either way the answer follows: "OK", or "ERROR" for a password the unit refuses.
bool TK762Runit::SendProtectedModePassword(const std::string& password) {
  PasswordRefused = false;
  std::string line;
  std::string answer;
  const bool answered = WriteCommandLine("AT#R\r") &&
                        Expect(*Link, "Password : ", kMaxPromptText, FirstLineTimeout()) &&
                        Link->WriteSecret(password, "\r") &&
                        ReadLine(line, kMaxPromptText, FirstLineTimeout()) && NextLine(answer);
  RestorePortTimeouts();
  const bool ok = answered && WaitForOK(answer);
  PasswordRefused = answered && !ok && WaitForError(answer);
  return ok;
}

bool TK762Runit::OpenProtectedModeAndProbe() {
  if (SendProtectedModePassword(AdvancedPassword)) return ProbeCalibration();
  CalibrationAccess = false;
  return PasswordRefused;
}

bool TK762Runit::AdvancedAccess() {
  // The unit is checked first, so the password goes to no other unit.
  if (!RunOnSameUnit(true, [] { return true; })) {
    CalibrationAccess = false;
    return false;
  }
  PasswordRefused = false;
  const PasswordAnswer answer = Host.askPassword({"Advanced Access", AdvancedPassword, false});
  AdvancedAccessCancelled = answer.cancelled;
  AdvancedPassword = answer.text;
  if (answer.cancelled) return true;
  return RunOnConnectedUnit(true, std::bind_front(&TK762Runit::OpenProtectedModeAndProbe, this));
}

bool TK762Runit::RemoteAccess() {
  const PasswordAnswer answer = Host.askPassword({"Remote Access", "", true});
  if (answer.cancelled) return true;
  RemotePassword = answer.text;
  return RunOnSameUnit(true, std::bind_front(&TK762Runit::SendPassword, this));
}

bool TK762Runit::SendPassword() {
  std::string line;
  const bool ok =
      WriteCommandLine("AT#P\r") &&
      Expect(*Link, "Password", kMaxPromptText, FirstLineTimeout()) &&
      Expect(*Link, ":", kMaxPromptText, FurtherLineTimeout()) &&
      Link->WriteSecret(RemotePassword, "\r") &&
      ReadLine(line, kMaxFirstAnswerLine, FirstLineTimeout()) &&
      Expect(*Link, "Password", kMaxPromptText, FurtherLineTimeout()) &&
      Expect(*Link, ":", kMaxPromptText, FurtherLineTimeout()) &&
      Link->WriteSecret(RemotePassword, "\r") &&
      ReadLine(line, kMaxPromptText, FurtherLineTimeout() + kPasswordStoreWait) &&
      ReadLine(line, kMaxPromptText, FurtherLineTimeout()) &&
      // Two entries that differ are refused at once; no "OK" is to be waited for then.
      !WaitForError(TextFields::TrimControls(line)) && ExpectOK();
  RestorePortTimeouts();
  return ok;
}

bool TK762Runit::ConnectRemoteAccess() {
  bool result = false;
  bool supported = false;
  return RunIfFirmware(true, true, true, 0, std::bind_front(&TK762Runit::ReadRadioAndStatus, this),
                       result, supported) &&
         result;
}

}  // namespace model
