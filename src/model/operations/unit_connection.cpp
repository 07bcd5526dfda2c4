// Whether the local unit holds a radio connection open, hanging it up, and the link settings a
// unit reached over the radio takes from the unit that reaches it, as that unit's modem holds them.
#include <string>

#include "model/link/serial_link.h"
#include "model/operations/unit_link_session.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

std::string Trimmed(std::string_view text) { return std::string(TextFields::TrimControls(text)); }

TK762Runit::TLinkSettings LinkSettingsOf(const TUnitConfiguration& configuration) {
  return {configuration.SRegisters[kSystemAddressRegister],
          configuration.SRegisters[kSystemAddressRegister + 1], configuration.Encryption,
          configuration.RadioBaud};
}

}  // namespace

bool TK762Runit::QueryConnectionState() {
  Link->PurgeInput();
  std::string line;
  if (!SendLine("\r", line)) return false;
  line = Trimmed(line);
  // The answer follows the echo of the CR, or comes alone from a unit with echo off.
  if (line.empty() && !NextLine(line)) return false;
  if (line == "OK" || line == "0") {
    ConnectedAddress = 0;
    return true;
  }
  // "<n>...": a connection to unit n. A malformed one is not an answer.
  const std::size_t close = line.find('>');
  std::int32_t address = 0;
  if (line.empty() || line.front() != '<' || close == std::string::npos || close < 2 ||
      !TextFields::ParseDecimal(std::string_view(line).substr(1, close - 1), address))
    return false;
  ConnectedAddress = address;
  return true;
}

bool TK762Runit::HangUpIfConnected() {
  if (ConnectionChannel == TConnectionChannel::OverRadio) return true;
  if (!QueryConnectionState()) return false;
  if (ConnectedAddress <= 0) return true;
  std::string echo;
  return SendWithRetries("ATH\r", echo, 0) && ExpectOK();
}

// Purge first: a radio setting or write sent over the radio without waiting leaves its answer,
// or what a link that changed brought, unread.
bool TK762Runit::HangUp() {
  Link->PurgeInput();
  std::string echo;
  std::string line;
  return SendWithRetries("ATH\r", echo, 0) && NextLine(line) &&
         (line.find("OK") != std::string::npos || line == "0");
}

bool TK762Runit::DisconnectOnce() {
  if (Link == nullptr) return false;
  LinkSession session(*this);
  return session.open(true) && HangUp();
}

bool TK762Runit::Disconnect() {
  if (!DisconnectOnce()) return false;
  Link = OwnLink.get();
  return true;
}

// The link runs on what the modem on the cable holds, which an edit of its page does not change:
// a system's encryption put into the page is not yet in a modem still running without it, and a
// change summary measured against the page would miss that a write to the remote unit cuts it off.
void TK762Runit::CopyRemoteLinkSettings() {
  if (ConnectionChannel != TConnectionChannel::OverRadio || ViaUnit == nullptr) return;
  const TLinkSettings inForce =
      ViaUnit->SettingsOnUnit.value_or(LinkSettingsOf(ViaUnit->Edited.Configuration));
  LinkUnitAddress = ViaUnit->DialPath.Destination();
  LinkSystemAddressHigh = inForce.SystemAddressHigh;
  LinkSystemAddressLow = inForce.SystemAddressLow;
  LinkEncryption = inForce.Encryption;
  LinkRadioBaud = inForce.RadioBaud;
}

void TK762Runit::NoteSettingsOnUnit() { SettingsOnUnit = LinkSettingsOf(Read.Configuration); }

}  // namespace model
