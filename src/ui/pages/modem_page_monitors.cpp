// The modem page's statistics and dual-redundancy commands: "Update" ("Radio Stats") and "Read
// Current State" ("DIO Redundancy") read the unit's status registers, and the "Force Standby"
// buttons send the primary or secondary unit of a dual-redundant pair to standby.
#include <QPushButton>

#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/page_action_texts.h"
#include "ui/pages/page_guard.h"
#include "ui/widgets/message_box.h"

namespace ui {

bool TFrame_Modem::LoadRadioStatistics() {
  const bool ok = unit_->ReadStatusConnected();
  // A failed read leaves the unit's status stale: the statistics show "---", not old values.
  if (!ok) unit_->StatusStale = true;
  ShowRadioStatistics();
  if (!ok) ShowError(this, page::PageMessage(page::kErrorLoadingStatistics));
  UpdateSyncPanel();
  return ok;
}

bool TFrame_Modem::ForceStandby(bool primary) {
  ActionScope action(*this, true);
  if (!action.Started()) return false;
  bool succeeded = false;
  bool supported = false;
  const bool exchanged = primary ? unit_->ForceStandbyPrimary(succeeded, supported)
                                 : unit_->ForceStandbySecondary(succeeded, supported);
  if (!exchanged)
    ShowCommsError();
  else
    SendCommandFailed(supported, succeeded);
  UpdateSyncPanel();
  return exchanged && supported && succeeded;
}

void TFrame_Modem::SendCommandFailed(bool supported, bool succeeded) {
  if (!supported) {
    ShowError(this, page::PageMessage(page::kCommandNotSupported) +
                        unit_->LinkIdentity.ModemFirmware + "'\r\n" +
                        page::PageMessage(page::kNotSupportedEnd));
  } else if (!succeeded) {
    ShowError(this, page::PageMessage(page::kCommandFailed));
  }
}

void TFrame_Modem::ConnectMonitorControls() {
  for (QPushButton* button : {c_.stats.BitBtn_Update, c_.dio.BitBtn_ReadCurrentState}) {
    connect(button, &QPushButton::clicked, this, [this] {
      page::RunShowingErrors(this, [this] {
        ActionScope action(*this, true);
        if (action.Started()) LoadRadioStatistics();
      });
    });
  }
  connect(c_.dio.BitBtn_ForceStandbyPrimary, &QPushButton::clicked, this,
          [this] { page::RunShowingErrors(this, [this] { ForceStandby(true); }); });
  connect(c_.dio.BitBtn_ForceStandbySecondary, &QPushButton::clicked, this,
          [this] { page::RunShowingErrors(this, [this] { ForceStandby(false); }); });
}

}  // namespace ui
