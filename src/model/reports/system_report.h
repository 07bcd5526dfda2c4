#pragma once

#include <string>
#include <string_view>

#include "model/reports/reports.h"

namespace model {

// The report of a whole system: its own rows, then the summary of each unit, each of which can
// start a page of its own.
class TSystemReport : public TCompoundReport {
 public:
  using TCompoundReport::TCompoundReport;

  // The unpaged text.
  std::string GetText(std::string_view prefix, std::string_view suffix) const override;
  // Paged, the text starts with "Page 1 of n" (n the number of nested compound reports) and each
  // nested compound report from the second on starts a page: a form feed and "Page k of n".
  // Nested reports are made without the prefix.
  std::string GetPagedText(std::string_view prefix, std::string_view suffix, bool paged) const;
};

}  // namespace model
