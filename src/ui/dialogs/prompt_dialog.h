#pragma once
// What the prompt dialogs share. A prompt starts every showing as cancelled and only its
// accepting button clears that: Cancel, Escape and the window manager's close all leave it
// cancelled. It comes to the front when shown and may stay on top of the other windows. Its
// layout fixes its size (FixedLayout), so rows it hides take no room.

#include <QBoxLayout>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QShowEvent;

namespace ui {

class PromptDialog : public QDialog {
  Q_OBJECT

 public:
  PromptDialog(QWidget* parent, const QString& objectName, bool stayOnTop);

  bool Cancelled() const { return cancelled_; }

  // Shows the dialog modally; true when it was accepted. False, too, when the dialog went with
  // its parent while it showed: the caller must then not touch it again.
  bool Run();

  // Clears the cancelled flag and closes the dialog as accepted.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool cancelled_ = true;
};

// A label that shows its text as plain text (a unit's or the user's text is never markup).
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text);
// A push button with its objectName.
QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& text);
// A column layout for the dialog that sizes the dialog to its rows.
QBoxLayout* FixedLayout(QWidget* dialog);
// The buttons in a row at the right, as dialogs end.
QBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace ui
