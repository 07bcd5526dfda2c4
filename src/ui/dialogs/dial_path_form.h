#pragma once
// "Routing" for a dial: the repeaters and the remote unit a connection over the radio goes
// through. OK is offered only for a path with a destination and without a repeated address.

#include <QDialog>

#include "model/routing/routing_paths.h"

class QPushButton;

namespace ui {

class TFrame_Routing;

class TForm_DialPath : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_DialPath(QWidget* parent = nullptr);

  // Edits the path in place, modally; 0 is no destination and the port is not shown. Returns
  // Accepted(); only then is the path replaced.
  bool Execute(model::TRoutingPath& path);
  bool Accepted() const { return Accepted_; }

  TFrame_Routing* Frame() const { return Frame_Routing; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateOK();

  TFrame_Routing* Frame_Routing;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
  bool Accepted_ = false;
};

}  // namespace ui
