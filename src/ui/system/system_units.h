#pragma once
// SystemUnits: what reading and writing a unit in system mode needs from the system tree.
//
// The tree (TFrame_Connections) owns one modem page per unit and knows which one the main window
// shows; SystemUnitCommands carries out the main window's unit commands on that page and, when
// the modem on the cable is not the unit the page holds, reconciles it with the system through
// these services. A unit is known here by its page: the page owns the unit model, whose Name and
// StoredIdentity.SerialNumber are the unit's name and the serial number its configuration belongs
// to.

#include <cstdint>
#include <vector>

class QWidget;

namespace ui {

class TFrame_Modem;

class SystemUnits {
 public:
  virtual ~SystemUnits();

  // The parent of the dialogs and message boxes (the main window).
  virtual QWidget* DialogParent() = 0;

  // --- The units ---

  // The unit page the main window shows now; nullptr when it shows none (the root or a
  // connection is selected, or the system is empty).
  virtual TFrame_Modem* CurrentUnitPage() = 0;
  // Every unit's page, in tree order.
  virtual std::vector<TFrame_Modem*> UnitPages() = 0;
  // The page of a unit other than `page` whose stored serial number is `serial`; nullptr when no
  // other unit has it. With `page` nullptr any unit may match. Serial number 0 (none) never
  // matches.
  virtual TFrame_Modem* FindOtherUnitBySerial(const TFrame_Modem* page, std::int64_t serial) = 0;
  // Adds a unit as the "Add Unit" menu item does (named Unit_<lowest free address>, the system
  // marked modified) without selecting it, and returns its page.
  virtual TFrame_Modem* AddUnit() = 0;
  // Selects the unit's node and shows its page; the page becomes the current unit page.
  virtual void ShowUnit(TFrame_Modem& page) = 0;
  // False when the current page's pending edit does not parse and the user stays on it.
  virtual bool CanLeaveCurrentUnit() = 0;

  // --- The system ---

  virtual void SetSystemModified() = 0;
  // Repaints the main window (after another page was shown, before a long exchange).
  virtual void Repaint() = 0;
  // Runs the main window's Read Unit command again, as its button does (after "Go to
  // configuration && Load" showed another unit). The tree may simply call
  // SystemUnitCommands::ReadUnit() again: the window is still locked for the first one.
  virtual void RunReadUnitCommand() = 0;

  // --- The over-radio session ---

  // The remote unit's page while an over-radio session is active; nullptr without a session.
  virtual TFrame_Modem* SessionRemotePage() = 0;
  // Ends the session (hanging up) without asking the user.
  virtual void DisconnectSessionWithoutAsking() = 0;
  // A read, write or verified operation failed after the modem gave a plain "OK" or "ERROR":
  // the session's check of the modem on the cable, comparing serial numbers when asked. The tree
  // gives the over-radio check; without a session, and by default, it is "Communication Error".
  virtual void ReportLocalModemMismatch(bool compareSerial);
};

}  // namespace ui
