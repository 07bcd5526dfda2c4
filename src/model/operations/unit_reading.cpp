// Reading a unit: its whole configuration ("AT&V", "AT&P?"), the short read of the radio and
// status items, the status registers, and the checks after a read.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/link/serial_link.h"
#include "model/routing/routing_tables.h"
#include "model/text/text_fields.h"
#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kFirstStatusRegister = 31;
constexpr int kLastStatusRegisterBeforeV3 = 35;
// The status registers in the order the status query asks for them.
constexpr int kStatusQuery[] = {31, 9, 32, 34, 35, 33};
constexpr int kUnknownBoardProduct = 2;

int ProductIndexOf(const TUnitIdentification& identity) {
  try {
    return Q310VGlobals::ProductOfName(identity.RadioFirmware);
  } catch (const EUnitTypeName&) {
    return kUnknownBoardProduct;
  }
}

// The lines of a routing answer that hold its entries: a header line ("Routing Table") is no
// item of the grammar, and read as one its words would pass for settings ("Routing" for R).
std::string EntryLines(std::string_view answer) {
  std::string entries;
  for (const std::string_view line : TextFields::NonEmptyLines(answer)) {
    if (HoldsRoutingEntry(line)) (entries += line) += '\n';
  }
  return entries;
}

// The words that tell a frequency range did not read, by its value in UnreadRanges.
struct RangeWords {
  std::uint8_t bit;
  std::string_view words;
};
constexpr RangeWords kUnreadRangeWords[] = {
    {1, "Error loading valid TX frequency Range"},
    {2, "Error loading valid RX frequency Range"},
};
constexpr std::string_view kNotUnderstood =
    "Items of the unit's answer not understood (their settings keep their previous values):";
constexpr std::string_view kOutOfBounds =
    "Items of the unit's answer out of bounds (set to the nearest allowed value or the default):";

// One line each: the ranges that did not read, then the tokens not understood (a value beyond
// what its item holds among them), then those clamped or replaced by their default.
std::vector<std::string> ItemsNotTaken(const TK762Runit& unit) {
  std::vector<std::string> lines;
  for (const RangeWords& range : kUnreadRangeWords)
    if ((unit.UnreadRanges & range.bit) != 0) lines.emplace_back(range.words);
  if (!unit.UnknownTokenText.empty())
    lines.push_back(std::string(kNotUnderstood) + unit.UnknownTokenText);
  if (!unit.ClampedTokenText.empty())
    lines.push_back(std::string(kOutOfBounds) + unit.ClampedTokenText);
  return lines;
}

void ForgetItemsNotTaken(TK762Runit& unit) {
  unit.UnknownTokenText.clear();
  unit.ClampedTokenText.clear();
  unit.UnreadRanges = 0;
}

// Once after a read: what its replies held that was not taken as it stood, in the link's log a
// line each, and in one message to the user (an error when a frequency range did not read, as
// its words say).
void TellItemsNotTaken(TK762Runit& unit) {
  const std::vector<std::string> lines = ItemsNotTaken(unit);
  if (lines.empty()) return;
  for (const std::string& line : lines) unit.Link->LogNote(line);
  const MessageKind kind = unit.UnreadRanges != 0 ? MessageKind::Error : MessageKind::Warning;
  unit.Host.message(kind, MessageButtons::Ok, unit.ItemsNotTakenText());
}

}  // namespace

std::string TK762Runit::ItemsNotTakenText() const {
  std::string text;
  for (const std::string& line : ItemsNotTaken(*this))
    text += (text.empty() ? "" : "\r\n\r\n") + line;
  return text;
}

bool TK762Runit::ReadConfiguration() {
  ProductIndex = ProductIndexOf(LinkIdentity);
  ForgetItemsNotTaken(*this);
  std::string settings;
  if (!QueryLines("AT&V\r", settings, AnswerShape::Settings)) return false;
  ReplyText = settings;
  // The read block changes only when the whole read succeeded.
  TReadBlock block = Read;
  if (!ParseReplyText(settings, block)) return false;
  // The unit lists the Quiet Response in force, which the program switched off for the session;
  // the page shows, and a write keeps, what the unit stores.
  if (Reader.QuietStored()) block.ResultCodes.Quiet = 0;
  AdjustRadioFrequencies(block.Radio);
  block.Configuration.RoutingPaths.Clear();

  std::string routing;
  if (!QueryLines("AT&P?\r", routing, AnswerShape::Routing)) return false;
  ReplyText += " " + routing;
  if (!ParseReplyText(EntryLines(routing), block)) return false;

  const bool firmware3 = LinkIdentity.FirmwareVersion >= kFirmware3Version;
  if (!firmware3) block.Configuration.SRegisters[kDutyCycleRegister] = 0;
  Read = std::move(block);
  NoteSettingsOnUnit();
  AssignReadToEdit();
  ConfigurationRead = true;
  Firmware3Features = firmware3;
  ApplyRegisterMinimums();
  TellItemsNotTaken(*this);
  if (CheckSecurityOnRead) {
    CheckSystemAddress();
    CheckEncryptionSetting();
  } else if (CheckSystemAddressOnRead) {
    CheckSystemAddress();
  }
  return true;
}

