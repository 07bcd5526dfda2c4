/*
 * Renders a system report, either whole or split into printed pages, with one page per nested
 * compound report. It lays out items like TCompoundReport, except that nested sections get an
 * empty prefix. When paged, each compound section from the second on starts with a form feed and
 * its page header.
 */
#include "model/reports/system_report.h"

namespace model {
namespace {

constexpr char kFormFeed = '\f';

std::string PageHeader(int page, int pages) {
  return "Page " + std::to_string(page) + " of " + std::to_string(pages) +
         std::string(kReportLineEnd) + std::string(kReportLineEnd);
}

}  // namespace

std::string TSystemReport::GetText(std::string_view prefix, std::string_view suffix) const {
  return GetPagedText(prefix, suffix, false);
}

std::string TSystemReport::GetPagedText(std::string_view prefix, std::string_view suffix,
                                        bool paged) const {
  const int pages = paged ? CountCompoundReports() : 0;
  std::string text = paged ? PageHeader(1, pages) : std::string();
  text += prefix;
  text += Title;
  text += kReportLineEnd;
  const TColumnWidths widths = ColumnWidths(UnitsMargin());
  int compoundsSeen = 0;
  for (const auto& item : Items()) {
    const auto* section = dynamic_cast<const TSimpleReport*>(item.get());
    if (section == nullptr) {
      AppendItemText(*item, widths, prefix, suffix, text);
      continue;
    }
    // The first unit shares the first page with the system's own rows.
    if (paged && dynamic_cast<const TCompoundReport*>(section) != nullptr && ++compoundsSeen > 1) {
      text += kFormFeed;
      text += PageHeader(compoundsSeen, pages);
    }
    text += kReportLineEnd;
    text += section->GetText("", suffix);
  }
  return text;
}

}  // namespace model
