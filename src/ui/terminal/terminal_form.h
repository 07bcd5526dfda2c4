#pragma once
// TForm_Terminal: the window in which the user types to a device on any serial port and sees its
// replies. It hosts a terminal control on its own com port, with the port and baud rate lists,
// the Connect and Log to file boxes, a status bar of two panels and a hint. There is one such
// window; the main window's terminal command opens it on a port, or raises it when it is open.
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "portlib/com_port.h"
#include "portlib/status_lights.h"
#include "tty_emulator.h"
#include "ui/terminal/terminal_control.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QStatusBar;

namespace ui {
class QtExecutor;
}

namespace terminal {

// The window's emulator: a typed character goes to the port unchanged, so Backspace sends 8.
class TMyEmulator : public TZlTTYEmulator {
 public:
  void KeyPress(std::uint8_t& key) override;
};

class TForm_Terminal : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_Terminal(QWidget* parent = nullptr);
  ~TForm_Terminal() override;

  // The main window's command: the open window is raised; otherwise the one window (made on
  // first use, as a child of parent) opens on the port at 9600 baud, 8 data bits, no parity,
  // 2 stop bits.
  static void OpenTerminal(QWidget* parent, int comNumber);
  // The one window, when it was made.
  static TForm_Terminal* Instance();

  // Closes the port, selects the port and baud rate in the lists (none for a rate not offered),
  // connects 200 ms later and shows the window.
  void OpenTerminal(std::uint16_t comNumber, int baud, std::uint16_t dataBits,
                    std::uint16_t stopBits, portlib::TParity parity, bool modal,
                    bool releaseOnClose);

  TZlTerminal* Terminal() const { return terminal_; }
  portlib::TZlComPort& ComPort() { return port_; }

 protected:
  void done(int result) override;
  // Escape, which a dialog takes for a close, never closes this window: it closes only through
  // its close box (or with the main window). In the terminal Escape is a key like any other.
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ProcessChar(TZlTerminalEmulator& sender, std::uint8_t character, std::string& replaceWith,
                   TZlEmuCommandList& commands, TZlCharSource source);
  void SendConnectMessage();
  void ConnectClicked(bool checked);
  bool OpenPort();
  bool CheckConnection(bool warn);
  void PortChanged();
  void BaudRateChanged();
  void ShowRateInForce();
  void LogToFileClicked(bool checked);
  void StartLogging();
  void CaptureFailed(const std::string& message);
  void SetConnectBox(bool checked);
  void SetLogBox(bool checked);
  void SetStatus(const QString& first, const QString& second);

  std::unique_ptr<ui::QtExecutor> executor_;
  portlib::TZlComPort port_;
  portlib::TZlSLController lights_;
  TMyEmulator emulator_;
  TZlTerminal* terminal_ = nullptr;
  QComboBox* portCombo_ = nullptr;
  QComboBox* baudCombo_ = nullptr;
  QCheckBox* connectBox_ = nullptr;
  QCheckBox* logBox_ = nullptr;
  QLabel* statusPanels_[2] = {nullptr, nullptr};
  QTimer connectTimer_;
  QTimer destroyTimer_;
  bool updating_ = false;
  bool modal_ = false;
  bool releaseOnClose_ = false;
};

}  // namespace terminal
