#pragma once
// The main window's unit commands in system mode, carried out on the current unit page: before a
// configuration is read or written, the modem on the cable is identified and its serial number
// reconciled with the system, so that what is read or written is always the configuration whose
// serial number is the modem's. Every way the modem can differ from the selected configuration
// (another unit of the system, a modem new to the system, a modem without a serial number) ends
// in a question to the user or a message; nothing is read or written over another unit's modem
// without the user's OK.
//
// The system tree owns the pages and gives its services through SystemUnits; it calls these
// commands for the main window. Each returns whether it did its work; failures have been told.

#include "model/routing/routing_paths.h"

namespace model {
class TK762Runit;
}

namespace ui {

class SystemUnits;
class TFrame_Modem;

class SystemUnitCommands {
 public:
  explicit SystemUnitCommands(SystemUnits& units) : units_(units) {}

  // --- Reading and writing the current unit page (nothing without one) ---

  // Reads the modem on the cable into the configuration it belongs to, asking the user when
  // that is not the selected one.
  bool ReadUnit();
  // Writes the changes (or, with all or after a failed exchange, the whole configuration) to the
  // selected configuration's own modem; another modem on the cable is reconciled first.
  bool WriteUnit(bool all);
  bool SetFactoryDefaults();

  // --- Other commands on the current unit page ---

  bool LoadRadioStatistics();
  bool ReadAllCommsStats();
  bool ReadCommsStats();
  bool InitSerialNumber();
  bool InitHardwareRevision();
  bool ResetModem();
  // Hangs up a radio connection the modem on the cable holds; nothing during a session.
  bool Hangup();

  // --- Commands on a node of the tree ---

  // The page of a unit node, or nullptr for another node: the session's remote page then.
  bool IdentifyConnectedModem(TFrame_Modem* unitPage);
  // The RSSI test on a unit node's modem (the tree selects the unit node of a connection first).
  bool RunRSSI(TFrame_Modem& unitPage);
  // The BER test of a connection: its unit's page and the connection's path.
  bool RunBER(TFrame_Modem& unitPage, const model::TRoutingPath& path);

  // A verified operation on the page failed: says why, naming the units when another modem
  // answered.
  void VerifyConnectedModem(TFrame_Modem& page);

 private:
  enum class Next { Done, ReadAgain };
  Next ReadStep(TFrame_Modem& page, int port, bool& read);
  Next ReadNewModem(TFrame_Modem& page, int port);
  bool ReadIntoSelected(TFrame_Modem& page);
  void TakeModem(TFrame_Modem& target, TFrame_Modem& from, int port);
  bool OfferSerialInitialisation();
  void ReportEntryFailure(TFrame_Modem& page);
  void ReportFailedExchange(TFrame_Modem& page, bool compareSerial);
  // Runs an exchange of the current unit's page and, when it fails, the report that tells the
  // user why. False without a current unit.
  using UnitStep = bool (model::TK762Runit::*)();
  using FailureReport = void (SystemUnitCommands::*)(TFrame_Modem&);
  bool RunOnCurrentUnit(UnitStep step, FailureReport report);

  bool WriteThroughPage(TFrame_Modem& page, bool all, bool& stopped);
  void ResolveIdentity(TFrame_Modem& page);
  void WriteModemNewToSystem(TFrame_Modem& page);
  void WriteOverOtherUnit(TFrame_Modem& page, TFrame_Modem& other);
  template <typename Write>
  bool GuardedWrite(Write&& write, bool& stopped);
  void Written(TFrame_Modem& page);

  SystemUnits& units_;
};

}  // namespace ui
