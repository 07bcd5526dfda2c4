#pragma once
// The builders of the modem page's parts: each makes one tab page or group of controls, names
// every control and fills in the pointers of PageControls the page's code needs.

#include <string>
#include <vector>

#include "ui/pages/page_controls.h"

class QGroupBox;
class QStatusBar;
class QWidget;

namespace ui::page {

QWidget* BuildRadioStatsTab(PageControls& c);
QWidget* BuildRadioTab(PageControls& c);
// "Modem": the "General" and "Routing" pages in a tab widget of their own.
QWidget* BuildModemTab(PageControls& c);
QWidget* BuildGeneralPage(PageControls& c);
QWidget* BuildRoutingPage(PageControls& c);
QWidget* BuildRS232Tab(PageControls& c);
QWidget* BuildRS485Tab(PageControls& c);
QWidget* BuildSRegsTab(PageControls& c);
QWidget* BuildConfigSettingsTab(PageControls& c);
QWidget* BuildDioTab(PageControls& c);

// The six mode buttons in their three groups; the "OPR Mode" group only with host protocols.
QGroupBox* BuildOperatingModeGroup(PageControls& c, const std::vector<std::string>& protocols);
QGroupBox* BuildModeSettingsGroup(PageControls& c);
// The log of the links and, in development, the two command edits.
QWidget* BuildLogGroup(PageControls& c);
QStatusBar* BuildStatusBar(PageControls& c);

}  // namespace ui::page
