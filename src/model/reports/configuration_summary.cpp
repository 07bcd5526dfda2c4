/*
 * Builds a unit's printable configuration summary as a compound report: a header with the unit
 * address and operating mode, then one titled section per area, each item carrying the caller's
 * tag. Most rows show the edited configuration. The radio section's bandwidth, frequencies, step
 * and power come from the values read from the unit and appear only after a configuration was
 * read. Its baud rate and duty-cycle rows use edited values. Each section builder returns an owned
 * section that the report takes over through Add.
 */
#include <memory>
#include <string>

#include "model/reports/reports.h"
#include "model/reports/unit_report_rows.h"
#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"
#include "model/unit/unit_tables.h"

namespace model {
namespace {

using Section = std::unique_ptr<TSimpleReport>;

// Mode and bit numbers as the edited configuration stores them; the broadcast rows and the radio
// baud choice test against these.
constexpr int kUnacknowledgedMode = 0;
constexpr int kCopyBroadcastBit = 1;
constexpr int kForwardBroadcastBit = 0;
constexpr int kNarrowBand = 1;

Section NewSection(int tag, std::string title) {
  return std::make_unique<TSimpleReport>(tag, std::move(title));
}

// A setting shown by its option text, the command carrying its index.
template <typename Table>
void AddOptionRow(TSimpleReport& section, int tag, std::string label, const Table& table, int index,
                  std::string command) {
  // The label shows the table's text for the index, while the command value is the raw index: an
  // index of 2 reports its option text with value "2".
  section.Add<TFieldReport>(tag, std::move(label), std::string(OptionText(table, index)), "",
                            std::move(command), std::to_string(index));
}

Section BroadcastSection(const TUnitConfiguration& c, int tag) {
  Section s = NewSection(tag, "Broadcast Settings");
  // Both broadcast rows read the same RepeaterMode value, each handed a different bit number (1
  // and 0).
  s->Add<TFieldReport762RMTRepeaterMode>(tag, "Copy broadcast messages out serial port",
                                         c.RepeaterMode, kCopyBroadcastBit);
  s->Add<TFieldReport762RMTRepeaterMode>(tag, "Forward broadcast messages", c.RepeaterMode,
                                         kForwardBroadcastBit);
  s->Add<TFieldReport762RMInteger>(tag, "Repeater Hops", c.Hops, "AT&H");
  return s;
}

Section ModemTabSection(const TUnitConfiguration& c, int tag) {
  Section s = NewSection(tag, "Modem Tab");
  // Flags are stored as integers, and any non-zero value reports as on.
  s->Add<TFieldReportBoolean>(tag, "Abort connection attempts on character",
                              c.AbortOnCharacter != 0, "AT&N");
  s->Add<TFieldReportBoolean>(tag, "Remote Access", c.RemoteAccess != 0, "AT#A");
  AddOptionRow(*s, tag, "DCD", kDCDControls, c.DCDControl, "AT&C");
  AddOptionRow(*s, tag, "On DTR low", kDTRControls, c.DTRControl, "AT&D");
  AddOptionRow(*s, tag, "CRC", kCRCChecks, c.CRCCheck, "AT&E");
  s->Add<TFieldReport762RMInteger>(tag, "Inactivitiy Time-out", c.InactivityTimeout, "AT\\T",
                                   "Sec");
  return s;
}

Section SerialParametersSection(const TResultCodeSettings& r, int tag) {
  Section s = NewSection(tag, "General Serial Parameters");
  s->Add<TFieldReportBoolean>(tag, "Local Echo", r.Echo != 0, "ATE");
  // The unit carries quiet inverted: "Q0" is what a stored Quiet of 1 sends.
  s->Add<TFieldReportBoolean>(tag, "Quiet Response", r.Quiet == 0, "ATQ");
  s->Add<TFieldReportBoolean>(tag, "Verbose", r.Verbose != 0, "ATV");
  AddOptionRow(*s, tag, "Extended Response Codes", kResultCodes, r.ExtendedCodes, "ATX");
  return s;
}

Section DigitalIOSection(const TUnitConfiguration& c, int tag) {
  Section s = NewSection(tag, "Digital/Dual-Redundancy");
  AddOptionRow(*s, tag, "DIO", kDigitalIOModes, c.DigitalIO, "AT#O");
  return s;
}

// The radio as read from the unit; the unit carries the channel step as "\C6" or "\C5".
void AddRadioRows(TSimpleReport& s, const TK762Runit& unit, int tag) {
  const TRadioSettings& radio = unit.Read.Radio;
  // The baud rate comes from the edited configuration and every other row here from Read.Radio, so
  // an edited rate can appear beside the read frequencies.
  const int baud = unit.Edited.Configuration.RadioBaud;
  s.Add<TFieldReport>(tag, "Bandwidth", TK762Runit::BandwidthText(radio.Bandwidth), "", "");
  // A bandwidth at or above kNarrowBand picks the narrow-band baud report, and anything below
  // picks the wide one.
  if (radio.Bandwidth >= kNarrowBand) {
    s.Add<TFieldReport762RMBaudRateRadioNarrow>(tag, "Baud_Rate", baud, "ATB");
  } else {
    s.Add<TFieldReport762RMBaudRateRadioWide>(tag, "Baud_Rate", baud, "ATB");
  }
  s.Add<TFieldReport762RMFrequency>(tag, "Transmitter Frequency", "ATFT", radio.TxFrequency,
                                    radio.TxMin, radio.TxMax);
  s.Add<TFieldReport762RMFrequency>(tag, "Receiver Frequency", "ATFR", radio.RxFrequency,
                                    radio.RxMin, radio.RxMax);
  // Only the 5000 step sends "5"; every other step value reports with "6".
  const bool step5000 = radio.ChannelStep == Q310VGlobals::kStep5000;
  s.Add<TFieldReport>(tag, "Frequency Increment", Q310VGlobals::ChannelStepText(radio.ChannelStep),
                      "", "AT\\C", step5000 ? "5" : "6");
  // The power levels of the unit's own radio board.
  const int variant = Q310VGlobals::ProductVariantIndex(unit.StoredIdentity.RadioBoardType,
                                                        unit.StoredIdentity.RadioVariant);
  s.Add<TFieldReport>(tag, "Transmitter Power",
                      Q310VGlobals::PowerLevelText(variant, radio.PowerIndex), "", "ATP",
                      std::to_string(radio.PowerIndex));
}

Section RadioSection(const TK762Runit& unit, int tag) {
  Section s = NewSection(tag, "Radio");
  // Until a configuration has been read, a single note replaces every row built from Read.Radio,
  // the edited baud rate included; the duty-cycle rows below appear either way.
  if (unit.ConfigurationRead) {
    AddRadioRows(*s, unit, tag);
  } else {
    s->Add<TReportNote>(tag, "Radio parameters are Unknown");
  }
  const TUnitConfiguration& c = unit.Edited.Configuration;
  s->Add<TFieldReport762RMInteger>(tag, "Duty_Cycle_Limit", c.DutyCycle, "AT#D", "%");
  s->Add<TFieldReport762RMInteger>(tag, "Duty_Cycle_Time", c.DualRedundantTimeout, "AT#T", "Min");
  return s;
}

Section StoredNumbersSection(const TStoredNumbersObj& numbers, int tag) {
  Section s = NewSection(tag, "Stored Numbers");
  // Every slot from 0 to kCount - 1 gets a row labelled "&Zn" with command "AT&Zn"; unlike the
  // routing paths, none is skipped.
  for (int i = 0; i < TStoredNumbersObj::kCount; ++i) {
    const std::string n = std::to_string(i);
    s->Add<TFieldReport>(tag, "&Z" + n, numbers.EntryText(i), "", "AT&Z" + n);
  }
  return s;
}

// The read-only registers report the unit's state, not its configuration.
Section SRegistersSection(const TUnitConfiguration& c, int tag) {
  Section s = NewSection(tag, "S-Registers");
  for (const SRegisterInfo& r : kSRegisters) {
    if (r.readOnly) continue;
    // Rows follow the order of kSRegisters, and the register number indexes SRegisters directly.
    s->Add<TFieldReport762RMSRegister>(tag, r.number,
                                       c.SRegisters[static_cast<std::size_t>(r.number)]);
  }
  return s;
}

Section RoutingSection(const TRoutingPathsObj& table, int tag) {
  Section s = NewSection(tag, "OPR Registers");
  for (int i = 0; i < TRoutingPathsObj::kCount; ++i) {
    // Only used paths are listed; if none is used, the section holds a single "-- Empty --" note.
    if (!table.IsUsed(i)) continue;
    const std::string n = std::to_string(i);
    s->Add<TFieldReport>(tag, "&P" + n, table.PathText(i), "", "AT&P" + n);
  }
  if (s->Items().empty()) s->Add<TReportNote>(tag, "-- Empty --");
  return s;
}

}  // namespace

std::unique_ptr<TCompoundReport> TK762Runit::BuildConfigurationSummary(
    int tag, bool withBroadcast, const std::vector<std::string>& operatingModeNames) const {
  const TUnitConfiguration& c = Edited.Configuration;
  auto report = std::make_unique<TCompoundReport>(tag, "762RM Configuration Summary - " + Name);
  report->Add<TFieldReport762RMInteger>(tag, "Unit_Address", c.UnitAddress, "AT&U");
  report->Add<TFieldReport762RMOperationMode>(tag, c.OperatingMode, c.ConnectType,
                                              operatingModeNames);
  // withBroadcast alone is not enough: any operating mode other than kUnacknowledgedMode leaves
  // the broadcast section out.
  if (withBroadcast && c.OperatingMode == kUnacknowledgedMode) {
    report->Add(BroadcastSection(c, tag));
  }
  report->Add(ModemTabSection(c, tag));
  // The serial port sections come from shared builders that take the edited RS485 and RS232
  // settings.
  report->Add(RS485ReportSection(Edited.RS485, tag));
  report->Add(RS232ReportSection(Edited.RS232, tag));
  report->Add(SerialParametersSection(Edited.ResultCodes, tag));
  report->Add(DigitalIOSection(c, tag));
  report->Add(RadioSection(*this, tag));
  report->Add(StoredNumbersSection(c.StoredNumbers, tag));
  report->Add(SRegistersSection(c, tag));
  report->Add(RoutingSection(c.RoutingPaths, tag));
  return report;
}

}  // namespace model
