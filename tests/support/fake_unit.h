#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "unit_settings.h"

namespace testsupport {

// What a unit says about itself in answer to "ATI" and "ATI4".
struct UnitIdentity {
  std::string modelLine = "KARVO K762R-M";
  std::string firmware = "3.10";  // sent as " V3.10" after the model line
  std::string date = "Date: 2011-03-14";
  std::string serialNumber = "01234567890";  // or "EMPTY"
  std::string hardwareRev = "C";
  std::string radioBoard = "Q310W V1.07";

  // major x 256 + minor of the firmware text ("3.10" gives 778); -1 when it is not "n.m".
  int firmwareNumber() const;
  std::string firmwareLine() const { return modelLine + " V" + firmware; }
};

// The frequency limits of a unit's radio, in Hz.
struct RadioRange {
  std::int64_t txMin = 450'000'000;
  std::int64_t txMax = 470'000'000;
  std::int64_t rxMin = 450'000'000;
  std::int64_t rxMax = 470'000'000;
};

// How a unit lists its settings in answer to AT&V: a line for each kind of setting, as many items
// a line, or items packed into lines filled with blanks to a width. Every layout holds the same
// items; a frequency keeps its range beside it.
struct SettingsLayout {
  enum class Kind { ByKind, ItemsPerLine, LineWidth };
  Kind kind = Kind::ByKind;
  std::size_t count = 0;  // items a line, or characters a line
};

// How a unit spells its answers where the grammar of AT&V, AT&P? and ATI4 leaves it open, as
// units of other firmware may: registers and values with leading zeros, items left out, items of
// its own, items of a line apart by a CR, a header line before the routing entries. Every
// spelling here reads as the same settings (an item left out reads as nothing).
struct Dialect {
  bool zeroPaddedRegisters = false;  // "S07:009" for "S7:9"
  bool paddedValues = false;         // numbers in three digits: "&U012", "\T060" (flags stay "E1")
  std::vector<std::string> leftOut;  // items AT&V does not list: "\K", "#O", "S7"
  std::string extraItems;            // tokens AT&V lists after the settings: "&Q1 Zork"
  bool crBetweenItems = false;       // the items of a line apart by a CR, not a blank
  std::string routingHeader;         // a line AT&P? sends before its entries: "Routing Table"
};

// One simulated unit: identity, the settings in force and those saved with &W, live status
// registers (kept in settings.registers), passwords and run-time modes.
struct FakeUnit {
  UnitIdentity identity;
  UnitSettings settings = UnitSettings::defaults();
  UnitSettings saved = UnitSettings::defaults();
  RadioRange range;
  std::string advancedPassword = "advanced";
  std::string remotePassword;  // empty: remote access without a password
  std::string remoteAccessPrompt = "Password:";  // how a dial is asked for that password
  // How the unit shows what is typed at its prompts (passwords, serial number, revision): not at
  // all, as typed, or each character as "*".
  enum class TypedEcho { None, Plain, Masked };
  TypedEcho typedEcho = TypedEcho::None;
  // Where the key prompt puts its result after "AES Key Saved": on a line of its own, or at the
  // end of that line ("AES Key Saved OK").
  enum class KeySavedResult { NextLine, SameLine };
  KeySavedResult keySavedResult = KeySavedResult::NextLine;
  bool protectedMode = false;
  int testMode = 0;
  std::array<int, 7> calibration{128, 128, 128, 128, 128, 128, 128};  // steps 0..6 of AT#C
  SettingsLayout settingsLayout;
  Dialect dialect;

  int address() const { return settings.get("&U"); }
  bool hasFirmware3() const { return identity.firmwareNumber() >= kFirmware3; }

  // The lines of the AT&V reply: the settings in force as tokens, no prose, in the unit's layout
  // and dialect.
  std::vector<std::string> configurationLines() const;
  // The lines of the AT&P? reply: one "&Pn=entry" line per used entry, after the dialect's header.
  std::vector<std::string> routingLines() const;

  // A frequency item's value ("460.0063") on this unit's channel grid: truncated to 100 Hz and
  // floored onto the grid of the board and channel step; nullopt when malformed or off the
  // board.
  std::optional<std::int64_t> gridFrequency(std::string_view text) const;

  // ATZ: the saved settings come back, live registers stay; run-time modes end.
  void reset();
  // AT&F: the factory settings come into force (not saved); live registers stay.
  void restoreFactorySettings();
};

// Hz printed as MHz with four decimals, truncated: 460006250 gives "460.0062".
std::string frequencyText(std::int64_t hz);

}  // namespace testsupport
