/*
 * Turns a tree of report items into aligned plain text. A section owns its items and writes its
 * title, then measures its own field rows with ColumnWidths and hands each item to the virtual
 * AppendItemText. A compound section overrides that step so it can recurse into nested sections.
 * Rows build their lines from the shared widths, counted in UTF-8 characters, so every row of one
 * section lines up.
 */
#include "model/reports/reports.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace model {
namespace {

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [text](std::string_view p) { return text.starts_with(p); });
}

// Commands that take their value after "=": the registers, the routing entries and the stored
// numbers. The stored numbers are written "&Z0=" everywhere else too, so "AT&Z03,12" would name
// a command the unit does not know.
bool TakesEquals(std::string_view command) {
  return StartsWithAny(platform::AsciiUppered(command), {"ATS", "AT&P", "AT&Z"});
}

// Commands that are asked with "?" when their value is read-only.
bool AsksWithQuestionMark(std::string_view command) {
  return StartsWithAny(platform::AsciiUppered(command), {"ATS", "ATP"});
}

// Pads by characters, not bytes, and never truncates: a column wider than its width goes in whole
// and pushes the rest of the line right. Example: width 10 and "Baud" add six blanks.
void AppendPadded(std::string& text, std::string_view column, int width) {
  text += column;
  const int fill = width - SimpleReports::TextWidth(column);
  if (fill > 0) text.append(static_cast<std::size_t>(fill), ' ');
}

}  // namespace

// --- Field rows ---

TFieldReport::TFieldReport(int tag, std::string value)
    : TReportItem(tag), RawValue(value), DisplayValue(std::move(value)) {}

TFieldReport::TFieldReport(int tag, std::string label, std::string displayValue, std::string units,
                           std::string command)
    : TReportItem(tag),
      RawValue(displayValue),
      Label(std::move(label)),
      DisplayValue(std::move(displayValue)),
      Command(std::move(command)),
      Units(std::move(units)) {}

TFieldReport::TFieldReport(int tag, std::string label, std::string displayValue, std::string units,
                           std::string command, std::string rawValue)
    : TReportItem(tag),
      RawValue(std::move(rawValue)),
      Label(std::move(label)),
      DisplayValue(std::move(displayValue)),
      Command(std::move(command)),
      Units(std::move(units)) {}

std::string TFieldReport::GetValueText() const { return Units; }

// A query row shows the command, a "?" for S and P commands, then an arrow and the value. Any
// other row joins the command and the raw value, with "=" only where TakesEquals allows it, so
// "AT&U" with "1" gives "AT&U1".
std::string TFieldReport::CommandColumn() const {
  if (QueryFlag) {
    return Command + (AsksWithQuestionMark(Command) ? "?" : "") + " -> " + RawValue;
  }
  return Command + (TakesEquals(Command) ? "=" : "") + RawValue;
}

std::string TFieldReport::FormatLine(const TColumnWidths& widths, std::string_view suffix) const {
  const std::string units = GetValueText();
  const std::string command = CommandColumn();
  std::string line;
  AppendPadded(line, Label, widths.Label);
  line += " = ";
  AppendPadded(line, DisplayValue, widths.Value);
  line += ' ';
  // The parentheses are added before padding, so a simple section's margin of 3 covers both of
  // them and one blank. Example: units "BPS" give width 6, which is "(BPS)" and one blank.
  AppendPadded(line, units.empty() ? std::string() : "(" + units + ")", widths.Units);
  // A row without a command of its own shows its value once.
  if (command != DisplayValue) line += "(" + command + ")";
  line += kReportLineEnd;
  line += suffix;
  return line;
}

// The value column shows the word and the command column the digit, as "AT&U1"; the row has no
// units.
TFieldReportBoolean::TFieldReportBoolean(int tag, std::string label, bool value,
                                         std::string command)
    : TFieldReport(tag, std::move(label), std::string(SimpleReports::EnabledText(value)), "",
                   std::move(command), std::string(SimpleReports::BoolDigitText(value))) {}

std::string TReportNote::FormatLine() const { return Text + std::string(kReportLineEnd); }

// --- Sections ---

TReportItem& TSimpleReport::Add(std::unique_ptr<TReportItem> item) {
  items_.push_back(std::move(item));
  return *items_.back();
}

// Counts by dynamic type, so a TSystemReport or any other class derived from TCompoundReport
// counts too.
int TSimpleReport::CountCompoundReports() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& item) {
    return dynamic_cast<const TCompoundReport*>(item.get()) != nullptr;
  }));
}

// Only direct field rows are measured; nested sections measure their own rows when they write
// their text.
TColumnWidths TSimpleReport::ColumnWidths(int unitsMargin) const {
  TColumnWidths widths;
  bool anyRow = false;
  for (const auto& item : items_) {
    const auto* row = dynamic_cast<const TFieldReport*>(item.get());
    if (row == nullptr) continue;
    anyRow = true;
    widths.Label = std::max(widths.Label, SimpleReports::TextWidth(row->Label));
    widths.Value = std::max(widths.Value, SimpleReports::TextWidth(row->DisplayValue));
    widths.Units = std::max(widths.Units, SimpleReports::TextWidth(row->GetValueText()));
  }
  // The margin is added only when a row exists, so a section holding only notes keeps every width
  // at 0.
  if (anyRow) widths.Units += unitsMargin;
  return widths;
}

// A compound section reuses this through the virtual UnitsMargin and AppendItemText.
std::string TSimpleReport::GetText(std::string_view prefix, std::string_view suffix) const {
  std::string text(prefix);
  text += Title;
  text += kReportLineEnd;
  const TColumnWidths widths = ColumnWidths(UnitsMargin());
  for (const auto& item : items_) AppendItemText(*item, widths, prefix, suffix, text);
  return text;
}

void TSimpleReport::AppendItemText(const TReportItem& item, const TColumnWidths& widths,
                                   std::string_view prefix, std::string_view suffix,
                                   std::string& text) const {
  if (const auto* row = dynamic_cast<const TFieldReport*>(&item)) {
    text += prefix;
    text += row->FormatLine(widths, suffix);
  } else if (const auto* note = dynamic_cast<const TReportNote*>(&item)) {
    text += prefix;
    text += note->FormatLine();
  }
}

// Each nested section, simple or compound, follows a blank line and aligns with its own widths;
// the widths passed here serve only this section's rows.
void TCompoundReport::AppendItemText(const TReportItem& item, const TColumnWidths& widths,
                                     std::string_view prefix, std::string_view suffix,
                                     std::string& text) const {
  if (const auto* section = dynamic_cast<const TSimpleReport*>(&item)) {
    text += kReportLineEnd;
    text += section->GetText(prefix, suffix);
  } else {
    TSimpleReport::AppendItemText(item, widths, prefix, suffix, text);
  }
}

// --- Texts ---

namespace SimpleReports {

std::string_view YesNoText(bool flag) { return flag ? "Yes" : "No"; }
std::string_view EnabledText(bool flag) { return flag ? "Enabled" : "Diabled"; }
std::string_view BoolDigitText(bool flag) { return flag ? "1" : "0"; }

// Example: "Größe" is 7 bytes but 5 characters, because ö and ß each take a lead byte and one
// continuation byte.
int TextWidth(std::string_view text) {
  // Every byte but a UTF-8 continuation byte starts a character.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace SimpleReports

}  // namespace model
