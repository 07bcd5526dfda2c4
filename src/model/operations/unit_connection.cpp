// Whether the local unit holds a radio connection open, hanging it up, and the link settings a
// unit reached over the radio takes from the unit that reaches it, as that unit's modem holds them.
#include <string>

#include "model/engine/result_words.h"
#include "model/link/serial_link.h"
#include "model/operations/unit_link_session.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

TK762Runit::TLinkSettings LinkSettingsOf(const TUnitConfiguration& configuration) {
  return {configuration.SRegisters[kSystemAddressRegister],
          configuration.SRegisters[kSystemAddressRegister + 1], configuration.Encryption,
          configuration.RadioBaud};
}

}  // namespace

// The answer follows the echo of the CR, or comes alone from a unit with echo off.
bool TK762Runit::QueryConnectionState() {
  std::string line;
  if (!SendAndReadLine("\r", line, RetryLimit)) return false;
  if (IsResultLine(line, "", kOkResult)) {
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
  std::string line;
  return SendAndReadLine("ATH\r", line, 0) && WaitForOK(line);
}

// Over the radio the local unit answers once the call is down, without the remote unit's prefix.
bool TK762Runit::HangUp() {
  std::string line;
  return SendAndReadLine("ATH\r", line, 0) && HoldsResult(line, "", kOkResult);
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
  LinkUnitAddress = ViaUnit->DialPath.Destination();
  LinkSettings = ViaUnit->SettingsOnUnit.value_or(LinkSettingsOf(ViaUnit->Edited.Configuration));
}

void TK762Runit::NoteSettingsOnUnit() { SettingsOnUnit = LinkSettingsOf(Read.Configuration); }

}  // namespace model
