// The modem page's stored-number edits and the check of a pending edit. Each stored number shows
// twice, as a Z edit of "Mode Settings" and as an edit of "Modem", "Routing". A typed path is
// checked when its edit is left: a valid one is stored in its normalised form, an invalid one
// keeps the focus in its edit with a bubble that names the fault, and nothing is saved or written
// while it stands. Esc puts back the stored path; F10 cuts the text back to what parses and opens
// the dialog that builds the path.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "model/routing/routing_paths.h"
#include "ui/dialogs/routing_form.h"
#include "ui/dialogs/routing_paths_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/widgets/bubble_hint.h"
#include "ui/widgets/rescale.h"
#include "ui/widgets/text_controls.h"

namespace ui {

namespace {

constexpr int kBubbleWidth = 200;
constexpr int kBubbleHeight = 120;
const QColor kRepeatedAddressColour(0xFF, 0x00, 0x00);

QString Plain(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// How much of a text that failed at the position stays when it is cut before the fault: a bad
// character is at its 0-based index, any other fault at the 1-based position of a comma.
qsizetype KeptLength(const std::string& message, int position) {
  if (message == model::RoutingPaths::kInvalidCharacter) return position;
  return std::max(position - 1, 0);
}

}  // namespace

int TFrame_Modem::StoredNumberIndex(const QObject* edit) const {
  for (int i = 0; i < 4; ++i) {
    if (edit == c_.modeSettings.zEdits[i] || edit == c_.routing.storedNumberEdits[i]) return i;
  }
  return -1;
}

void TFrame_Modem::ShowStoredNumber(int index, const QString& text) {
  UpdatingScope updating(*this);
  for (QLineEdit* edit : {c_.modeSettings.zEdits[index], c_.routing.storedNumberEdits[index]}) {
    edit->setText(text);
    SetTextColour(edit, QPalette::Text, std::nullopt);
  }
}

bool TFrame_Modem::CommitStoredNumber(QLineEdit* edit) {
  const int index = StoredNumberIndex(edit);
  const std::string text = edit->text().toStdString();
  model::TRoutingPath path;
  std::string message;
  const int error = model::RoutingPaths::ValidatePathText(text, path, message);
  if (error >= 0) {
    ShowStoredNumberError(edit, message, static_cast<int>(KeptLength(message, error)));
    return false;
  }
  if (bubbleHint_ && bubbleHint_->isVisible()) bubbleHint_->close();
  model::TStoredNumbersObj& numbers = unit_->Edited.Configuration.StoredNumbers;
  const std::string normalised = model::RoutingPaths::PathToText(path);
  ShowStoredNumber(index, QString::fromStdString(normalised));
  if (numbers.EntryText(index) != normalised) {
    numbers.SetEntry(index, path);
    SetModified();
  }
  MarkRepeatedAddress(edit, path);
  return true;
}

// A path that passes through one address twice is stored, but its edit turns red with the
// repeated address selected.
void TFrame_Modem::MarkRepeatedAddress(QLineEdit* edit, const model::TRoutingPath& path) {
  std::string warning;
  const int position = model::RoutingPaths::FindRepeatedAddress(path, warning);
  if (position < 0) return;
  SetTextColour(edit, QPalette::Text, kRepeatedAddressColour);
  const QString text = edit->text();
  const qsizetype end = text.indexOf(',', position);
  edit->setSelection(position, static_cast<int>((end < 0 ? text.size() : end) - position));
}

void TFrame_Modem::ShowStoredNumberError(QLineEdit* edit, const std::string& message, int caret) {
  pendingEditCancel_ = true;
  if (bubbleHint_) {
    bubbleHint_->SetHint(Plain(message + "\r\n\r\n" + page::PageMessage(page::kStoredNumberKeys)),
                         Rescale::ScaleValue(kBubbleWidth), Rescale::ScaleValue(kBubbleHeight));
    bubbleHint_->PlaceBesideControl(edit, false);
    bubbleHint_->Popup();
  }
  edit->setFocus();
  edit->setCursorPosition(caret);
}

void TFrame_Modem::CancelStoredNumberEdit(QLineEdit* edit) {
  const int index = StoredNumberIndex(edit);
  ShowStoredNumber(index, QString::fromStdString(
                              unit_->Edited.Configuration.StoredNumbers.EntryText(index)));
  if (bubbleHint_ && bubbleHint_->isVisible()) bubbleHint_->close();
  pendingEditCancel_ = false;
}

// F10: the text is cut before each fault until what is left parses; that is stored, and the
// dialog that builds paths opens on it.
void TFrame_Modem::StoredNumberWizard(QLineEdit* edit) {
  const int index = StoredNumberIndex(edit);
  QString text = edit->text();
  model::TRoutingPath path;
  std::string message;
  for (int error; (error = model::RoutingPaths::ValidatePathText(text.toStdString(), path,
                                                                  message)) >= 0;) {
    text.truncate(std::min(KeptLength(message, error), text.size() - 1));
  }
  edit->setText(text);
  pendingEditCancel_ = false;
  if (CommitStoredNumber(edit)) EditStoredNumber(index);
}

void TFrame_Modem::EditStoredNumber(int index) {
  if (!pathEditor_) return;
  model::TStoredNumbersObj& numbers = unit_->Edited.Configuration.StoredNumbers;
  model::TRoutingPath path = numbers.Entry(index);
  if (!pathEditor_(this, path) || path == numbers.Entry(index)) return;
  numbers.SetEntry(index, path);
  ShowStoredNumber(index, QString::fromStdString(numbers.EntryText(index)));
  SetModified();
}

void TFrame_Modem::EditRoutingPaths() {
  model::TRoutingPathsObj table = unit_->Edited.Configuration.RoutingPaths;
  TForm_RoutingPaths dialog(this);
  if (!dialog.Execute(table)) return;
  unit_->Edited.Configuration.RoutingPaths.Assign(table);
  SetModified();
}

// A stored number may end at address 0, so the dialog keeps 0 as a destination.
bool TFrame_Modem::EditStoredNumberPath(QWidget* parent, model::TRoutingPath& path) {
  TForm_Routing dialog(parent);
  return dialog.EditPath(path, false);
}

void TFrame_Modem::SetStoredNumberEditor(PathEditor editor) {
  pathEditor_ = std::move(editor);
  for (int i = 0; i < 4; ++i) {
    c_.modeSettings.zButtons[i]->setEnabled(static_cast<bool>(pathEditor_));
    c_.routing.storedNumberButtons[i]->setEnabled(static_cast<bool>(pathEditor_));
  }
}

// The edit being typed in is checked first, as leaving it would; then every stored-number edit
// whose text is not the stored one and the spins taken on exit, which a click on a tool button
// (which takes no focus) would otherwise leave unchecked.
bool TFrame_Modem::AskMainCancel() {
  pendingEditCancel_ = false;
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && isAncestorOf(focus)) {
    if (StoredNumberIndex(focus) >= 0) {
      if (!CommitStoredNumber(static_cast<QLineEdit*>(focus))) return true;
    }
  }
  for (const page::BoundControl& bound : binder_->Controls()) {
    if (bound.row->kind == page::ControlKind::Text) {
      auto* edit = static_cast<QLineEdit*>(bound.control);
      const std::string stored =
          bound.row->showText(unit_->Edited, bound.row->argument);
      if (edit->text().toStdString() != stored && !CommitStoredNumber(edit)) return true;
    } else if (bound.row->when == page::StoreWhen::Exit) {
      CommitExitSpin(bound);
    }
  }
  return pendingEditCancel_;
}

}  // namespace ui
