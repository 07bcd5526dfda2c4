#pragma once
// "Select Port": the dialog a com port shows when it must open and has no port number.

#include <QDialog>

#include "portlib/com_port.h"

class QComboBox;
class QPushButton;

namespace ui {

// Lists the serial ports from COM1 to COM50 that exist now, each with its device path; a port
// that another program holds or that the user may not open is listed with the reason. The first
// port is selected; OK needs one. Cancel closes the dialog as rejected.
class TComSelectForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kLastListedPort = 50;

  explicit TComSelectForm(QWidget* parent = nullptr);

  // The number of the selected port; 0 when none is selected.
  int SelectedComNumber() const;

 private:
  void FormCreate();
  void updateActions();

  QComboBox* PortsComboBox;
  QPushButton* OkBtn;
  QPushButton* AbortBtn;
};

// What a com port calls to ask for its number (TZlCustomComPort::SetPortPrompt): the dialog,
// modal over the parent; the chosen number, or 0 when the user chose none.
portlib::TZlPortPrompt PortSelectionPrompt(QWidget* parent);

}  // namespace ui
