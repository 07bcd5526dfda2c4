// "Radio": the radio's parameters as read from the unit, its baud rate, the duty-cycle limits and
// the buttons that calibrate, configure and reload the radio.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/unit/unit_tables.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"
#include "ui/widgets/text_controls.h"

namespace ui::page {
namespace {

// The parameter column gets its own widget with a zero-margin grid, so its rows line up with the
// tab's top-left cell. The labels are made over page, and adding them to the grid moves them into
// box.
QWidget* BuildParameters(QWidget* page, RadioControls& r) {
  auto* box = new QWidget(page);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  r.Label_TxFrequency = MakeValueLabel(page, "Label_TxFrequency", 150);
  r.Label_RxFrequency = MakeValueLabel(page, "Label_RxFrequency", 150);
  r.Label_TxRange = MakeValueLabel(page, "Label_TxRange", 150);
  r.Label_RxRange = MakeValueLabel(page, "Label_RxRange", 150);
  r.Label_FrequencyIncrement = MakeValueLabel(page, "Label_FrequencyIncrement", 150);
  r.Label_BandWidth = MakeValueLabel(page, "Label_BandWidth", 150);
  r.Label_PowerLevel = MakeValueLabel(page, "Label_PowerLevel", 150);
  // This label spans both columns under the seven parameter rows.
  r.Label_RadioParametersUnknown =
      MakeLabel(page, kRadioParametersUnknown, "Label_RadioParametersUnknown");
  AddGridRow(grid, 0, page, kTxFrequency, r.Label_TxFrequency);
  AddGridRow(grid, 1, page, kRxFrequency, r.Label_RxFrequency);
  AddGridRow(grid, 2, page, kTxRange, r.Label_TxRange);
  AddGridRow(grid, 3, page, kRxRange, r.Label_RxRange);
  AddGridRow(grid, 4, page, kFrequencyIncrement, r.Label_FrequencyIncrement);
  AddGridRow(grid, 5, page, kBandWidth, r.Label_BandWidth);
  AddGridRow(grid, 6, page, kPowerLevel, r.Label_PowerLevel);
  grid->addWidget(r.Label_RadioParametersUnknown, 7, 0, 1, 2);
  return box;
}

// Only the panel and the duty-cycle value label are stored in r. The two bound spins carry only
// their object names, and each takes its range from its binding row.
QWidget* BuildDutyCycle(QWidget* page, RadioControls& r) {
  auto* panel = new QWidget(page);
  panel->setObjectName("Panel_DutyCycle");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  // Each row holds the caption, the spin, its unit (percent or minutes) and the AT item that
  // carries the value.
  AddGridRow(grid, 0, panel, kDutyCycleLimit, MakeBoundSpin(panel, "SpinEdit_DutyCycleLimit"),
             kPercent, kATD);
  AddGridRow(grid, 1, panel, kDutyCycleTime, MakeBoundSpin(panel, "SpinEdit_DutyCycleTime"),
             kMinutes, kATT);
  r.Label_DutyCycle2 = MakeValueLabel(panel, "Label_DutyCycle2", 70);
  AddGridRow(grid, 2, panel, kDutyCycle, r.Label_DutyCycle2);
  r.Panel_DutyCycle = panel;
  return panel;
}

}  // namespace

// The parameters go on the left; the baud rate and duty cycle go on the right; the three radio
// buttons run along the bottom across both columns.
QWidget* BuildRadioTab(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage("TabSheet_Radio", grid);
  RadioControls& r = c.radio;
  // The table's text fields are copied into string_views so that MakeComboOf adds them as they
  // stand, untranslated.
  std::vector<std::string_view> narrow(model::kRadioBaudNarrow.size());
  for (std::size_t i = 0; i < narrow.size(); ++i) narrow[i] = model::kRadioBaudNarrow[i].text;
  r.ComboBox_RadioBaudRate = MakeComboOf(page, "ComboBox_RadioBaudRate", narrow);
  r.BitBtn_RadioCalibrate = MakeButton(page, "BitBtn_RadioCalibrate", kCalibrateRadio);
  r.BitBtn_RadioConfigure = MakeButton(page, "BitBtn_RadioConfigure", kConfigureRadio);
  r.BitBtn_RadioReload = MakeButton(page, "BitBtn_RadioReload", kReloadRadio);

  auto* right = new QVBoxLayout;
  auto* baud = new QHBoxLayout;
  // NameByLabel ties the caption to the combo for a screen reader, and its result is added to the
  // row in place.
  baud->addWidget(NameByLabel(MakeLabel(page, kRadioBaudRate), r.ComboBox_RadioBaudRate));
  baud->addWidget(r.ComboBox_RadioBaudRate);
  baud->addStretch();
  right->addLayout(baud);
  right->addWidget(BuildDutyCycle(page, r));
  right->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(r.BitBtn_RadioCalibrate);
  buttons->addWidget(r.BitBtn_RadioConfigure);
  buttons->addWidget(r.BitBtn_RadioReload);
  buttons->addStretch();

  // AlignTop keeps the parameter column at the top when the right column is taller, and column 0
  // stays at least 300 wide.
  grid->addWidget(BuildParameters(page, r), 0, 0, Qt::AlignTop);
  grid->addLayout(right, 0, 1);
  grid->setColumnMinimumWidth(0, 300);
  // The button row spans both columns in grid row 1.
  grid->addLayout(buttons, 1, 0, 1, 2);
  return page;
}

}  // namespace ui::page
