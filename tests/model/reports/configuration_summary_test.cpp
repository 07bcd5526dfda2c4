/*
 * Checks the configuration summary that a TK762Runit builds from its settings. A default unit is
 * compared with a golden text file, and a unit with every section changed is compared section by
 * section with the lines it should print. Other tests check that the S-register section leaves out
 * the read-only registers, when the broadcast section appears, and how the operation-mode row
 * names a mode. Every test builds its report through BuildConfigurationSummary, using one shared
 * null host and the two OPR mode names, and reads the text with an empty prefix and suffix.
 * Sections are found among the top-level items of the compound report by their titles.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/reports/reports.h"
#include "model/reports/unit_report_rows.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// The names the summary uses for modes 2 and 3: the operation-mode test shows &M2 displaying the
// first and &M3 the second.
const std::vector<std::string> kModeNames = {"OPR Mode A", "OPR Mode B"};

// One null host is shared by every unit built here. As a function-local static it is built on
// first use and lasts to the end of the program, so it outlives each unit given it.
NullUnitHost& Host() {
  static NullUnitHost host;
  return host;
}

// Reads a golden file whole and in binary, so the \r\n line ends stay as the report writes them.
// If the file can't be opened, the stream reads nothing and the result is an empty string.
std::string Golden(const std::string& name) {
  std::ifstream file(std::string(K762_MODEL_GOLDEN_FOLDER) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(BuildConfigurationSummary, DefaultUnitMatchesTheGoldenText) {
  const TK762Runit unit(Host());
  const auto report = unit.BuildConfigurationSummary(0, true, kModeNames);
  const std::string golden = Golden("default_summary.txt");
  // Asserted first so that a missing file fails with its own message, not as a long text mismatch.
  ASSERT_FALSE(golden.empty()) << "golden file missing";
  EXPECT_EQ(report->GetText("", ""), golden);
}

// A unit read from its modem, with every section away from the defaults.
void ChangeEverySection(TK762Runit& unit) {
  unit.Name = "North";
  // Most settings sit in the edited configuration. The name, the RS485, RS232 and result-code
  // blocks, the radio read-back and the stored identity are set on the unit's other members.
  TUnitConfiguration& c = unit.Edited.Configuration;
  c.UnitAddress = 12;
  c.OperatingMode = 0;
  c.ConnectType = 0;
  c.RepeaterMode = 1;
  c.Hops = 3;
  c.AbortOnCharacter = 0;
  c.RemoteAccess = 1;
  c.DCDControl = 2;
  c.DTRControl = 3;
  c.CRCCheck = 3;
  c.InactivityTimeout = 0;
  // Each brace list fills its struct in member order. The expected RS485 section shows {0, 2} as
  // automatic baud (ATR0) and character type E_7_1 (AT&A2).
  unit.Edited.RS485 = {0, 2};
  unit.Edited.RS232 = {15, 5, 4};
  unit.Edited.ResultCodes = {0, 0, 0, 3};
  c.DigitalIO = 4;
  // The Radio values are taken as read from the modem: transmit 451.5 and receive 460.00625 MHz,
  // followed by the limits that the section prints as the ranges 440 to 480 and 450 to 470.
  unit.ConfigurationRead = true;
  unit.Read.Radio = {451.5, 460.00625, 440.0, 480.0, 450.0, 470.0, 1, 3, 0};
  unit.StoredIdentity.RadioBoardType = 1;
  c.RadioBaud = 3;
  c.DutyCycle = 50;
  c.DualRedundantTimeout = 30;
  // An ASSERT here returns only from this helper. The calling test still runs and then fails on
  // its own checks.
  ASSERT_TRUE(c.StoredNumbers.SetEntryText(1, "3,12"));
  ASSERT_TRUE(c.StoredNumbers.SetEntryText(3, "5,6,7"));
  // S7 and S33 appear in the S-Registers section with these values.
  c.SRegisters[7] = 9;
  c.SRegisters[9] = 17;  // read-only: never in a summary
  c.SRegisters[33] = 1;
  c.SRegisters[36] = 40;  // read-only
  // Entries 0 and 17 become the two lines of OPR Registers. Unused entries print nothing there,
  // while Stored Numbers prints all four of its entries, including the empty ones.
  ASSERT_TRUE(c.RoutingPaths.SetPathText(0, "1:2"));
  ASSERT_TRUE(c.RoutingPaths.SetPathText(17, "10-19:3,4"));
}

// Returns the first top-level item that is a TSimpleReport with this title, or nullptr. Nested
// levels are not searched, and dynamic_cast skips any item that is not a section.
const TSimpleReport* FindSection(const TCompoundReport& report, std::string_view title) {
  for (const auto& item : report.Items()) {
    const auto* section = dynamic_cast<const TSimpleReport*>(item.get());
    if (section != nullptr && section->Title == title) return section;
  }
  return nullptr;
}

struct SectionCase {
  std::string_view title;
  std::string text;
};

TEST(BuildConfigurationSummary, EverySectionShowsTheUnitsValues) {
  TK762Runit unit(Host());
  ChangeEverySection(unit);
  const auto report = unit.BuildConfigurationSummary(0, true, kModeNames);
  const std::string text = report->GetText("", "");
  // Only the opening lines are checked. After the title with the unit's name, the address and mode
  // rows are padded to the longer label, Operation_Mode, which has 14 characters.
  EXPECT_TRUE(
      text.starts_with("762RM Configuration Summary - North\r\n"
                       "Unit_Address   = 12                   (AT&U12)\r\n"
                       "Operation_Mode = UnAck Single Connect (AT&M0, AT&L0)\r\n"))
      << text;

  // Each expected text is one section printed alone: its title first, then its columns padded to
  // that section's own widths.
  const SectionCase cases[] = {
      {"Broadcast Settings",
       "Broadcast Settings\r\n"
       "Copy broadcast messages out serial port = No     (AT&R1)\r\n"
       "Forward broadcast messages              = Yes    (AT&R1)\r\n"
       "Repeater Hops                           = 3      (AT&H3)\r\n"},
      {"Modem Tab",
       "Modem Tab\r\n"
       "Abort connection attempts on character = Diabled                                    "
       "(AT&N0)\r\n"
       "Remote Access                          = Enabled                                    "
       "(AT#A1)\r\n"
       "DCD                                    = Allways ON (Pulse low on disconnect)       "
       "(AT&C2)\r\n"
       "On DTR low                             = disconnect and goto low Power mode         "
       "(AT&D3)\r\n"
       "CRC                                    = On RS232 & RS485                           "
       "(AT&E3)\r\n"
       "Inactivitiy Time-out                   = 0                                    (Sec) "
       "(AT\\T0)\r\n"},
      {"RS485",
       "RS485\r\n"
       "Baud_Rate      = automatic (BPS) (ATR0)\r\n"
       "Character_Type = E_7_1           (AT&A2)\r\n"},
      {"RS232",
       "RS232\r\n"
       "Baud_Rate      = 187,500  (BPS) (ATC15)\r\n"
       "Character_Type = O_8_1          (AT&B5)\r\n"
       "Flow Control   = XON_XOFF       (AT&K4)\r\n"},
      // Quiet is carried inverted: a stored 0 is "Q1".
      {"General Serial Parameters",
       "General Serial Parameters\r\n"
       "Local Echo              = Diabled                 (ATE0)\r\n"
       "Quiet Response          = Enabled                 (ATQ1)\r\n"
       "Verbose                 = Diabled                 (ATV0)\r\n"
       "Extended Response Codes = ATX2 + Ring Messages    (ATX3)\r\n"},
      {"Digital/Dual-Redundancy",
       "Digital/Dual-Redundancy\r\n"
       "DIO = Dual Redundant Secondary    (AT#O4)\r\n"},
      {"Radio",
       "Radio\r\n"
       "Bandwidth             = Wide            \r\n"
       "Baud_Rate             = 19,200    (BPS) (ATB3)\r\n"
       "Transmitter Frequency = 451.50000 (MHz) (ATFT  440.00000 to 480.00000)\r\n"
       "Receiver Frequency    = 460.00625 (MHz) (ATFR  450.00000 to 470.00000)\r\n"
       "Frequency Increment   = 5000 Hz         (AT\\C5)\r\n"
       "Transmitter Power     =    5W           (ATP3)\r\n"
       "Duty_Cycle_Limit      = 50        (%)   (AT#D50)\r\n"
       "Duty_Cycle_Time       = 30        (Min) (AT#T30)\r\n"},
      {"Stored Numbers",
       "Stored Numbers\r\n"
       "&Z0 =          (AT&Z0=)\r\n"
       "&Z1 = 3,12     (AT&Z1=3,12)\r\n"
       "&Z2 =          (AT&Z2=)\r\n"
       "&Z3 = 5,6,7    (AT&Z3=5,6,7)\r\n"},
      {"OPR Registers",
       "OPR Registers\r\n"
       "&P0  = 1:2          (AT&P0=1:2)\r\n"
       "&P17 = 10-19:3,4    (AT&P17=10-19:3,4)\r\n"},
  };
  // SCOPED_TRACE names the section in any failure. ASSERT_NE ends the test at the first missing
  // section, since the pointer is dereferenced next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const TSimpleReport* section = FindSection(*report, c.title);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetText("", ""), c.text);
  }
}

// The registers that report the unit's state stay out whatever they hold; S12 and S33 are
// settings and stay in.
TEST(BuildConfigurationSummary, SRegistersLeaveOutTheReadOnlySet) {
  TK762Runit unit(Host());
  ChangeEverySection(unit);
  const auto report = unit.BuildConfigurationSummary(0, true, kModeNames);
  const TSimpleReport* section = FindSection(*report, "S-Registers");
  ASSERT_NE(section, nullptr);
  const std::string text = section->GetText("", "");
  // Searches both for the opening of the command column and for the labels, so a read-only
  // register is caught whichever way it would appear, even one that ChangeEverySection gave a
  // value.
  for (const char* absent : {"(ATS9", "(ATS13", "(ATS31", "(ATS32", "(ATS34", "(ATS35", "(ATS36",
                             "Modem Receive Level", "System Channel Duty Cycle"}) {
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
  // Thirty rows remain once the read-only set is left out.
  EXPECT_EQ(section->Items().size(), 30u);
  // Set values appear as ATSn=value in the command column. S12 was not changed and shows its
  // default of 0.
  EXPECT_NE(text.find("Connection attemps                = 9               (ATS7=9)\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Command Mode Diagnostics          = 0               (ATS12=0)\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("State of Digital Input            = 1               (ATS33=1)\r\n"),
            std::string::npos);
}

TEST(BuildConfigurationSummary, BroadcastSettingsOnlyOnRequestInUnacknowledgedMode) {
  struct Case {
    std::string_view name;
    int mode;
    bool withBroadcast;
    bool shown;
  };
  // Only mode 0 with the flag set shows the section. The top level then holds 12 items instead of
  // 11, and none of them is a compound report.
  const Case cases[] = {
      {"mode_0_on_request", 0, true, true},
      {"not_requested", 0, false, false},
      {"acknowledged_mode", 1, true, false},
      {"host_protocol_mode", 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TK762Runit unit(Host());
    // A fresh unit for each case, so that only the operating mode differs from the default.
    unit.Edited.Configuration.OperatingMode = c.mode;
    const auto report = unit.BuildConfigurationSummary(0, c.withBroadcast, kModeNames);
    EXPECT_EQ(FindSection(*report, "Broadcast Settings") != nullptr, c.shown);
    EXPECT_EQ(report->CountCompoundReports(), 0);
    EXPECT_EQ(report->Items().size(), c.shown ? 12u : 11u);
  }
}

TEST(TFieldReport762RMOperationMode, NamesTheModeByConnectTypeOrFromTheSettings) {
  struct Case {
    int mode;
    int connectType;
    std::string_view display;
  };
  // The acknowledged names follow the connect types that the modem page sets.
  const Case cases[] = {
      {0, 0, "UnAck Single Connect"},
      {0, 1, "UnAck Auto Online"},
      {0, 2, "UnAck - ERROR"},
      {1, 0, "Ack Single Connect"},
      {1, 1, "Ack Auto Dial"},
      {1, 2, "Ack Auto Answer"},
      {2, 1, "OPR Mode A"},
      {3, 1, "OPR Mode B"},
      {4, 1, "ERROR - Mode not recognised"},
      {0, 3, "ERROR - Mode not recognised"},
      {-1, 0, "ERROR - Mode not recognised"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "&M" << c.mode << " &L" << c.connectType);
    const TFieldReport762RMOperationMode row(0, c.mode, c.connectType, kModeNames);
    EXPECT_EQ(row.DisplayValue, c.display);
    // The command column joins both settings even when the display is an error, e.g. mode 1 with
    // connect type 2 gives "AT&M1, AT&L2".
    EXPECT_EQ(row.CommandColumn(),
              "AT&M" + std::to_string(c.mode) + ", AT&L" + std::to_string(c.connectType));
  }

  // The constructor without a connect type names only the mode, and its command column holds AT&M
  // alone. Modes 2 and 3 still take their names from kModeNames.
  const Case shortForms[] = {
      {0, 0, "Unacknowledge Mode"},
      {1, 0, "Acknowledge Mode"},
      {3, 0, "OPR Mode B"},
      {5, 0, "ERROR - Mode not recognised"},
  };
  for (const auto& c : shortForms) {
    SCOPED_TRACE(testing::Message() << "&M" << c.mode);
    const TFieldReport762RMOperationMode row(0, c.mode, kModeNames);
    EXPECT_EQ(row.DisplayValue, c.display);
    EXPECT_EQ(row.CommandColumn(), "AT&M" + std::to_string(c.mode));
  }
}

}  // namespace
}  // namespace model
