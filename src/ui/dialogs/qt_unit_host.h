#pragma once
// The program's one unit host: how every unit model reaches the user. While the model waits for a
// modem it lets Qt handle pending events; its prompts are the dialogs of this room, shown modally
// over the main window (Cancel, Escape and the window manager's close always count as cancel);
// the retries window and the stream monitor are windows of their own beside the main window (or
// beside the modal dialog that runs the exchange), so they stay usable while the main window is
// locked for an exchange. The system's address, units
// and security come from a SystemSource, set once the system settings page exists.

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

#include "model/unit/unit_host.h"

namespace ui {

class SystemSource;
class TForm_CommsRetries;
class TForm_RSSI;

class QtUnitHost : public model::UnitHost {
 public:
  // The window the dialogs belong to may be given now or later (SetParentWindow).
  explicit QtUnitHost(QWidget* parentWindow = nullptr);
  ~QtUnitHost() override;
  QtUnitHost(const QtUnitHost&) = delete;
  QtUnitHost& operator=(const QtUnitHost&) = delete;

  // The main window: the dialogs' parent from now on (the windows already made move to it).
  void SetParentWindow(QWidget* window);
  QWidget* ParentWindow() const { return parent_; }
  // The source of the system's settings; none (nullptr) means address 0, no units, individual
  // security and a zero key, and a read address then goes nowhere. Not owned.
  void SetSystemSource(SystemSource* source) { system_ = source; }

  // Runs QCoreApplication::processEvents once: the model calls it between its polls, so it
  // never waits here itself.
  void pumpEvents() override;

  // Shows the retries window with the count, over the modal dialog that runs the exchange if
  // there is one, or sets the count of the window shown.
  void showRetries(int failedTries) override;
  void closeRetries() override;
  bool retriesVisible() const override;
  bool retriesAborted() const override;
  void clearRetriesAborted() override;

  bool confirmLinkChanges(int kind, const std::string& summary) override;
  model::MessageAnswer message(model::MessageKind kind, model::MessageButtons buttons,
                               const std::string& text) override;

  // 0: the project's address is kept (the model gives it to the unit), 1: the unit's address
  // becomes the project's (the model tells the SystemSource); closed without OK: -1, nothing.
  int systemAddressChoice(int systemAddress, int unitAddress) override;
  int systemAddress() const override;
  void setSystemAddress(int address) override;
  int unitCount() const override;
  int systemSecurityMode() const override;
  model::TAESKey systemKey() const override;

  // The wait cursor, counted: the first begin sets it, the matching end restores it.
  void beginWaitCursor() override;
  void endWaitCursor() override;
  int WaitCursorDepth() const { return waitDepth_; }

  model::PasswordAnswer askPassword(const model::PasswordRequest& request) override;
  model::FieldEntryAnswer enterField(const model::FieldEntryRequest& request) override;
  // Offers the address chosen last (1 at first).
  std::optional<int> filterUnitAddress() override;
  // False when cancelled, and when the dialog could not be shown (the unit then restores).
  bool calibrate(const std::string& caption, model::CalibrationControl& control) override;

  void openStreamMonitor(const std::string& caption) override;
  void addStreamText(const std::string& text) override;
  void showStreamMonitor() override;
  bool streamMonitorRunning() const override;

 private:
  TForm_CommsRetries& Retries();
  TForm_RSSI& StreamMonitor();
  void Adopt(QWidget* window);
  void BelongToModal(QWidget& window);

  QPointer<QWidget> parent_;
  SystemSource* system_ = nullptr;
  QPointer<TForm_CommsRetries> retries_;
  QPointer<TForm_RSSI> stream_;
  int waitDepth_ = 0;
  int lastFilterAddress_ = 1;
};

}  // namespace ui
