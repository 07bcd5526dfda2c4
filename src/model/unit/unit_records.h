#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/routing/routing_tables.h"
#include "model/unit/unit_aes.h"
#include "model/unit/unit_tables.h"

// The records of a unit's configuration, each with the defaults of a new unit. The AT item that
// carries a field is named beside it.
namespace model {

// The AT settings of a unit.
struct TUnitConfiguration {
  std::int32_t UnitAddress = 1;        // &U
  std::int32_t OperatingMode = 0;      // &M
  std::string Description;             // never sent, compared or copied between blocks
  TAESKey AESKey{};                    // sent with "AT#S"; not copied between blocks
  std::uint8_t AbortOnCharacter = 1;   // &N
  std::uint8_t RepeaterMode = 2;       // &R (bits: the broadcast options)
  std::int32_t Hops = 1;               // &H
  std::uint8_t InactivityTimeout = 60; // \T, seconds
  std::array<std::uint8_t, kSRegisterCount> SRegisters = DefaultSRegisters();
  TStoredNumbersObj StoredNumbers;     // &Z0..&Z3
  TRoutingPathsObj RoutingPaths;       // &P0..&P99
  std::int32_t RadioBaud = 2;          // B, index into the radio baud table
  std::uint8_t RemoteAccess = 0;       // #A
  std::uint8_t Encryption = 0;         // #E, 0..2
  std::int32_t Reserved = 0;           // compared, never sent, not copied between blocks
  std::int32_t Option_K = 0;           // \K
  std::uint8_t ConnectType = 1;        // &L
  std::uint8_t DCDControl = 1;         // &C
  std::uint8_t DTRControl = 0;         // &D
  std::uint8_t CRCCheck = 0;           // &E
  std::int32_t DigitalIO = 0;          // #O, digital IO or dual redundancy
  std::int32_t DutyCycle = 100;        // #D
  std::int32_t DualRedundantTimeout = 60;  // #T
};

struct TResultCodeSettings {
  std::uint8_t Echo = 1;           // E
  std::uint8_t Quiet = 1;          // Q, carried inverted: "Q0" means Quiet = 1
  std::uint8_t Verbose = 1;        // V
  std::uint8_t ExtendedCodes = 0;  // X

  bool operator==(const TResultCodeSettings&) const = default;
};

struct TRS485Settings {
  std::int32_t BaudIndex = 5;      // R, index into the serial baud table
  std::uint8_t CharacterType = 0;  // &A

  bool operator==(const TRS485Settings&) const = default;
};

struct TRS232Settings {
  std::int32_t BaudIndex = 7;      // C
  std::uint8_t CharacterType = 0;  // &B
  std::uint8_t FlowControl = 0;    // &K

  bool operator==(const TRS232Settings&) const = default;
};

// The radio of a unit, in MHz; held once, in the read block.
struct TRadioSettings {
  double TxFrequency = 460.0;
  double RxFrequency = 460.0;
  double TxMin = 450.0;
  double TxMax = 470.0;
  double RxMin = 450.0;
  double RxMax = 470.0;
  std::uint8_t ChannelStep = 0;  // 0 = 6250 Hz (" \C6"), 1 = 5000 Hz (" \C5")
  std::int32_t PowerIndex = 0;   // " \P" and the number
  std::uint8_t Bandwidth = 1;    // 1 = narrow (" \N1"), 0 = wide (" \N0")

  bool operator==(const TRadioSettings&) const = default;
};

// The first firmware version (major x 256 + minor, V3.0) with the version-3 items #D and #T,
// dual redundancy, host protocols and the status register S36.
inline constexpr int kFirmware3Version = 768;

// What a unit says of itself in its "ATI4" answer. A default record is the reset state.
struct TUnitIdentification {
  std::string ModemFirmware;        // line 1 after its first 11 characters
  std::int32_t FirmwareVersion = 0; // major x 256 + minor; -1 when the line held none
  std::string Date;                 // line 2
  std::string RadioFirmware;
  std::int64_t SerialNumber = 0;
  std::string SerialText;           // cleaned as the other texts are
  bool SerialEmpty = true;
  bool SerialInvalid = true;
  bool ResetMark = true;            // set by a reset, not otherwise used
  std::uint8_t RadioVariant = 0;    // 1 when the radio text holds "Q310W"
  std::uint8_t RadioBoardType = 0;  // 0 "Q310", 1 other, 2 "Q20V"

  void Reset() { *this = TUnitIdentification{}; }
  bool operator==(const TUnitIdentification&) const = default;
};

// A configuration as the user edits it.
struct TEditedBlock {
  TUnitConfiguration Configuration;
  TResultCodeSettings ResultCodes;
  TRS485Settings RS485;
  TRS232Settings RS232;
};

// A configuration as it was last read from (or written to) the unit; a read fills all of it.
struct TReadBlock {
  TUnitConfiguration Configuration;
  TResultCodeSettings ResultCodes;
  TRadioSettings Radio;
  TRS485Settings RS485;
  TRS232Settings RS232;
};

// Copies every setting of one configuration into another but Description, AESKey and Reserved,
// which belong to the block they are in.
void CopySettings(const TUnitConfiguration& source, TUnitConfiguration& destination);
// Whether two configurations hold the same settings: every field but Description, the status
// registers (S9, S12, S31-S36) left out, stored numbers by their paths and routing entries whole.
bool SameSettings(const TUnitConfiguration& a, const TUnitConfiguration& b);

}  // namespace model
