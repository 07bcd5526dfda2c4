#pragma once
// The reports of the system tree's Report command, built without a window: a unit's
// configuration summary, and the system report (the system address, then each unit's summary).
// The report window shows them.

#include <memory>
#include <string>
#include <vector>

#include "model/reports/system_report.h"
#include "model/unit/unit_model.h"

namespace ui::systemreports {

// "762RM Configuration System Utility Report - '<file name>'".
std::string SystemReportTitle(const std::string& fileName);

// A unit's summary, with its broadcast settings when its operating mode has them.
std::unique_ptr<model::TCompoundReport> BuildUnitReport(
    const model::TK762Runit& unit, const std::vector<std::string>& operatingModeNames);

// The system report: the "System Address" row and the summary of each unit in order (units that
// are null are left out).
std::unique_ptr<model::TSystemReport> BuildSystemReport(
    const std::string& fileName, int systemAddress,
    const std::vector<const model::TK762Runit*>& units,
    const std::vector<std::string>& operatingModeNames);

}  // namespace ui::systemreports
