// "DIO Redundancy": what the unit's digital I/O does (plain input or output, link state, or one
// side of a dual-redundant pair), the change-over time, the standby buttons and the state read
// last.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"

namespace ui::page {
namespace {

// The radio buttons take kDigitalIOButtons' names and kDigitalIOItems' texts by the same index,
// and their group ids are that index, so checkedId is a position in those lists. kDigitalIOItems
// needs at least as many entries.
QGroupBox* BuildModeButtons(QWidget* page, DioControls& d) {
  QGroupBox* group = MakeGroup(page, "GroupBox_DIO", kDigitalIOMode);
  auto* column = new QVBoxLayout(group);
  d.ButtonGroup_DIO = new QButtonGroup(page);
  // Named and parented to the page, so findChild on the page finds the group like a widget.
  d.ButtonGroup_DIO->setObjectName("ButtonGroup_DIO");
  for (std::size_t i = 0; i < kDigitalIOButtons.size(); ++i) {
    auto* button = new QRadioButton(PageText(kDigitalIOItems[i]), group);
    button->setObjectName(kDigitalIOButtons[i]);
    d.ButtonGroup_DIO->addButton(button, static_cast<int>(i));
    d.buttons[i] = button;
    column->addWidget(button);
  }
  return group;
}

QGroupBox* BuildStandby(QWidget* page, DioControls& d) {
  QGroupBox* group = MakeGroup(page, "GroupBox_ForceStandby", kForceStandby);
  auto* row = new QHBoxLayout(group);
  d.BitBtn_ForceStandbyPrimary = MakeButton(group, "BitBtn_ForceStandbyPrimary", kPrimary);
  d.BitBtn_ForceStandbySecondary = MakeButton(group, "BitBtn_ForceStandbySecondary", kSecondary);
  row->addWidget(d.BitBtn_ForceStandbyPrimary);
  row->addWidget(d.BitBtn_ForceStandbySecondary);
  return group;
}

}  // namespace

QWidget* BuildDioTab(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage("TabSheet_DIORedundancy", grid);
  DioControls& d = c.dio;
  // The mode box fills column 0 over three rows. Beside it, column 1 stacks the change-over time,
  // the standby buttons and the state row.
  grid->addWidget(BuildModeButtons(page, d), 0, 0, 3, 1);
  auto* timeout = new QGridLayout;
  AddGridRow(timeout, 0, page, kDualRedundantTimeout,
             MakeBoundSpin(page, "SpinEdit_DualRedundantChangeOverDelayTime"), kS11);
  grid->addLayout(timeout, 0, 1);
  // AlignTop keeps the standby box at the top of its cell rather than stretched when the mode box
  // makes the rows taller.
  grid->addWidget(BuildStandby(page, d), 1, 1, Qt::AlignTop);
  auto* state = new QHBoxLayout;
  d.Label_DIOState = MakeValueLabel(page, "Label_DIOState", 260);
  d.BitBtn_ReadCurrentState = MakeButton(page, "BitBtn_ReadCurrentState", kReadCurrentState);
  state->addWidget(MakeLabel(page, kCurrentState));
  state->addWidget(d.Label_DIOState);
  state->addWidget(d.BitBtn_ReadCurrentState);
  // The stretch holds the state label and its button at the left as the tab widens.
  state->addStretch();
  grid->addLayout(state, 2, 1);
  return page;
}

}  // namespace ui::page
