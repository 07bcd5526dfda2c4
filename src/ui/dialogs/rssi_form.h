#pragma once
// The stream monitor ("RSSI", "Communication Statistics", "BER Test"): what a unit streams, shown
// the way a simple terminal shows it, until the user presses "&Finish". It is not modal and stays
// on top; the unit model passes on the stream's text between its polls while the window runs.
// The memo mirrors a line monitor that keeps the last 100 lines once it holds more than 200.

#include <QDialog>

#include <string>

#include "model/link/line_monitor.h"

class QPlainTextEdit;

namespace ui {

class TForm_RSSI : public QDialog, private model::LineMonitorObserver {
  Q_OBJECT

 public:
  static constexpr int kKeepLines = 100;
  static constexpr int kMaxLines = 200;

  explicit TForm_RSSI(QWidget* parent = nullptr);
  ~TForm_RSSI() override;

  // Readies the window for a new stream: clears the lines and sets the running flag, which
  // "&Finish" and the close box clear.
  void Stop();
  // Appends the unit's text; its line breaks (CR LF or a lone LF) become line breaks.
  void AddText(const std::string& text);
  bool Running() const { return running_; }

  const model::LineMonitor& Monitor() const { return monitor_; }

  // Every way the window closes (Finish, Escape, the close box) ends the stream.
  void done(int result) override;

 private:
  void monitorChanged() override;

  QPlainTextEdit* Memo_Serial;
  model::LineMonitor monitor_;
  bool running_ = false;
};

}  // namespace ui
