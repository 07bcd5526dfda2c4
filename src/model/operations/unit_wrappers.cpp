// The wrappers around every exchange with a unit: the link opened for the channel, the unit
// checked, the operation run and the link closed again, with the unit marked out of step on any
// failure; and the identity check that tells this unit from another.
#include "model/link/comms_errors.h"
#include "model/link/serial_link.h"
#include "model/operations/unit_link_session.h"
#include "model/unit/unit_model.h"

namespace model {

bool TK762Runit::OpenLink() {
  if (Link == nullptr || !OpenPort(ConnectionChannel)) return false;
  // The link's own message says why the port did not open; the wrapper then just fails.
  auto refuse = [this](const std::exception& error) {
    Host.message(MessageKind::Error, MessageButtons::Ok, error.what());
    return false;
  };
  try {
    return Link->Open();
  } catch (const EOpeningPortError& error) {
    return refuse(error);
  } catch (const EPortAlreadyOpen& error) {
    return refuse(error);
  } catch (const ECommsError& error) {
    return refuse(error);
  } catch (const EOpeningLogFileError& error) {
    return refuse(error);
  }
}

void TK762Runit::MarkOutOfStep(bool clearAccess) {
  SetChanged(true);
  StatusStale = true;
  if (clearAccess) CalibrationAccess = false;
}

void TK762Runit::NotifyLinkOpened() {
  if (OnLinkOpened) OnLinkOpened(*this, Link->CommPort + 1, ConnectionChannel);
}

bool TK762Runit::RunOnConnectedUnit(bool hourglass, const Operation& operation) {
  LinkSession session(*this);
  const bool result =
      session.open(hourglass) && CheckDestination() && CheckIdentity() && operation();
  if (!result) MarkOutOfStep(false);
  return result;
}

bool TK762Runit::RunOnSameUnit(bool hourglass, const Operation& operation) {
  DifferentUnit = false;
  LinkSession session(*this);
  const bool result = session.open(hourglass) && CheckDestination() && HangUpIfConnected() &&
                      IdentifyAndCompare() && !DifferentUnit && operation();
  if (!result) MarkOutOfStep(true);
  return result;
}

bool TK762Runit::RunOnSameUnitWithArg(int argument, bool hourglass,
                                      const OperationWithArg& operation) {
  return RunOnSameUnit(hourglass, [&operation, argument] { return operation(argument); });
}

bool TK762Runit::RunOnSameUnitOpts(bool resetDifferent, bool markOnFailure, bool hourglass) {
  if (resetDifferent) DifferentUnit = false;
  LinkSession session(*this);
  const bool checked = session.open(hourglass) && CheckDestination() && HangUpIfConnected() &&
                       (!resetDifferent || (IdentifyAndCompare() && !DifferentUnit));
  if (!checked) {
    if (markOnFailure) MarkOutOfStep(true);
    return false;
  }
  ResetReadState();
  session.handOver();
  return true;
}

// The cursor shown is the one RunOnSameUnitOpts showed, so that the two always pair.
bool TK762Runit::CloseAfterOpts(bool /*hourglass*/) {
  if (Link == nullptr) return false;
  if (OptsCursorShown) Host.endWaitCursor();
  OptsCursorShown = false;
  Link->Close();
  return true;
}

bool TK762Runit::RunIfFirmware(bool resetDifferent, bool markOnFailure, bool hourglass,
                               int minimumVersion, const Operation& operation, bool& result,
                               bool& supported) {
  if (!RunOnSameUnitOpts(resetDifferent, markOnFailure, hourglass)) return false;
  struct Closer {
    TK762Runit& unit;
    bool hourglass;
    ~Closer() { unit.CloseAfterOpts(hourglass); }
  } closer{*this, hourglass};
  supported = LinkIdentity.FirmwareVersion >= minimumVersion;
  result = supported && operation();
  if (supported && !result && markOnFailure) MarkOutOfStep(true);
  return true;
}

bool TK762Runit::RunIfFirmwareWithArg(bool resetDifferent, bool markOnFailure, bool hourglass,
                                      int minimumVersion, const OperationWithArg& operation,
                                      int argument, bool& result, bool& supported) {
  return RunIfFirmware(
      resetDifferent, markOnFailure, hourglass, minimumVersion,
      [&operation, argument] { return operation(argument); }, result, supported);
}

bool TK762Runit::IdentifyAndCompare() {
  DifferentUnit = false;
  if (!IdentifyConnected()) {
    SetChanged(true);
    StatusStale = true;
    return false;
  }
  // A unit without a serial number is never the stored one.
  if (LinkIdentity.SerialNumber == 0 ||
      LinkIdentity.SerialNumber != StoredIdentity.SerialNumber) {
    DifferentUnit = true;
    StatusStale = true;
    SetChanged(true);
  }
  return true;
}

}  // namespace model
