/*
 * Builds the Report command's reports from unit models: one unit's configuration summary, or a
 * system report headed by the file name and system address with each unit's summary after it.
 */
#include "ui/system/system_reports.h"

#include "model/reports/unit_report_rows.h"

namespace ui::systemreports {

namespace {

constexpr int kReportTag = 0;
constexpr bool kWithBroadcast = true;

}  // namespace

std::string SystemReportTitle(const std::string& fileName) {
  return "762RM Configuration System Utility Report - '" + fileName + "'";
}

std::unique_ptr<model::TCompoundReport> BuildUnitReport(
    const model::TK762Runit& unit, const std::vector<std::string>& operatingModeNames) {
  // Every summary is requested the same way, with the same tag and broadcast flag.
  return unit.BuildConfigurationSummary(kReportTag, kWithBroadcast, operatingModeNames);
}

std::unique_ptr<model::TSystemReport> BuildSystemReport(
    const std::string& fileName, int systemAddress,
    const std::vector<const model::TK762Runit*>& units,
    const std::vector<std::string>& operatingModeNames) {
  auto report = std::make_unique<model::TSystemReport>(kReportTag, SystemReportTitle(fileName));
  // The address row comes before any unit summary, so an empty unit list still gives a report
  // holding that row alone.
  report->Add<model::TFieldReport762RMInteger>(kReportTag, "System Address", systemAddress, "");
  for (const model::TK762Runit* unit : units) {
    // Null entries are skipped, so the report keeps the order of the remaining units.
    if (unit != nullptr) report->Add(BuildUnitReport(*unit, operatingModeNames));
  }
  return report;
}

}  // namespace ui::systemreports
