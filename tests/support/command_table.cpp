#include "command_table.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "dialling.h"
#include "prompts.h"
#include "streams.h"

namespace testsupport {

namespace {

using Handler = bool (*)(CommandContext&, const AtItem&);

struct CommandInfo {
  std::string_view name;
  ArgumentKind argument;
  Handler handler;
};

constexpr std::size_t kMaxNumberDigits = 9;
// What the radio link depends on: a new value may drop the session.
constexpr std::string_view kLinkSettings[] = {"&U", "B", "#E", "\\C"};
constexpr int kLinkRegisters[] = {24, 25};
// Below V3.0 the unit takes these only in protected command mode.
constexpr std::string_view kProtectedBeforeV3[] = {"\\C"};

// An empty number is 0, as on any Hayes modem ("ATE" is "ATE0").
std::optional<int> numberOf(std::string_view digits) {
  if (digits.empty()) return 0;
  if (digits.size() > kMaxNumberDigits) return std::nullopt;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::string threeDigits(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

bool setSetting(CommandContext& c, std::size_t index, const AtItem& item) {
  const SettingInfo& info = kSettings[index];
  auto value = numberOf(item.text);
  bool v3 = c.unit.hasFirmware3();
  if (!value || *value < info.min || *value > (v3 ? info.max : info.maxBeforeV3)) return false;
  if (info.fromV3 && !v3) return false;
  if (!v3 && !c.unit.protectedMode && std::ranges::find(kProtectedBeforeV3, info.name) !=
                                          std::end(kProtectedBeforeV3))
    return false;
  c.unit.settings.values[index] = *value;
  return true;
}

bool identify(CommandContext& c, const AtItem& item) {
  auto which = numberOf(item.text);
  const UnitIdentity& id = c.unit.identity;
  if (which == 0) {
    c.outcome.lines.push_back(id.firmwareLine());
    return true;
  }
  if (which == 4) {
    // Hardware Rev comes before Radio Firmware: a reader may take either into one field, and the
    // radio board must win.
    c.outcome.lines.insert(c.outcome.lines.end(),
                           {id.firmwareLine(), id.date, "Serial Number: " + id.serialNumber,
                            "Hardware Rev: " + id.hardwareRev, "Radio Firmware: " + id.radioBoard});
    return true;
  }
  return false;
}

bool resetUnit(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  c.unit.reset();
  c.outcome.reset = true;
  return true;
}

bool hangUp(CommandContext& c, const AtItem& item) {
  c.outcome.hangUp = numberOf(item.text) == 0;
  return c.outcome.hangUp;
}

bool viewSettings(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  auto lines = c.unit.configurationLines();
  c.outcome.lines.insert(c.outcome.lines.end(), lines.begin(), lines.end());
  return true;
}

bool saveSettings(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  c.unit.saved = c.unit.settings;
  return true;
}

bool factorySettings(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  c.unit.restoreFactorySettings();
  return true;
}

// &T0..&T4 switch test modes; &T5 streams the signal strength until a CR.
bool testMode(CommandContext& c, const AtItem& item) {
  auto mode = numberOf(item.text);
  if (mode == 5) {
    c.outcome.interaction = signalStrengthStream();
    return true;
  }
  if (!mode || *mode > 4) return false;
  c.unit.testMode = *mode;
  return true;
}

bool protectedMode(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  c.outcome.interaction = protectedModePrompt();
  return true;
}

// The serial number and hardware revision are set in protected mode only.
bool serialNumber(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0 || !c.unit.protectedMode) return false;
  c.outcome.interaction = serialNumberPrompt();
  return true;
}

bool hardwareRevision(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0 || !c.unit.protectedMode) return false;
  c.outcome.interaction = hardwareRevisionPrompt();
  return true;
}

bool remotePassword(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  c.outcome.interaction = remotePasswordPrompt();
  return true;
}

bool key(CommandContext& c, const AtItem& item) {
  if (numberOf(item.text) != 0) return false;
  c.outcome.interaction = keyPrompt();
  return true;
}

// #C0..#C6 calibrate the radio in protected mode; #C8 resets the signal strength calibration.
bool calibrate(CommandContext& c, const AtItem& item) {
  auto step = numberOf(item.text);
  if (step == 8) {
    c.outcome.interaction = signalStrengthDefaultPrompt();
    return true;
  }
  if (!step || *step > 6 || !c.unit.protectedMode) return false;
  c.outcome.interaction = calibrationPrompt(*step);
  return true;
}

bool statistics(CommandContext& c, const AtItem& item) {
  auto lines = statisticsLines(item.text);
  c.outcome.lines.insert(c.outcome.lines.end(), lines.begin(), lines.end());
  return true;
}

bool bitErrorRate(CommandContext& c, const AtItem& item) {
  auto path = parseRadioPath(item.text);
  if (!path || path->empty()) return false;
  c.outcome.interaction = bitErrorRateStream();
  return true;
}

bool dialling(CommandContext& c, const AtItem& item) {
  c.outcome.interaction = dial(item.text);
  return true;
}

bool sRegister(CommandContext& c, const AtItem& item) {
  int r = item.index;
  if (r < 0 || r >= kRegisterCount || (r == 36 && !c.unit.hasFirmware3())) return false;
  int& stored = c.unit.settings.registers[r];
  if (item.op == '?') {
    c.outcome.lines.push_back(threeDigits(stored));
    return true;
  }
  auto value = numberOf(item.text);
  if (!value || *value > 255) return false;
  switch (kRegisters[r].access) {
    case RegisterAccess::Status:
      return false;
    case RegisterAccess::Ignored:
      return true;
    case RegisterAccess::Stored:
    case RegisterAccess::Live:
      stored = *value;
      return true;
  }
  return false;
}

bool storedNumber(CommandContext& c, const AtItem& item) {
  auto path = parseRadioPath(item.text);
  if (item.index >= kStoredNumbers || !path) return false;
  c.unit.settings.storedNumbers[item.index] = *path;
  return true;
}

// Clearing the whole table ("&P=") takes the unit a while; "&Pn=" alone clears one entry.
bool routing(CommandContext& c, const AtItem& item) {
  auto& table = c.unit.settings.routing;
  if (item.op == '?') {
    auto lines = c.unit.routingLines();
    c.outcome.lines.insert(c.outcome.lines.end(), lines.begin(), lines.end());
    return true;
  }
  if (item.index < 0) {
    table = {};
    c.outcome.delay += c.routingClearDelay;
    return true;
  }
  if (item.index >= kRoutingEntries) return false;
  if (item.text.empty()) {
    table[item.index].reset();
    return true;
  }
  auto entry = parseRoutingEntry(item.text);
  if (!entry) return false;
  table[item.index] = *entry;
  return true;
}

bool frequency(CommandContext& c, const AtItem& item) {
  auto hz = c.unit.gridFrequency(item.text);
  bool tx = item.name == "FT";
  const RadioRange& range = c.unit.range;
  if (!hz || *hz < (tx ? range.txMin : range.rxMin) || *hz > (tx ? range.txMax : range.rxMax)) {
    return false;
  }
  (tx ? c.unit.settings.txHz : c.unit.settings.rxHz) = *hz;
  return true;
}

// #O0..#O4 is the digital I/O setting; #O5 and #O6 force a dual-redundant unit to standby.
bool digitalIO(CommandContext& c, const AtItem& item) {
  auto value = numberOf(item.text);
  if (value == 5 || value == 6) return c.unit.hasFirmware3();
  return setSetting(c, *settingIndex("#O"), item);
}

constexpr CommandInfo kCommands[] = {
    {"I", ArgumentKind::Number, identify},           // ATI model line, ATI4 identification
    {"Z", ArgumentKind::Number, resetUnit},          // reset to the stored settings
    {"H", ArgumentKind::Number, hangUp},             // hang up the radio session
    {"&V", ArgumentKind::Number, viewSettings},      // the settings as tokens
    {"&W", ArgumentKind::Number, saveSettings},      // store the settings
    {"&F", ArgumentKind::Number, factorySettings},   // factory settings
    {"&T", ArgumentKind::Number, testMode},          // test modes, &T5 signal strength stream
    {"S", ArgumentKind::Register, sRegister},        // S-register query or write
    {"&Z", ArgumentKind::Path, storedNumber},        // stored number
    {"&P", ArgumentKind::Entry, routing},            // routing table: query, clear, entry
    {"FT", ArgumentKind::Frequency, frequency},      // transmit frequency
    {"FR", ArgumentKind::Frequency, frequency},      // receive frequency
    {"#O", ArgumentKind::Number, digitalIO},         // digital I/O, #O5/#O6 forced standby
    {"#R", ArgumentKind::Number, protectedMode},     // protected mode password
    {"#N", ArgumentKind::Number, serialNumber},      // serial number (protected mode)
    {"#V", ArgumentKind::Number, hardwareRevision},  // hardware revision (protected mode)
    {"#P", ArgumentKind::Number, remotePassword},    // remote access password
    {"#S", ArgumentKind::Number, key},               // encryption key
    {"#C", ArgumentKind::Number, calibrate},         // calibration, #C8 signal strength default
    {"\\S", ArgumentKind::Number, statistics},       // communication statistics
    {"#B", ArgumentKind::Rest, bitErrorRate},        // bit error rate stream along a path
    {"D", ArgumentKind::Rest, dialling},             // dial along a path
};

const CommandInfo* findCommand(std::string_view name) {
  for (const CommandInfo& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool runItem(CommandContext& c, const AtItem& item) {
  if (const CommandInfo* command = findCommand(item.name)) return command->handler(c, item);
  auto index = settingIndex(item.name);
  return index && setSetting(c, *index, item);
}

bool linkSettingsDiffer(const UnitSettings& a, const UnitSettings& b) {
  for (std::string_view name : kLinkSettings) {
    if (a.get(name) != b.get(name)) return true;
  }
  for (int r : kLinkRegisters) {
    if (a.registers[r] != b.registers[r]) return true;
  }
  return a.txHz != b.txHz || a.rxHz != b.rxHz;
}

bool startsWithAT(std::string_view line) {
  return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') &&
         (line[1] == 'T' || line[1] == 't');
}

bool runItems(FakeUnit& unit, std::string_view text, LineOutcome& outcome,
              std::chrono::milliseconds routingClearDelay) {
  auto items = parseItems(text, commandArgumentKind);
  if (!items) return false;
  FakeUnit working = unit;
  CommandContext context{working, outcome, routingClearDelay};
  for (const AtItem& item : *items) {
    // A prompt, stream or dial takes over the line: nothing may follow it.
    if (outcome.interaction || !runItem(context, item)) return false;
  }
  outcome.linkChanged = linkSettingsDiffer(unit.settings, working.settings);
  unit = std::move(working);
  return true;
}

}  // namespace

std::optional<ArgumentKind> commandArgumentKind(std::string_view name) {
  if (const CommandInfo* command = findCommand(name)) return command->argument;
  if (settingIndex(name)) return ArgumentKind::Number;
  return std::nullopt;
}

LineOutcome runCommandLine(FakeUnit& unit, std::string_view line,
                           std::chrono::milliseconds routingClearDelay) {
  LineOutcome outcome;
  if (line.empty()) {
    outcome.ok = true;
    return outcome;
  }
  if (startsWithAT(line) && runItems(unit, line.substr(2), outcome, routingClearDelay)) {
    outcome.ok = true;
    return outcome;
  }
  return LineOutcome{};  // nothing of a refused line counts, its interaction neither
}

bool applyItems(FakeUnit& unit, std::string_view items) {
  LineOutcome outcome;
  FakeUnit working = unit;
  if (!runItems(working, items, outcome, {}) || outcome.interaction) return false;
  unit = std::move(working);
  return true;
}

bool applyStatusItems(FakeUnit& unit, std::string_view items) {
  auto registerItems = [](std::string_view name) -> std::optional<ArgumentKind> {
    if (name == "S") return ArgumentKind::Register;
    return std::nullopt;
  };
  auto parsed = parseItems(items, registerItems);
  if (!parsed) return false;
  auto registers = unit.settings.registers;
  for (const AtItem& item : *parsed) {
    int r = item.index;
    if (item.op != '=' || r < 0 || r >= kRegisterCount ||
        kRegisters[r].access == RegisterAccess::Stored) {
      return false;
    }
    auto value = numberOf(item.text);
    if (!value || *value > 255) return false;
    registers[r] = *value;
  }
  unit.settings.registers = registers;
  return true;
}

}  // namespace testsupport
