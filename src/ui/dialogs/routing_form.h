#pragma once
// "Routing": edits one routing path, either a bare path (a stored number) or one entry of a
// unit's routing table with the protocol addresses it routes. The caller's value changes only
// when the dialog is closed with OK.

#include <QDialog>

#include "model/routing/routing_paths.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace ui {

class TFrame_Routing;

class TForm_Routing : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_Routing(QWidget* parent = nullptr);

  // Edits a bare seven-entry path, modally; with excludeZero, 0 is no destination. An empty path
  // opens with destination 0. Returns Accepted(); only then is the path replaced.
  bool EditPath(model::TRoutingPath& path, bool excludeZero);
  // Edits a routing table entry, modally: its path, its first protocol address and, when given,
  // its last one. An empty path opens with destination 1, an entry without a first address
  // (a new one) with first address 0. When accepted the entry is marked used and takes the
  // dialog's values, so it always has a first address. Returns Accepted().
  bool EditRoute(model::TRoutingTableEntry& entry, bool excludeZero);
  bool Accepted() const { return Accepted_; }

  TFrame_Routing* Frame() const { return Frame_Routing; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void PrepareFrame(bool excludeZero, std::uint8_t defaultDestination,
                    const model::TRoutingPath& path);
  void CheckBox_ProtAddrEndClick();
  void SpinEdit_ProtAddrChange();
  void UpdateDestinationRange();

  QWidget* Panel_Protocol;
  QLabel* Label_Protaddr;
  QLabel* Label1;
  QSpinBox* SpinEdit_ProtAddr;
  QCheckBox* CheckBox_ProtAddrEnd;
  QSpinBox* SpinEdit_ProtAddrEnd;
  QLabel* Label_DestinationRange;
  TFrame_Routing* Frame_Routing;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
  bool Accepted_ = false;
};

}  // namespace ui
