// Sending a configuration to the unit: the firmware check, the preparation with the system's key
// and address, the lines of a write and its last group, and what a write that went out leaves.
#include <algorithm>
#include <string>
#include <string_view>

#include "model/engine/write_item_table.h"
#include "model/link/serial_link.h"
#include "model/operations/write_errors.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kMaxPromptLength = 200;
constexpr int kSystemStringSecurity = 1;
constexpr int kKeySecurity = 2;
constexpr std::string_view kQuietWarning =
    "With Quiet Response on, the program will receive no results from the unit until Quiet "
    "Response is turned off again.\r\n\r\nDo you want to continue?";

// A setting that firmware older than version 3.0 does not take, and the words that say so.
struct Firmware3Requirement {
  bool (*needed)(const TUnitConfiguration&);
  std::string_view setting;
  std::string_view feature;
};

constexpr Firmware3Requirement kFirmware3Requirements[] = {
    {[](const TUnitConfiguration& c) { return c.DigitalIO >= 3; },
     "Invalid Digital IO value set for the connected modem", "dual redundancy"},
    {[](const TUnitConfiguration& c) { return c.OperatingMode >= 2; },
     "Invalid Operating mode for the connected modem", "Host Protocols"},
};

bool IsRadio(const TK762Runit& unit) {
  return unit.ConnectionChannel == TConnectionChannel::OverRadio;
}

// A key byte as the unit's key prompt takes it: three decimal digits.
std::string ThreeDigits(std::uint8_t byte) {
  std::string text = std::to_string(byte);
  return std::string(3 - text.size(), '0') + text;
}

// A unit answers "AES Key Saved" and its result on one line or on two: the rest of the "Saved"
// line holds the result, or else the next line does.
bool KeySavedResult(TK762Runit& unit, std::string_view restOfLine) {
  const std::string_view rest = TextFields::TrimControls(restOfLine);
  if (unit.WaitForOK(rest)) return true;
  if (unit.WaitForError(rest)) return false;
  return unit.ExpectOK();
}

// Older firmware has no version-3 items and no S36; what the model holds of them is dropped.
void ForgetVersion3Reads(TK762Runit& unit) {
  if (unit.LinkIdentity.FirmwareVersion >= kFirmware3Version) return;
  unit.Firmware3Features = false;
  unit.Read.Configuration.SRegisters[kDutyCycleRegister] = 0;
}

// Sends the lines built and then the last group; true when every line was taken. From the line
// that turns Quiet Response on, the unit answers nothing: the lines go out without awaiting a
// result, as the user agreed before the write (or as the unit stores it).
bool SendWriteLines(TK762Runit& unit) {
  auto send = [&unit](const std::string& line) {
    const std::string command = line + "\r";
    return unit.ExpectsResult(command) ? unit.SendAndExpectOK(command)
                                       : unit.SendUnanswered(command);
  };
  for (const std::string& line : unit.WriteLines) {
    if (!send(line)) return false;
  }
  if (unit.LastWriteGroup.empty()) return true;
  if (IsRadio(unit)) {
    // The unit applies its new address, radio rate and encryption at once and may answer on a
    // changed link or not at all, so no answer is awaited. A group whose echo came back wrong
    // never got its "\r": nothing of it, "&W" included, was applied, and the write fails.
    return unit.SendRemoteSettings(unit.LastWriteGroup, unit.RetryLimit, false);
  }
  return send(unit.LastWriteGroup);
}

// The unit holds what was written: the read block takes the edited one, the version-3 items
// included when its firmware took them, and the unit restarts with its new settings. Over the
// radio the last group has already put them in force. The settings are stored with "&W" by then,
// so a reset that fails only delays them.
void FinishWrite(TK762Runit& unit, bool forgetVersion3) {
  unit.MarkWritten();
  unit.NoteSettingsOnUnit();
  if (forgetVersion3) ForgetVersion3Reads(unit);
  if (unit.LinkIdentity.FirmwareVersion >= kFirmware3Version) unit.Firmware3Features = true;
  if (!IsRadio(unit)) unit.ResetUnit();
}

}  // namespace

