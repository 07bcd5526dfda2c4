#pragma once

// The link of a unit operation, for the files that open it (the wrappers and the calibration).
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"

namespace model {

// The link of one wrapper: opened with the cursor and the notice, closed with the cursor restored
// when the wrapper ends, however it ends, unless it was handed on to CloseAfterOpts.
class TK762Runit::LinkSession {
 public:
  explicit LinkSession(TK762Runit& unit) : unit_(unit) {}
  ~LinkSession() { close(); }
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  bool open(bool hourglass) {
    if (!unit_.OpenLink()) return false;
    opened_ = true;
    if (hourglass) {
      unit_.Host.beginWaitCursor();
      cursor_ = true;
    }
    unit_.NotifyLinkOpened();
    return true;
  }

  void close() {
    if (cursor_) unit_.Host.endWaitCursor();
    if (opened_) unit_.Link->Close();
    cursor_ = false;
    opened_ = false;
  }

  // The link and the cursor stay as they are; CloseAfterOpts ends them.
  void handOver() {
    unit_.OptsCursorShown = cursor_;
    cursor_ = false;
    opened_ = false;
  }

 private:
  TK762Runit& unit_;
  bool opened_ = false;
  bool cursor_ = false;
};

}  // namespace model
