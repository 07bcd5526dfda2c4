// "Mode Settings": what the chosen operating mode uses: the stored numbers Z0 to Z3 (or the OPR
// paths), the connection attempts and DTR delay, the link-check and inactivity times, and the
// broadcast settings. Which of them show is the mode's (ModeDetailsFor).
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"
#include "ui/widgets/text_controls.h"

namespace ui::page {
namespace {

// Builds the "Mode Settings" group box: a row with a four-row grid of stored-number edits on the
// left and, on the right, a column holding the connection panel, the time-out panel and the
// broadcast group. Every builder parents its widgets to the group and stores them in
// ModeSettingsControls, so the page can reach them later by field rather than by searching the
// tree. The two panels are plain widgets that get their grid from BuildPanel, and their builders
// fetch that grid back through layout(). BuildModeSettingsGroup is the only entry point and calls
// the builders in this order.
constexpr const char* kZCaptions[] = {"Z0", "Z1", "Z2", "Z3"};
constexpr const char* kZEdits[] = {"Edit_Z0", "Edit_Z1", "Edit_Z2", "Edit_Z3"};
constexpr const char* kZLabels[] = {"Label_Z0", "Label_Z1", "Label_Z2", "Label_Z3"};
constexpr const char* kZButtons[] = {"Button_Z0", "Button_Z1", "Button_Z2", "Button_Z3"};

// Returns a layout with no parent; it gets one only when the caller adds it to the group's row.
// Columns are 0 label, 1 edit and 2 "..." button, and column 3 holds the port labels on rows 0 and
// 3.
QGridLayout* BuildStoredNumbers(QWidget* group, ModeSettingsControls& m) {
  auto* grid = new QGridLayout;
  // The bound 4 must match the four name arrays above and the size of zEdits, zLabels and
  // zButtons, because all of them are indexed with i.
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(kZEdits[i]);
    edit->setMinimumWidth(120);
    m.zEdits[i] = edit;
    m.zLabels[i] = NameByLabel(MakeLabel(group, kZCaptions[i], kZLabels[i]), edit);
    m.zButtons[i] = MakeButton(group, kZButtons[i], kEllipsis);
    m.zButtons[i]->setMaximumWidth(30);
    NamePathButton(m.zButtons[i], PageText(kZCaptions[i]));
    grid->addWidget(m.zLabels[i], i, 0);
    grid->addWidget(edit, i, 1);
    grid->addWidget(m.zButtons[i], i, 2);
  }
  // Only Z0 gets a hint tooltip; the other three edits have none.
  m.zEdits[0]->setToolTip(PageText(kZ0Hint));
  m.Label_RS232 = MakeLabel(group, kRS232Path, "Label_RS232");
  m.Label_RS485 = MakeLabel(group, kRS485Path, "Label_RS485");
  // The OPR paths button takes the place of "RS232 path", which OPR mode hides.
  m.Button_Routingpaths2 = MakeButton(group, "Button_Routingpaths2", kOPRPaths);
  grid->addWidget(m.Label_RS232, 0, 3);
  // The label and the button share cell (0, 3), so the grid draws them on top of each other, and
  // only one of them should be visible at a time.
  grid->addWidget(m.Button_Routingpaths2, 0, 3);
  grid->addWidget(m.Label_RS485, 3, 3);
  return grid;
}

// The grid gets zero margins so the panel's rows line up with the group's other contents, and it
// stays reachable through panel->layout().
QWidget* BuildPanel(QWidget* group, const char* name) {
  auto* panel = new QWidget(group);
  panel->setObjectName(name);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  return panel;
}

QWidget* BuildConnection(QWidget* group, ModeSettingsControls& m) {
  m.Panel_Connection = BuildPanel(group, "Panel_Connection");
  // The static_cast relies on BuildPanel having installed a QGridLayout on this panel.
  auto* grid = static_cast<QGridLayout*>(m.Panel_Connection->layout());
  AddGridRow(grid, 0, m.Panel_Connection, kConnectionAttempts,
             MakeBoundSpin(m.Panel_Connection, "SpinEdit_Retries"), kS7);
  AddGridRow(grid, 1, m.Panel_Connection, kDTRDisconnectDelay,
             MakeBoundSpin(m.Panel_Connection, "SpinEdit_DtrLossTimeOut"), kS10, kX10ms);
  return m.Panel_Connection;
}

QWidget* BuildTimeOuts(QWidget* group, ModeSettingsControls& m) {
  m.Panel_TimeOuts = BuildPanel(group, "Panel_TimeOuts");
  auto* grid = static_cast<QGridLayout*>(m.Panel_TimeOuts->layout());
  AddGridRow(grid, 0, m.Panel_TimeOuts, kLinkCheckTime,
             MakeBoundSpin(m.Panel_TimeOuts, "SpinEdit_LinkCheckTimeOut"), kSecondsS6);
  AddGridRow(grid, 1, m.Panel_TimeOuts, kInactivityTimeout,
             MakeBoundSpin(m.Panel_TimeOuts, "SpinEdit_InactivityTimeout"), kSecondsT);
  return m.Panel_TimeOuts;
}

QWidget* BuildBroadcast(QWidget* group, ModeSettingsControls& m) {
  m.GroupBox_Broadcast = MakeGroup(group, "GroupBox_Broadcast", kBroadcastSettings);
  auto* grid = new QGridLayout(m.GroupBox_Broadcast);
  // The check boxes span three columns so their captions are not squeezed into the label column of
  // the spin row below.
  grid->addWidget(MakeCheck(m.GroupBox_Broadcast, "CheckBox_RepeatWild", kForwardBroadcast), 0,
                  0, 1, 3);
  grid->addWidget(MakeCheck(m.GroupBox_Broadcast, "CheckBox_RepeatSerial", kCopyBroadcast), 1,
                  0, 1, 3);
  AddGridRow(grid, 2, m.GroupBox_Broadcast, kHop,
             MakeBoundSpin(m.GroupBox_Broadcast, "SpinEdit_RepeaterHops"));
  // Column 2 takes the spare width, which keeps the hop label and spin packed to the left.
  grid->setColumnStretch(2, 1);
  return m.GroupBox_Broadcast;
}

}  // namespace

QGroupBox* BuildModeSettingsGroup(PageControls& c) {
  ModeSettingsControls& m = c.modeSettings;
  // The group is built without a parent; it gets one when the page adds it to a layout.
  m.GroupBox_OpModeDetails = MakeGroup(nullptr, "GroupBox_OpModeDetails", kModeSettings);
  QGroupBox* group = m.GroupBox_OpModeDetails;
  auto* row = new QHBoxLayout(group);
  row->addLayout(BuildStoredNumbers(group, m));
  auto* details = new QVBoxLayout;
  details->addWidget(BuildConnection(group, m));
  details->addWidget(BuildTimeOuts(group, m));
  details->addWidget(BuildBroadcast(group, m));
  // The stretch keeps the three panels together at the top when the row is taller than they are.
  details->addStretch();
  row->addLayout(details, 1);
  return group;
}

}  // namespace ui::page