// The unit just identified is the one on the link, so its firmware decides which version-3
// items the read takes: without it a first read of a unit would never enable them.
bool TK762Runit::ReadConfigurationFull() {
  if (!IdentifyIntoStored()) return false;
  LinkIdentity = StoredIdentity;
  return ReadConfiguration();
}

bool TK762Runit::ReadConfigurationFresh() {
  ResetReadState();
  return ReadConfiguration();
}

bool TK762Runit::ReadRadioAndStatus() {
  ProductIndex = ProductIndexOf(LinkIdentity);
  ForgetItemsNotTaken(*this);
  std::string settings;
  // Only a whole configuration that ended on "OK" is parsed: a reply cut short is a failure.
  if (!QueryLines("AT&V\r", settings, AnswerShape::Settings)) return false;
  ReplyText = settings;
  // Items the reply lacks keep the values read before.
  TReadBlock scratch = Read;
  if (!ParseReplyText(settings, scratch)) return false;

  const bool firmware3 = LinkIdentity.FirmwareVersion >= kFirmware3Version;
  TUnitConfiguration& read = Read.Configuration;
  Read.Radio = scratch.Radio;
  read.RadioBaud = scratch.Configuration.RadioBaud;
  Edited.Configuration.RadioBaud = scratch.Configuration.RadioBaud;
  ConfigurationRead = true;
  if (firmware3) {
    read.DutyCycle = scratch.Configuration.DutyCycle;
    read.DualRedundantTimeout = scratch.Configuration.DualRedundantTimeout;
  }
  Firmware3Features = firmware3;
  const int last = firmware3 ? kDutyCycleRegister : kLastStatusRegisterBeforeV3;
  for (int r = kFirstStatusRegister; r <= last; ++r)
    read.SRegisters[r] = scratch.Configuration.SRegisters[r];
  AdjustRadioFrequencies();
  TellItemsNotTaken(*this);
  return true;
}

bool TK762Runit::ReadStatusRegisters() {
  std::vector<int> registers(std::begin(kStatusQuery), std::end(kStatusQuery));
  if (LinkIdentity.FirmwareVersion >= kFirmware3Version) registers.push_back(kDutyCycleRegister);
  const bool ok = QuerySRegisters(registers);
  StatusStale = !ok;
  return ok;
}

bool TK762Runit::QuerySRegisters(const std::vector<int>& registers) {
  if (registers.empty()) return true;
  std::string command = "AT";
  for (const int r : registers) {
    if (r < 0 || r >= kSRegisterCount) return false;
    command += "S" + std::to_string(r) + "?";
  }
  command += "\r";
  std::string echo;
  std::string reply;
  // The values follow the echo, or come first from a unit with echo off; the result is the line
  // after them, so that a value "0" or "4" is never taken for one.
  if (!SendAndReadLines(command, registers.size(), RetryLimit, echo, reply)) return false;
  const std::vector<std::string_view> lines = TextFields::NonEmptyLines(reply);
  if (lines.empty() || !WaitForOK(lines.back()) || lines.size() != registers.size() + 1)
    return false;
  // Every value line must be a register's value, 0..255, before any is stored: a larger one is
  // no value the unit could hold, and cut to its low 8 bits it would pass for one.
  std::vector<std::uint8_t> values(registers.size());
  for (std::size_t i = 0; i < registers.size(); ++i) {
    std::int64_t value = 0;
    if (!TextFields::ParseDecimal(lines[i], value) || !std::in_range<std::uint8_t>(value))
      return false;
    values[i] = static_cast<std::uint8_t>(value);
  }
  for (std::size_t i = 0; i < registers.size(); ++i)
    Read.Configuration.SRegisters[registers[i]] = values[i];
  return true;
}

void TK762Runit::CheckEncryptionSetting() {
  const int encryption = Read.Configuration.Encryption;
  if (encryption != 0 && encryption != 1) return;
  Host.message(MessageKind::Warning, MessageButtons::Ok,
               "Encryption Setting is not set\r\n\r\nResetting configurations encryption setting");
  Edited.Configuration.Encryption = 2;
}

void TK762Runit::CheckSystemAddress() {
  const auto& s = Read.Configuration.SRegisters;
  const int unitAddress = s[kSystemAddressRegister] * 256 + s[kSystemAddressRegister + 1];
  const int systemAddress = Host.systemAddress();
  if (unitAddress == systemAddress) return;
  if (Host.unitCount() <= 1) {
    Host.setSystemAddress(unitAddress);
    return;
  }
  switch (Host.systemAddressChoice(systemAddress, unitAddress)) {
    case 0:
      SetSystemAddress(kSystemAddressRegister, systemAddress);
      break;
    case 1:
      Host.setSystemAddress(unitAddress);
      break;
    default:
      break;
  }
}

}  // namespace model
