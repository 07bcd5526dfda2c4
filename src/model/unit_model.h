#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/routing_path_obj.h"
#include "model/unit_host.h"
#include "model/unit_records.h"

namespace model {

class TVVComm2;
class TSimpleReport;
class TCompoundReport;

// How a unit model reaches its unit.
enum class TConnectionChannel : std::uint8_t { ConfigPort = 0, OverRadio = 1, RS232 = 2, RS485 = 3 };

// "Config Port", "Over Radio", "RS232", "RS485"; empty for another value.
std::string_view ConnectionChannelText(TConnectionChannel channel);

// The model of one radio modem: its identity, how the program reaches it, and its whole
// configuration held twice, as the user edits it (Edited) and as it was last read from or
// written to the unit (Read). One per modem page and per unit of a system.
//
// The class is spread over files by role; each group of members below names its file. The AT
// engine, reading, writing, unit operations and radio connections add their groups in files of
// their own (unit_engine.cpp, unit_reading.cpp, ...), working on the fields declared here.
class TK762Runit {
 public:
  // Creates the unit's two links; the host is how the unit and its links reach the user
  // interface while they wait for a modem.
  explicit TK762Runit(UnitHost& host);
  TK762Runit(const TK762Runit&) = delete;
  TK762Runit& operator=(const TK762Runit&) = delete;
  ~TK762Runit();

  // --- Record operations (unit_model.cpp) ---

  // Every default into the edited block and the radio record; both routing tables and the
  // edited stored numbers cleared; the unit marked changed.
  void SetDefaults();
  // Read block to edited block, and back; neither copies Description, AESKey or Reserved.
  void AssignReadToEdit();
  void MarkWritten();
  // False while Changed is set; otherwise whether the edited block holds what the unit holds.
  bool IsUnchanged() const;
  void SetChanged(bool changed);
  void ClearReadFlags();
  void ClearIdentification();
  void ResetReadState();
  void SetAESKey(const TAESKey& key);
  // The system address in an S-register pair of the edited block (22 for S22/S23, 24 for
  // S24/S25); any other register reads as 0 and writes nothing.
  int GetSystemAddress(int pair) const;
  void SetSystemAddress(int pair, int value);
  // In the read block: S7 0 becomes 5, S11 below 5 becomes 5; true when anything changed.
  bool ApplyRegisterMinimums();
  // The digital-input or dual-redundancy state read from the unit (S33), and its text.
  int StateValue() const;
  std::string StateText() const;

  // --- Texts and tables (unit_texts.cpp) ---

  static int GetRadioBaudRate(bool narrow, int index);
  static std::string BandwidthText(int bandwidth);
  static std::string BandwidthKHzText(int bandwidth);
  static void FillRadioBaudRates(bool narrow, std::vector<std::string>& list);
  static void FillSerialBaudRates(std::vector<std::string>& list);
  static void FillSerialBaudRatesNoAuto(std::vector<std::string>& list);
  static std::string BoolToDigit(bool flag);
  // 0 and 65535 mean that no system address was set.
  static bool IsSystemAddressUnset(int value);
  // Eleven digits with leading zeros; 0 and negative numbers give empty text.
  static std::string FormatSerialNumber(std::int64_t number);
  static bool IsValidSerialValue(std::int64_t number);
  // Whether the text is a whole number that is a valid serial value.
  static bool IsValidSerialNumber(std::string_view text);
  static std::string DualRedundancyStateText(int value);
  // Bits of a radio character for a radio baud index: 9 below index 3, else 10.
  static int BitsPerCharacter(int radioBaudIndex);

  // --- Paths between units (unit_paths.cpp) ---

  enum class PathEnd { A, B };
  // The path along which A reaches B over the radio, from the stored numbers or routing tables
  // of B (taken in reverse) and then of A; the empty path when none leads there.
  static void FindPathBetween(const TK762Runit& a, const TK762Runit& b, TRoutingPath& path);
  // Whether a path of one end's configuration leads to the other end; path is then the path
  // from A to B. A path holding address 0 never matches.
  static bool MatchPathTo(const TRoutingPath& candidate, PathEnd owner, const TK762Runit& a,
                          const TK762Runit& b, TRoutingPath& path);
  static bool MatchRoutingTableTo(const TRoutingPathsObj& table, PathEnd owner,
                                  const TK762Runit& a, const TK762Runit& b, TRoutingPath& path);

