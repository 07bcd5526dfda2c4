// "RS232" and "RS485": each serial port's baud rate and character type (RS232 also its flow
// control), and the receive threshold and time-out by which the port hands a block to the radio,
// with the PLC timing controls.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>

#include <vector>

#include "model/unit/unit_model.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_tabs.h"
#include "ui/pages/page_widgets.h"

namespace ui::page {
namespace {

// Gives the baud list texts for one port: the list with the automatic item (RS232) or the list
// without it (RS485).
std::vector<std::string> SerialBaudNames(bool withAutomatic) {
  std::vector<std::string> names;
  if (withAutomatic)
    model::TK762Runit::FillSerialBaudRates(names);
  else
    model::TK762Runit::FillSerialBaudRatesNoAuto(names);
  return names;
}

// Holds one port's object names and register captions, so that a single builder serves both tabs.
struct PortNames {
  const char* page;
  const char* baud;
  const char* characterType;
  const char* threshold;
  const char* timeout;
  const char* thresholdRegister;
  const char* timeoutRegister;
  const char* plcMode;
  const char* recalculate;
};
// RS232 keeps its threshold and time-out in S18 and S19; RS485 keeps them in S20 and S21.
constexpr PortNames kRS232{"TabSheet_RS232",           "ComboBox_RS232BaudRate",
                           "ComboBox_RS232CharType",   "SpinEdit_RS232RxBufThresh",
                           "SpinEdit_RS232RxTimeout",  kS18,
                           kS19,                       "CheckBox_RS232PLCMode",
                           "Button_RS232PLCRecalculate"};
constexpr PortNames kRS485{"TabSheet_RS485",           "ComboBox_RS485BaudRate",
                           "ComboBox_RS485CharType",   "SpinEdit_RS485RxBufThresh",
                           "SpinEdit_RS485RxTimeout",  kS20,
                           kS21,                       "CheckBox_RS485PLCMode",
                           "Button_RS485PLCRecalculate"};

// The rows both ports share; returns the next free row.
int BuildPort(QWidget* page, QGridLayout* grid, const PortNames& names, bool withAutomatic,
              QCheckBox*& plcMode, QPushButton*& recalculate) {
  // The baud names are std::string, not const char*, so MakeComboOf adds them untranslated. The
  // temporary vector lives until the combo is filled.
  AddGridRow(grid, 0, page, kBaudRate,
             MakeComboOf(page, names.baud, SerialBaudNames(withAutomatic)));
  AddGridRow(grid, 1, page, kCharacterType,
             MakeComboOf(page, names.characterType, model::kCharacterTypes));
  int row = 2;
  // Only RS232 has the flow control row, which pushes the later rows down by one. RS232 uses rows
  // 0 to 5 and returns 6; RS485 uses rows 0 to 4 and returns 5.
  if (withAutomatic) {
    AddGridRow(grid, row++, page, kFlowControl,
               MakeComboOf(page, "ComboBox_RS232FlowControl", kFlowControlItems));
  }
  // The register name goes in AddGridRow's unit column, and the AT item column is left empty.
  AddGridRow(grid, row++, page, kRxBufferThreshold, MakeBoundSpin(page, names.threshold),
             names.thresholdRegister);
  AddGridRow(grid, row++, page, kRxTimeout, MakeBoundSpin(page, names.timeout),
             names.timeoutRegister);
  // The check box and button are returned through the reference parameters. The combos and spins
  // are not returned and keep only their object names.
  plcMode = MakeCheck(page, names.plcMode, kPLCMode);
  recalculate = MakeButton(page, names.recalculate, kRecalculate);
  grid->addWidget(plcMode, row, 0);
  // The recalculate button spans columns 1 to 3, aligned left, beside the check box.
  grid->addWidget(recalculate, row++, 1, 1, 3, Qt::AlignLeft);
  return row;
}

}  // namespace

// Passing true for withAutomatic gives RS232 the automatic baud item and the flow control row; the
// returned row count is not used.
QWidget* BuildRS232Tab(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage(kRS232.page, grid);
  BuildPort(page, grid, kRS232, true, c.serial.CheckBox_RS232PLCMode,
            c.serial.Button_RS232PLCRecalculate);
  return page;
}

QWidget* BuildRS485Tab(PageControls& c) {
  QGridLayout* grid = nullptr;
  QWidget* page = MakeTabPage(kRS485.page, grid);
  BuildPort(page, grid, kRS485, false, c.serial.CheckBox_RS485PLCMode,
            c.serial.Button_RS485PLCRecalculate);
  return page;
}

}  // namespace ui::page
