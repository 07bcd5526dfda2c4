#pragma once

#include <optional>
#include <string>

#include "model/unit/unit_aes.h"

namespace model {

// Message boxes: their kind, their buttons and the button that closed them.
enum class MessageKind { Warning, Error, Information, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The warning kind of the connection-change warning before a write (its panel of text).
inline constexpr int kLinkChangeWarningKind = 3;

// The password dialog: its caption, the text the password edit starts with, and whether it asks
// for a new password (typed twice, OK only when both are equal) or for a password to enter.
struct PasswordRequest {
  std::string caption;
  std::string initialText;
  bool newPassword = false;
};
// The dialog's cancelled flag and the password edit's text, which the model keeps even when the
// dialog was cancelled.
struct PasswordAnswer {
  bool cancelled = true;
  std::string text;
};

// The field-entry dialog: caption, the field's label, and whether the field is a serial number
// (numeric mode: OK only for a valid serial number). The field starts empty; the dialog also asks
// for the protected-mode password.
struct FieldEntryRequest {
  std::string caption;
  std::string label;
  bool serialNumber = false;
};
struct FieldEntryAnswer {
  bool accepted = false;
  std::string field;
  std::string password;
};

// The unit's side of the calibration dialog: the value the unit reported last and the key presses
// that move it. The dialog's scroll bar shows value() and calls moveTo() for each change; the
// unit's answer, not the scroll bar, decides the value shown afterwards.
class CalibrationControl {
 public:
  virtual int value() const = 0;
  // Sends one key toward the position ("," or "." for a step of one below or above, "<" or ">"
  // for more) and returns the value the unit reports then (the old one when it reports none).
  virtual int moveTo(int position) = 0;

 protected:
  ~CalibrationControl() = default;
};

// How the model reaches the user interface. The model never sees a widget: it calls this
// interface, which the user interface implements with Qt and tests script. Texts use "\r\n" as
// the line break; the user interface converts them where it shows them.
class UnitHost {
 public:
  virtual ~UnitHost() = default;

  // Lets the user interface handle its pending events while the model waits for a modem (the
  // user interface runs QCoreApplication::processEvents). Handlers run inside this call and may
  // call back into the model.
  virtual void pumpEvents() = 0;

  // The communication-retries window, shown without blocking while a command runs: from its first
  // failed try when it may be retried, and over the radio once it has run long. showRetries shows
  // the window with the count of failed tries, or sets the count of the window shown. Its abort
  // (the Cancel button) sets a flag that the model reads while it waits for the unit and between
  // tries; the flag is cleared as each command starts and kept after it ended, so a caller can
  // tell an aborted command from a failed one.
  virtual void showRetries(int failedTries) = 0;
  virtual void closeRetries() = 0;
  virtual bool retriesVisible() const = 0;
  virtual bool retriesAborted() const = 0;
  virtual void clearRetriesAborted() = 0;

  // The connection-change warning of the given kind with the summary of the changes, shown
  // modally; true when the user chose to go on, false when cancelled.
  virtual bool confirmLinkChanges(int kind, const std::string& summary) = 0;

  // A modal message box with its kind, buttons and text; returns the button that closed it.
  virtual MessageAnswer message(MessageKind kind, MessageButtons buttons,
                                const std::string& text) = 0;

  // The differing-system-address dialog: the system's address against the unit's; returns the
  // user's choice (0: give the unit the system's address, 1: give the system the unit's, any
  // other value: change nothing).
  virtual int systemAddressChoice(int systemAddress, int unitAddress) = 0;
  // The system address on the system settings page, and the number of units in the system tree.
  virtual int systemAddress() const = 0;
  virtual void setSystemAddress(int address) = 0;
  virtual int unitCount() const = 0;
  // The system's security mode (0 individual settings per unit, 1 system string, 2 key) and the
  // key it gives the units (all zeros in mode 0).
  virtual int systemSecurityMode() const = 0;
  virtual TAESKey systemKey() const = 0;

  // The hourglass cursor while a unit operation holds the link open; calls nest and pair.
  virtual void beginWaitCursor() = 0;
  virtual void endWaitCursor() = 0;

  // The password dialog ("Advanced Access", "Remote Access"), shown modally.
  virtual PasswordAnswer askPassword(const PasswordRequest& request) = 0;
  // The field-entry dialog (serial number, hardware revision), shown modally.
  virtual FieldEntryAnswer enterField(const FieldEntryRequest& request) = 0;
  // The unit-address filter ("Filter by", 1 to 127), shown modally; nothing when not OK.
  virtual std::optional<int> filterUnitAddress() = 0;
  // The calibration dialog with the caption, shown modally on the value the unit reported; true
  // when the user saved, false when cancelled (or when the dialog could not be shown).
  virtual bool calibrate(const std::string& caption, CalibrationControl& control) = 0;

  // The stream monitor (statistics, bit error rate, signal strength): opening sets its caption,
  // clears it and sets its running flag; the window shows (not modal) once the stream's header
  // came; its "&Finish" button clears the running flag, which ends the stream. Text holds the
  // unit's own line breaks.
  virtual void openStreamMonitor(const std::string& caption) = 0;
  virtual void addStreamText(const std::string& text) = 0;
  virtual void showStreamMonitor() = 0;
  virtual bool streamMonitorRunning() const = 0;
};

// A host with no user interface behind it: waits pump nothing, no dialog shows or aborts,
// warnings go on, message boxes answer with their first button, the system-address dialog
// changes nothing, and there is no system page (address 0, no units, individual security).
// Every dialog counts as cancelled, and a stream monitor is never running.
class NullUnitHost : public UnitHost {
 public:
  void pumpEvents() override {}
  void showRetries(int) override {}
  void closeRetries() override {}
  bool retriesVisible() const override { return false; }
  bool retriesAborted() const override { return false; }
  void clearRetriesAborted() override {}
  bool confirmLinkChanges(int, const std::string&) override { return true; }
  MessageAnswer message(MessageKind, MessageButtons buttons, const std::string&) override {
    return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel
               ? MessageAnswer::Ok
               : MessageAnswer::Yes;
  }
  int systemAddressChoice(int, int) override { return -1; }
  int systemAddress() const override { return 0; }
  void setSystemAddress(int) override {}
  int unitCount() const override { return 0; }
  int systemSecurityMode() const override { return 0; }
  TAESKey systemKey() const override { return {}; }
  void beginWaitCursor() override {}
  void endWaitCursor() override {}
  PasswordAnswer askPassword(const PasswordRequest& request) override {
    return {true, request.initialText};
  }
  FieldEntryAnswer enterField(const FieldEntryRequest&) override { return {}; }
  std::optional<int> filterUnitAddress() override { return std::nullopt; }
  bool calibrate(const std::string&, CalibrationControl&) override { return false; }
  void openStreamMonitor(const std::string&) override {}
  void addStreamText(const std::string&) override {}
  void showStreamMonitor() override {}
  bool streamMonitorRunning() const override { return false; }
};

}  // namespace model