  // --- Channel grid of read frequencies (unit_radio_grid.cpp) ---

  // Takes back the 50 Hz that the radio command adds to each odd channel of the 6.25 kHz grid.
  void AdjustFrequencyToGrid(double& frequency, int step, double min, double max) const;
  void AdjustRadioFrequencies();

  // --- Reports (configuration_summary.cpp, unit_report_sections.cpp; reports.h) ---

  // A new summary of the unit's configuration, owned by the caller: the edited block, and the
  // radio of the read block when the configuration was read. The broadcast settings show only
  // with withBroadcast and operating mode 0. operatingModeNames are the names of the host-protocol
  // modes 2, 3, ... of the application settings (INIunit.Settings.OperatingModeNames).
  std::unique_ptr<TCompoundReport> BuildConfigurationSummary(
      int tag, bool withBroadcast, const std::vector<std::string>& operatingModeNames) const;
  // The sections "RS485" and "RS232" of a summary.
  static std::unique_ptr<TSimpleReport> RS485ReportSection(const TRS485Settings& settings,
                                                           int tag = 0);
  static std::unique_ptr<TSimpleReport> RS232ReportSection(const TRS232Settings& settings,
                                                           int tag = 0);

  // --- Fields ---

  UnitHost& Host;
  std::vector<std::string> WriteLines;  // the lines of the write being built
  std::chrono::milliseconds EchoTimeout{4000};    // for the first character of an echo
  std::chrono::milliseconds ReplyGapTimeout{200}; // silence that ends a reply
  std::vector<std::string> WorkLines;   // a second list, free for the engine's use
  std::string LastWriteGroup;
  std::string ReplyPrefix;  // empty, or "<" + destination + ">" over the radio
  bool CheckSystemAddressOnRead = false;
  bool CheckSecurityOnRead = false;
  bool Changed = false;
  int ProductIndex = 0;  // the radio board (frequency_model.h), set at each read
  std::string Name = "Unit";
  bool CalibrationActive = false;
  int RetryLimitOverRadio = 5;
  int RetryLimit = 0;
  int RetryCount = 0;
  std::chrono::milliseconds ExtraRadioDelay{0};  // added to reply time-outs over the radio
  bool PlainAnswerSeen = false;
  TRoutingPathObj DialPath;

  TVVComm2* Link = nullptr;            // the link in use: one of the next two
  std::unique_ptr<TVVComm2> OwnLink;   // this unit's port
  std::unique_ptr<TVVComm2> RadioLink; // the via-unit's port, when reached over the radio

  std::string ReplyText;         // the reply lines of the last "AT&V" (and "AT&P?")
  std::string UnknownTokenText;  // reply tokens the parser did not know, each after a blank
  std::string ClampedTokenText;  // reply tokens out of bounds or not numbers, each after a blank
  std::uint8_t RangeExpected = 0;  // 1 after "FT=", 2 after "FR="
  TK762Runit* ViaUnit = nullptr;   // the unit through which this one is reached; not owned
  TConnectionChannel ConnectionChannel = TConnectionChannel::ConfigPort;
  std::int32_t LinkUnitAddress = 0;  // settings in force on the radio link
  std::uint8_t LinkSystemAddressHigh = 0;
  std::uint8_t LinkSystemAddressLow = 0;
  std::uint8_t LinkEncryption = 0;
  std::int32_t LinkRadioBaud = 0;
  bool ConfigurationRead = false;
  bool Firmware3Features = false;  // firmware 768 or later, and its items were read
  TUnitIdentification LinkIdentity;    // whatever answered on the link last
  TUnitIdentification StoredIdentity;  // the unit the configuration belongs to
  bool DifferentUnit = false;
  TEditedBlock Edited;
  TReadBlock Read;
  bool WritePreparationPending = true;
  bool LinkChangesAccepted = false;
  bool StatusStale = true;

  // Kept by the unit operations and radio connections.
  std::function<void(TK762Runit& unit, int portPlusOne, TConnectionChannel channel)> OnLinkOpened;
  std::string AdvancedPassword;
  std::string RemotePassword;
  bool CalibrationAccess = false;
  bool AdvancedAccessCancelled = false;
  bool EntryCancelled = false;
  std::int32_t ConnectedAddress = 0;
  bool PasswordCancelled = false;
};

}  // namespace model
