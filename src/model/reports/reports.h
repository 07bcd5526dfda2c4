#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The report model from which every text report is produced: field rows, free notes and
// sections, turned into plain text with aligned columns. Lines end in CR LF, the line end of the
// report files users keep and exchange. Nothing here throws but std::bad_alloc.
namespace model {

inline constexpr std::string_view kReportLineEnd = "\r\n";

// Anything a report section holds: a field row, a note or a nested section. The tag is an owner
// or context value given by the creator; the reports themselves never read it.
class TReportItem {
 public:
  explicit TReportItem(int tag) : Tag(tag) {}
  TReportItem(const TReportItem&) = delete;
  TReportItem& operator=(const TReportItem&) = delete;
  virtual ~TReportItem() = default;

  int Tag;
};

// The widths of a section's first three columns (label, display value, units), in characters.
struct TColumnWidths {
  int Label = 0;
  int Value = 0;
  int Units = 0;
};

// One setting as a row: label = display value, then its units and its AT command in parentheses.
class TFieldReport : public TReportItem {
 public:
  // A bare value: display and raw value alike, no label, units or command.
  TFieldReport(int tag, std::string value);
  // The raw value is the display value.
  TFieldReport(int tag, std::string label, std::string displayValue, std::string units,
               std::string command);
  TFieldReport(int tag, std::string label, std::string displayValue, std::string units,
               std::string command, std::string rawValue);

  // The units text.
  virtual std::string GetValueText() const;
  // What the last column shows: "ATS7=5", "AT&U1", "ATS9? -> 17".
  std::string CommandColumn() const;
  // The row padded to the widths, ending in CR LF and then the suffix.
  virtual std::string FormatLine(const TColumnWidths& widths, std::string_view suffix) const;

  bool QueryFlag = false;  // a read-only value: the command column asks for it
  std::string RawValue;    // the value as the command carries it
  std::string Label;
  std::string DisplayValue;  // the value as the user reads it
  std::string Command;       // the AT command of the setting, "AT&U"
  std::string Units;
};

// A boolean: raw value "1"/"0", display value "Enabled"/"Diabled".
class TFieldReportBoolean : public TFieldReport {
 public:
  TFieldReportBoolean(int tag, std::string label, bool value, std::string command);
};

// A line of free text.
class TReportNote : public TReportItem {
 public:
  TReportNote(int tag, std::string text) : TReportItem(tag), Text(std::move(text)) {}
  // The text and CR LF.
  std::string FormatLine() const;

  std::string Text;
};

// A section: a title and its items in order. It owns its items. Field rows and notes give its
// text; a nested section shows only in a compound report.
class TSimpleReport : public TReportItem {
 public:
  TSimpleReport(int tag, std::string title) : TReportItem(tag), Title(std::move(title)) {}

  // The title line and one line per row or note, each after the prefix; see FormatLine for the
  // suffix.
  virtual std::string GetText(std::string_view prefix, std::string_view suffix) const;

  // Adds an item and returns it.
  template <typename Item, typename... Args>
  Item& Add(Args&&... args) {
    auto item = std::make_unique<Item>(std::forward<Args>(args)...);
    Item& added = *item;
    items_.push_back(std::move(item));
    return added;
  }
  TReportItem& Add(std::unique_ptr<TReportItem> item);

  const std::vector<std::unique_ptr<TReportItem>>& Items() const { return items_; }
  // The number of items that are compound reports (system reports included).
  int CountCompoundReports() const;
  // The widest label, display value and units text among the field rows (0 when there are none),
  // the units width raised by the margin.
  TColumnWidths ColumnWidths(int unitsMargin) const;

  std::string Title;

 protected:
  // A simple section leaves room for the parentheses around the units and a blank after them; a
  // compound one does not, so its last column is not aligned.
  virtual int UnitsMargin() const { return 3; }
  // Adds the text of one item: field rows and notes after the prefix; other items nothing.
  virtual void AppendItemText(const TReportItem& item, const TColumnWidths& widths,
                              std::string_view prefix, std::string_view suffix,
                              std::string& text) const;

 private:
  std::vector<std::unique_ptr<TReportItem>> items_;
};

// A section with sub-sections: each nested section follows a blank line, with the same prefix and
// suffix.
class TCompoundReport : public TSimpleReport {
 public:
  using TSimpleReport::TSimpleReport;

 protected:
  int UnitsMargin() const override { return 0; }
  void AppendItemText(const TReportItem& item, const TColumnWidths& widths, std::string_view prefix,
                      std::string_view suffix, std::string& text) const override;
};

// The small texts that report rows show.
namespace SimpleReports {

std::string_view YesNoText(bool flag);      // "Yes"/"No"
std::string_view EnabledText(bool flag);    // "Enabled"/"Diabled"
std::string_view BoolDigitText(bool flag);  // "1"/"0"

// Characters of a UTF-8 text, which the columns are aligned by.
int TextWidth(std::string_view text);

}  // namespace SimpleReports

}  // namespace model
