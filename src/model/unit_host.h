#pragma once

#include <string>

#include "model/unit_aes.h"

namespace model {

// Message boxes: their kind, their buttons and the button that closed them.
enum class MessageKind { Warning, Error, Information, Confirmation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The warning kind of the connection-change warning before a write (its panel of text).
inline constexpr int kLinkChangeWarningKind = 3;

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

  // The communication-retries dialog, shown without blocking while a command is retried. It
  // shows the count of failed tries; its abort button sets a flag that the model reads between
  // tries and clears before each command.
  virtual void showRetries() = 0;
  virtual void closeRetries() = 0;
  virtual bool retriesVisible() const = 0;
  virtual void displayRetries(int count) = 0;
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
};

// A host with no user interface behind it: waits pump nothing, no dialog shows or aborts,
// warnings go on, message boxes answer with their first button, the system-address dialog
// changes nothing, and there is no system page (address 0, no units, individual security).
class NullUnitHost : public UnitHost {
 public:
  void pumpEvents() override {}
  void showRetries() override {}
  void closeRetries() override {}
  bool retriesVisible() const override { return false; }
  void displayRetries(int) override {}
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
};

}  // namespace model
