// The system report: its title, the system address row and each unit's summary in order.
#include "ui/system/system_reports.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemReports, TheSystemReportHoldsTheAddressAndEachUnitsSummary) {
  model::NullUnitHost host;
  model::TK762Runit north(host), south(host);
  north.Name = "North";
  south.Name = "South";
  const auto report =
      ui::systemreports::BuildSystemReport("/tmp/plant.762S", 4660, {&north, nullptr, &south}, {"A", "B"});
  const std::string text = report->GetText("", "");
  EXPECT_EQ(text.rfind("762RM Configuration System Utility Report - '/tmp/plant.762S'\r\n", 0), 0u)
      << text.substr(0, 80);
  EXPECT_NE(text.find("System Address = 4660"), std::string::npos);
  const auto northAt = text.find("762RM Configuration Summary - North\r\n");
  const auto southAt = text.find("762RM Configuration Summary - South\r\n");
  ASSERT_NE(northAt, std::string::npos);
  ASSERT_NE(southAt, std::string::npos);
  EXPECT_LT(northAt, southAt);
  EXPECT_EQ(report->CountCompoundReports(), 2);
  // Each unit's part is its own summary, exactly.
  EXPECT_NE(text.find(ui::systemreports::BuildUnitReport(south, {"A", "B"})->GetText("", "")),
            std::string::npos);
}

}  // namespace
