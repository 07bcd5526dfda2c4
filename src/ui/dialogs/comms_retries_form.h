#pragma once
// "Communication Retries": the window that counts the failed tries of a command while the unit
// model retries it. It is not modal and stays on top; it is a window of its own beside the main
// window, so it stays usable while the main window is locked for the exchange. Its Cancel
// button, Escape and its close box abort the retries; the model reads that between tries.

#include <QDialog>

class QLabel;

namespace ui {

class TForm_CommsRetries : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_CommsRetries(QWidget* parent = nullptr);

  // Shows the window without blocking and clears the aborted flag.
  void ShowRetries();
  // Hides the window when the command ends; this is no abort.
  void CloseRetries();
  // Shows the count; the window repaints at once when it is visible.
  void DisplayRetries(int count);

  bool Aborted() const { return aborted_; }
  void ClearAborted() { aborted_ = false; }

  // Every way the user closes the window (Cancel, Escape, the close box) ends here.
  void done(int result) override;

 private:
  QLabel* Label_Retries;
  bool aborted_ = false;
};

}  // namespace ui
