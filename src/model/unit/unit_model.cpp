/*
 * Keeps a unit's settings as two blocks and moves them between each other. Read holds what the
 * unit reported or was last written, and Edited holds what the user changes. AssignReadToEdit
 * copies the configuration, result codes and both serial-port blocks from Read to Edited, and
 * MarkWritten copies the same parts the other way. IsUnchanged compares these same parts and also
 * requires the Changed flag to be clear. SetChanged ties Changed to WritePreparationPending and
 * StatusStale, and the identity members tell whether the linked unit is the stored one.
 */
#include "model/unit/unit_model.h"

#include <array>

#include "model/link/serial_link.h"
#include "model/text/int_helpers.h"

namespace model {
namespace {

constexpr std::array<std::string_view, 4> kConnectionChannelNames = {
    "Config Port", "Over Radio", "RS232", "RS485"};

constexpr int kMinConnectionAttempts = 5;  // S7 of 0 means this many
constexpr int kMinDualRedundantTimeout = 5;

bool IsSystemAddressPair(int pair) {
  return pair == kDefaultSystemAddressRegister || pair == kSystemAddressRegister;
}

}  // namespace

std::string_view ConnectionChannelText(TConnectionChannel channel) {
  return OptionText(kConnectionChannelNames, static_cast<int>(channel));
}

// The members start as SetDefaults and MarkWritten would leave them (both blocks and the radio
// at their defaults, the identities reset), so a new unit needs only to be marked changed: a
// system file builds one per unit, and the blocks are large.
TK762Runit::TK762Runit(UnitHost& host)
    : Host(host),
      OwnLink(std::make_unique<TVVComm2>(host)),
      RadioLink(std::make_unique<TVVComm2>(host)) {
  // Link starts on the unit's own link, which OwnLink owns.
  Link = OwnLink.get();
  SetChanged(true);
}

TK762Runit::~TK762Runit() = default;

void TK762Runit::SetDefaults() {
  // The key is saved before the reset and restored after it, so defaults never wipe a configured
  // key.
  const TAESKey key = Edited.Configuration.AESKey;  // a key has no default
  Edited = TEditedBlock{};
  Edited.Configuration.AESKey = key;
  // Of Read, only the radio settings and routing paths are reset; the following SetChanged(true)
  // still makes the unit count as changed.
  Read.Radio = TRadioSettings{};
  Read.Configuration.RoutingPaths.Clear();
  CalibrationActive = false;
  SetChanged(true);
}

void TK762Runit::AssignReadToEdit() {
  CopySettings(Read.Configuration, Edited.Configuration);
  Edited.ResultCodes = Read.ResultCodes;
  Edited.RS485 = Read.RS485;
  Edited.RS232 = Read.RS232;
}

void TK762Runit::MarkWritten() {
  CopySettings(Edited.Configuration, Read.Configuration);
  Read.ResultCodes = Edited.ResultCodes;
  Read.RS485 = Edited.RS485;
  Read.RS232 = Edited.RS232;
}

bool TK762Runit::IsUnchanged() const {
  return !Changed && SameSettings(Edited.Configuration, Read.Configuration) &&
         Edited.ResultCodes == Read.ResultCodes && Edited.RS485 == Read.RS485 &&
         Edited.RS232 == Read.RS232;
}

// Setting the flag marks a write preparation as pending, and clearing it clears StatusStale;
// neither branch undoes the other flag.
void TK762Runit::SetChanged(bool changed) {
  Changed = changed;
  if (changed) {
    WritePreparationPending = true;
  } else {
    StatusStale = false;
  }
}

void TK762Runit::ClearReadFlags() {
  ConfigurationRead = false;
  Firmware3Features = false;
  SetChanged(true);
}

void TK762Runit::ClearIdentification() {
  LinkIdentity = StoredIdentity;
  DifferentUnit = false;
}

void TK762Runit::ResetReadState() {
  // A serial number of 0 counts as no stored unit, so a first identification keeps the read flags.
  // Another non-zero serial number means the reads belong to a different unit.
  if (StoredIdentity.SerialNumber != 0 &&
      StoredIdentity.SerialNumber != LinkIdentity.SerialNumber) {
    ClearReadFlags();
  }
  StoredIdentity = LinkIdentity;
  DifferentUnit = false;
}

void TK762Runit::SetAESKey(const TAESKey& key) {
  UnitAES::CopyKey(key, Edited.Configuration.AESKey);
}

int TK762Runit::GetSystemAddress(int pair) const {
  // Any other pair gives 0, and SetSystemAddress ignores it.
  if (!IsSystemAddressPair(pair)) return 0;
  const auto& s = Edited.Configuration.SRegisters;
  return MakeWord(s[pair + 1], s[pair]);
}

void TK762Runit::SetSystemAddress(int pair, int value) {
  if (!IsSystemAddressPair(pair)) return;
  auto& s = Edited.Configuration.SRegisters;
  // The value is cut to 16 bits: 70000 becomes 4464, and -1 becomes 65535.
  const auto word = static_cast<std::uint16_t>(value);
  s[pair] = HiByte(word);
  s[pair + 1] = LoByte(word);
}

bool TK762Runit::ApplyRegisterMinimums() {
  // The minimums apply to the read block. The result tells the caller whether a value read from
  // the unit was raised.
  auto& s = Read.Configuration.SRegisters;
  bool changed = false;
  if (s[7] == 0) {
    s[7] = kMinConnectionAttempts;
    changed = true;
  }
  if (s[11] < kMinDualRedundantTimeout) {
    s[11] = kMinDualRedundantTimeout;
    changed = true;
  }
  return changed;
}

int TK762Runit::StateValue() const {
  return Read.Configuration.SRegisters[kDigitalInputStateRegister];
}

std::string TK762Runit::StateText() const { return DualRedundancyStateText(StateValue()); }

}  // namespace model
