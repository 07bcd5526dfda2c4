// Setting a unit's serial number ("AT#N") and hardware revision ("AT#V"): typed in the
// field-entry dialog with the protected-mode password, sent at the unit's prompt.
#include <cstdint>
#include <string>

#include "model/text/text_fields.h"
#include "model/text/text_tokens.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kSerialNumberDigits = 11;

using WriteField = bool (TK762Runit::*)(const std::string&);

// The value goes only to a unit that granted calibration access: that shows its protected mode,
// in which alone it takes these values.
bool EnterAndWrite(TK762Runit& unit, const FieldEntryRequest& request, WriteField write) {
  unit.PasswordRefused = false;
  const FieldEntryAnswer answer = unit.Host.enterField(request);
  unit.EntryCancelled = !answer.accepted;
  if (!answer.accepted) return false;
  unit.AdvancedPassword = answer.password;
  return unit.RunOnConnectedUnit(
             true, std::bind_front(&TK762Runit::OpenProtectedModeAndProbe, &unit)) &&
         unit.CalibrationAccess &&
         unit.RunOnConnectedUnit(true, [&] { return (unit.*write)(answer.field); });
}

}  // namespace

bool TK762Runit::SetSerialNumber() {
  return EnterAndWrite(*this, {"Set Modem Serial Number", "Serial Number", true},
                       &TK762Runit::WriteSerialNumber);
}

bool TK762Runit::SetHardwareRevision() {
  return EnterAndWrite(*this, {"Set Modem Hardware Revision", "Hardware Rev", false},
                       &TK762Runit::WriteHardwareRevision);
}

// The unit took the number: the configuration is that unit's under its new number, so that the
// next exchange that checks the serial number (a key written, a verified write) finds its unit
// without a read first.
bool TK762Runit::WriteSerialNumber(const std::string& text) {
  const std::string serial = PadLeft(text, '0', kSerialNumberDigits);
  if (!PromptCommand("AT#N", serial)) return false;
  std::int64_t number = 0;
  if (!TextFields::ParseDecimal(serial, number)) return true;
  for (TUnitIdentification* identity : {&LinkIdentity, &StoredIdentity}) {
    identity->SerialNumber = number;
    identity->SerialText = serial;
    identity->SerialEmpty = false;
    identity->SerialInvalid = false;
  }
  return true;
}

bool TK762Runit::WriteHardwareRevision(const std::string& text) {
  return PromptCommand("AT#V", text);
}

bool TK762Runit::PromptCommand(const std::string& command, const std::string& value) {
  std::string echo;
  std::string reply;
  // Without its prompt the unit takes no value: an "ERROR" here is a failure, not a success.
  if (!SendAndRead(command + "\r", echo, reply) || reply.find(':') == std::string::npos)
    return false;
  return SendAndRead(value + "\r", echo, reply) && WaitForOK(reply);
}

}  // namespace model
