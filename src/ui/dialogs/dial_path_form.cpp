/*
 * Hosts the routing frame in a fixed-size dialog for editing a dial's path. Execute sets up the
 * frame, runs the dialog modally and copies the frame's path back only when OK closed it.
 * showEvent resets Accepted_ and rechecks OK, and every change of the frame rechecks it again.
 */
#include "ui/dialogs/dial_path_form.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/routing_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/routing_frame.h"

namespace ui {

TForm_DialPath::TForm_DialPath(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_DialPath");
  SetDialogFrame(this);
  setWindowTitle(tr(RoutingTexts::kRoutingCaption));
  Frame_Routing = new TFrame_Routing(this);
  Button_OK = MakeButton(this, "Button_OK", tr(RoutingTexts::kOK));
  Button_OK->setDefault(true);
  Button_Cancel = MakeButton(this, "Button_Cancel", tr(RoutingTexts::kCancel));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_Routing);
  layout->addLayout(ButtonRow({Button_OK, Button_Cancel}));
  // The dialog takes the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A dial names no port: the choice is hidden and left at RS232.
  Frame_Routing->SetPortVisible(false);
  Frame_Routing->SetPortIndex(0);
  Frame_Routing->SetPortEnabled(false);
  Frame_Routing->SetFirstRepeaterZero(true);
  connect(Frame_Routing, &TFrame_Routing::OnChange, this, &TForm_DialPath::UpdateOK);
  connect(Button_OK, &QPushButton::clicked, this, [this] {
    Accepted_ = true;
    accept();
  });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm_DialPath::Execute(model::TRoutingPath& path) {
  Frame_Routing->SetExcludeAddressZero(true);
  Frame_Routing->SetPath(path);
  Frame_Routing->SetDefaultDestination(1);
  exec();
  // Cancel or the close box leave Accepted_ false as showEvent set it, so the caller's path is
  // untouched.
  if (Accepted_) path = Frame_Routing->GetPath();
  return Accepted_;
}

void TForm_DialPath::showEvent(QShowEvent* event) {
  Accepted_ = false;
  UpdateOK();
  QDialog::showEvent(event);
}

void TForm_DialPath::UpdateOK() {
  // For example, destination 5 with no repeated address enables OK; destination 0 or any bit set
  // in DuplicateSet disables it.
  Button_OK->setEnabled(Frame_Routing->GetDestinationAddress() > 0 &&
                        Frame_Routing->DuplicateSet().none());
}

}  // namespace ui
