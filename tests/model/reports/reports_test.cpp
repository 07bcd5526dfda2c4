/*
 * Tests how the report classes lay out text. This covers a TFieldReport row with its padded label,
 * value and units columns and its command column, the boolean row, a TSimpleReport aligning its
 * rows, a TCompoundReport nesting sections, and a TSystemReport putting unit summaries on pages.
 * Items are added with Add, which either builds an item from arguments or takes a ready
 * unique_ptr. Text comes from GetText(prefix, suffix) or from GetPagedText.
 */
#include "model/reports/reports.h"

#include <gtest/gtest.h>

#include <string>

#include "model/reports/system_report.h"

namespace model {
namespace {

// One row case: the constructor's arguments, the query flag set after construction, and the
// expected line.
struct RowCase {
  std::string_view name;
  std::string label, display, units, command, raw;
  bool query;
  std::string line;  // formatted with the widths {6, 5, 6}
};

TEST(TFieldReport, FormatLinePadsColumnsAndBuildsTheCommandColumn) {
  // Worked layout of the Time row: "Time" padded to 6, then " = ", then "60" padded to 5, a blank,
  // "(Sec)" padded to 6, then the command column. A row without units gets six blanks in place of
  // that column. A label or value longer than its width runs on uncut and pushes the later columns
  // right.
  const RowCase cases[] = {
      {"register_takes_equals", "S7", "5", "", "ATS7", "5", false,
       "S7     = 5           (ATS7=5)\r\n"},
      {"plain_command_no_operator", "Addr", "1", "", "AT&U", "1", false,
       "Addr   = 1           (AT&U1)\r\n"},
      {"routing_entry_takes_equals", "&P3", "5:3,12", "", "AT&P3", "5:3,12", false,
       "&P3    = 5:3,12       (AT&P3=5:3,12)\r\n"},
      {"operator_test_ignores_case", "S7", "5", "", "ats7", "5", false,
       "S7     = 5           (ats7=5)\r\n"},
      // Stored numbers are "&Zn=" on the unit, so the report shows them that way.
      {"stored_number_takes_equals", "&Z1", "3,12", "", "AT&Z1", "3,12", false,
       "&Z1    = 3,12        (AT&Z1=3,12)\r\n"},
      {"units_in_parentheses", "Time", "60", "Sec", "AT\\T", "60", false,
       "Time   = 60    (Sec) (AT\\T60)\r\n"},
      {"raw_value_differs_from_display", "Echo", "Enabled", "", "ATE", "1", false,
       "Echo   = Enabled       (ATE1)\r\n"},
      {"query_register", "S9", "17", "-dBm", "ATS9", "17", true,
       "S9     = 17    (-dBm)(ATS9? -> 17)\r\n"},
      {"query_atp", "Power", "2", "", "ATP", "2", true, "Power  = 2           (ATP? -> 2)\r\n"},
      {"query_other_has_no_question_mark", "Addr", "1", "", "AT&U", "1", true,
       "Addr   = 1           (AT&U -> 1)\r\n"},
      {"no_command_no_last_column", "Band", "Wide", "", "", "Wide", false,
       "Band   = Wide        \r\n"},
      {"wide_label_not_cut", "LongLabel", "1", "", "ATX", "1", false,
       "LongLabel = 1           (ATX1)\r\n"},
  };
  // The command column is the command followed by the raw value, with "=" between them for
  // S-registers and &P and &Z entries. With QueryFlag set it shows "? -> value" for S-registers
  // and ATP, and only " -> value" for other commands.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFieldReport row(0, c.label, c.display, c.units, c.command, c.raw);
    row.QueryFlag = c.query;
    EXPECT_EQ(row.FormatLine({6, 5, 6}, ""), c.line);
  }
}

TEST(TFieldReport, ConstructorsFillRawAndDisplayValue) {
  // The one-text constructor leaves the label and command empty, so the line starts with six
  // blanks and has no command column.
  const TFieldReport bare(0, "x");
  EXPECT_EQ(bare.FormatLine({6, 5, 6}, ""), "       = x           \r\n");
  // When no raw value is given, RawValue is the display value.
  const TFieldReport full(0, "Band", "Narrow", "", "");
  EXPECT_EQ(full.RawValue, "Narrow");
  // A boolean row puts 1 or 0 after the command as its raw value. The suffix "#" follows the line
  // end.
  const TFieldReportBoolean off(0, "Echo", false, "ATE");
  EXPECT_EQ(off.FormatLine({6, 5, 6}, "#"), "Echo   = Diabled       (ATE0)\r\n#");
  const TFieldReportBoolean on(0, "Echo", true, "ATE");
  EXPECT_EQ(on.CommandColumn(), "ATE1");
  EXPECT_EQ(on.DisplayValue, "Enabled");
}

// A section of two rows (one with units), a note and a nested section.
std::unique_ptr<TSimpleReport> SmallSection(std::string title) {
  auto section = std::make_unique<TSimpleReport>(0, std::move(title));
  section->Add<TFieldReport>(0, "Baud_Rate", "9600", "BPS", "ATR", "5");
  section->Add<TReportNote>(0, "a note");
  section->Add<TFieldReport>(0, "Type", "N_8_1", "", "AT&A", "0");
  section->Add<TSimpleReport>(0, "Nested");
  return section;
}

TEST(TSimpleReport, AlignsRowsAndAddsPrefixAndSuffix) {
  const auto section = SmallSection("RS485");
  // Widths 9, 5 and 3 + 3; the suffix follows each row's line end, the prefix starts each line;
  // a nested section shows nothing in a simple one.
  EXPECT_EQ(section->GetText("> ", "#"),
            "> RS485\r\n"
            "> Baud_Rate = 9600  (BPS) (ATR5)\r\n#"
            "> a note\r\n"
            "> Type      = N_8_1       (AT&A0)\r\n#");
  EXPECT_EQ(section->GetText("", ""),
            "RS485\r\n"
            "Baud_Rate = 9600  (BPS) (ATR5)\r\n"
            "a note\r\n"
            "Type      = N_8_1       (AT&A0)\r\n");
}

// Widths count characters, not bytes. "Größe" is 5 characters in 7 bytes, so it takes one blank of
// padding to reach the label width of 6 set by "Length".
TEST(TSimpleReport, ColumnsCountCharactersNotBytes) {
  TSimpleReport section(0, "S");
  section.Add<TFieldReport>(0, "Größe", "ü", "", "ATA", "1");
  section.Add<TFieldReport>(0, "Length", "ab", "", "ATB", "2");
  EXPECT_EQ(section.GetText("", ""),
            "S\r\n"
            "Größe  = ü     (ATA1)\r\n"
            "Length = ab    (ATB2)\r\n");
  // The label width is 6, from "Length", not the 7 bytes of "Größe".
  EXPECT_EQ(section.ColumnWidths(0).Label, 6);
}

TEST(TCompoundReport, NestsSectionsAfterABlankLineWithoutTheUnitsMargin) {
  TCompoundReport report(0, "Summary");
  // Each nested section begins after a blank line that carries no prefix, and aligns its rows on
  // its own widths.
  report.Add<TFieldReport>(0, "Unit_Address", "1", "", "AT&U");
  report.Add<TFieldReport>(0, "Duty", "100", "%", "AT#D");
  report.Add(SmallSection("RS485"));
  report.Add<TReportNote>(0, "closing note");
  // The compound's units width is that of "%" alone, so its last column is not aligned.
  EXPECT_EQ(report.GetText("> ", ""),
            "> Summary\r\n"
            "> Unit_Address = 1    (AT&U1)\r\n"
            "> Duty         = 100 (%)(AT#D100)\r\n"
            "\r\n"
            "> RS485\r\n"
            "> Baud_Rate = 9600  (BPS) (ATR5)\r\n"
            "> a note\r\n"
            "> Type      = N_8_1       (AT&A0)\r\n"
            "> closing note\r\n");
}

// One compound report per unit. These compound items are what TSystemReport counts and starts
// pages for.
std::unique_ptr<TCompoundReport> UnitSummary(const std::string& name) {
  auto unit = std::make_unique<TCompoundReport>(0, "Summary - " + name);
  unit->Add<TFieldReport>(0, "Unit_Address", "1", "", "AT&U");
  return unit;
}

// Puts a plain section between the first two units, so the paged text shows that it starts no
// page.
std::unique_ptr<TSystemReport> ThreeUnitSystem() {
  auto report = std::make_unique<TSystemReport>(0, "System");
  report->Add<TFieldReport>(0, "System Address", "7", "", "");
  report->Add(UnitSummary("a"));
  report->Add<TSimpleReport>(0, "Plain section");
  report->Add(UnitSummary("b"));
  report->Add(UnitSummary("c"));
  return report;
}

TEST(TSystemReport, PagedTextStartsAPageForEachUnitAfterTheFirst) {
  const auto system = ThreeUnitSystem();
  const TSystemReport& report = *system;
  // Only the three compound items count; the field row and the plain section do not.
  EXPECT_EQ(report.CountCompoundReports(), 3);
  // Nested reports lose the prefix; a plain section starts no page.
  EXPECT_EQ(report.GetPagedText("> ", "", true),
            "Page 1 of 3\r\n\r\n"
            "> System\r\n"
            "> System Address = 7 \r\n"
            "\r\n"
            "Summary - a\r\n"
            "Unit_Address = 1 (AT&U1)\r\n"
            "\r\n"
            "Plain section\r\n"
            "\fPage 2 of 3\r\n\r\n"
            "\r\n"
            "Summary - b\r\n"
            "Unit_Address = 1 (AT&U1)\r\n"
            "\fPage 3 of 3\r\n\r\n"
            "\r\n"
            "Summary - c\r\n"
            "Unit_Address = 1 (AT&U1)\r\n");
}

TEST(TSystemReport, TextIsTheUnpagedText) {
  const auto system = ThreeUnitSystem();
  const TSystemReport& report = *system;
  // Called through the base reference, GetText still prints the nested unit summaries, which a
  // plain simple section would leave out.
  const TSimpleReport& asSection = report;
  const std::string text = asSection.GetText("", "");
  // With paging off, GetPagedText gives the same text, with no page headers or form feeds.
  EXPECT_EQ(text, report.GetPagedText("", "", false));
  EXPECT_EQ(text.find("Page"), std::string::npos);
  EXPECT_EQ(text.find('\f'), std::string::npos);
  EXPECT_TRUE(text.starts_with("System\r\nSystem Address = 7 \r\n\r\nSummary - a\r\n"));
}

}  // namespace
}  // namespace model