void TK762Runit::CheckWriteFirmware() const {
  if (LinkIdentity.FirmwareVersion >= kFirmware3Version) return;
  for (const Firmware3Requirement& requirement : kFirmware3Requirements) {
    if (requirement.needed(Edited.Configuration))
      throw EUnsupportedByFirmware(std::string(requirement.setting) + "\r\n\r\nFirmware version " +
                                   LinkIdentity.ModemFirmware + " does not support " +
                                   std::string(requirement.feature));
  }
}

bool TK762Runit::WriteConfiguration() {
  CheckWriteFirmware();
  ForgetVersion3Reads(*this);
  if (!PrepareWrite()) return false;
  BuildWriteCommands();
  if (!SendWriteLines(*this)) return false;
  FinishWrite(*this, false);
  return true;
}

bool TK762Runit::WriteChanges() {
  CheckWriteFirmware();
  if (WritePreparationPending && !PrepareWrite()) return false;
  BuildChangeCommands();
  if (!SendWriteLines(*this)) return false;
  FinishWrite(*this, true);
  return true;
}

bool TK762Runit::WriteTurnsQuietOn(bool changesOnly) const {
  // The unit takes "Q1" for Quiet Response on, which the record holds as Quiet 0.
  return Edited.ResultCodes.Quiet == 0 && (!changesOnly || Read.ResultCodes.Quiet != 0);
}

bool TK762Runit::ConfirmQuietResponse(bool changesOnly) {
  return !WriteTurnsQuietOn(changesOnly) ||
         Host.message(MessageKind::Warning, MessageButtons::OkCancel, std::string(kQuietWarning)) ==
             MessageAnswer::Ok;
}

bool TK762Runit::PrepareWrite() {
  const int security = Host.systemSecurityMode();
  if (CheckSecurityOnRead && !IsRadio(*this) &&
      (security == kSystemStringSecurity || security == kKeySecurity)) {
    WritePreparationPending = true;
    SetAESKey(Host.systemKey());
    if (!WriteAESKey()) return false;
    WritePreparationPending = false;
  }
  if (CheckSystemAddressOnRead) SetSystemAddress(kSystemAddressRegister, Host.systemAddress());
  return true;
}

bool TK762Runit::WriteAESKey() {
  const TAESKey& key = Edited.Configuration.AESKey;
  if (std::all_of(key.begin(), key.end(), [](std::uint8_t byte) { return byte == 0; }))
    throw EWriteRefused(kZeroKeyRefused);
  const int first = static_cast<int>(FirstLineTimeout().count());
  const int further = static_cast<int>(FurtherLineTimeout().count());
  std::string text;
  bool ok = WriteCommandLine("AT#S\r") &&
            Link->ReadUntilString(text, "New AES Key:", kMaxPromptLength, first);
  for (const std::uint8_t byte : Edited.Configuration.AESKey) {
    if (!ok) break;
    ok = Link->WriteSecret(ThreeDigits(byte)) &&
         Link->ReadUntilChar(text, ':', kMaxPromptLength, first);
  }
  ok = ok && Link->ReadUntilString(text, "Saved", kMaxPromptLength, further) &&
       Link->ReadUntilChar(text, '\n', kMaxPromptLength, further) && KeySavedResult(*this, text);
  if (ok) UnitAES::CopyKey(Edited.Configuration.AESKey, Read.Configuration.AESKey);
  return ok;
}

// A unit that stores Quiet Response on takes it back with the reset, and answers with its echo
// alone.
bool TK762Runit::ResetUnit() {
  const std::string reset = "ATZ\r";
  return ExpectsResult(reset) ? SendAndCheckReply(reset, 0) : SendUnanswered(reset);
}

}  // namespace model
