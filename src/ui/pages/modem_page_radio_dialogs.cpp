// The modem page's radio buttons: "Calibrate Radio" (advanced access, then the radio calibration
// dialog), "Configure Radio" (the radio configuration dialog) and "Reload Radio Configuration".
// Each reads the radio first, so the dialogs start from what the unit holds, and runs as every
// action of the page that talks to the unit: the unit model lets events through while it waits
// for the unit, and a second exchange must not start inside the first.
#include <QPushButton>

#include <exception>
#include <utility>

#include "model/engine/write_item_table.h"
#include "ui/dialogs/radio_calibrate_form.h"
#include "ui/dialogs/radio_config_form.h"
#include "ui/dialogs/radio_dialog_owner.h"
#include "ui/dialogs/radio_dialog_texts.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/program_services.h"
#include "ui/widgets/message_box.h"

namespace ui {

using radio_texts::RadioMessage;

void TFrame_Modem::ConnectRadioDialogs() {
  const page::RadioControls& r = c_.radio;
  using Action = void (TFrame_Modem::*)();
  const std::pair<QPushButton*, Action> buttons[] = {
      {r.BitBtn_RadioCalibrate, &TFrame_Modem::CalibrateRadio},
      {r.BitBtn_RadioConfigure, &TFrame_Modem::ConfigureRadio},
      {r.BitBtn_RadioReload, &TFrame_Modem::ReloadRadioConfiguration}};
  // Whatever an action throws is shown, and the page stays usable.
  for (const auto& [button, action] : buttons) {
    connect(button, &QPushButton::clicked, this, [this, action = action] {
      try {
        (this->*action)();
      } catch (const std::exception& error) {
        ShowError(this, error.what());
      }
    });
  }
}

RadioDialogOwner TFrame_Modem::RadioOwner() {
  RadioDialogOwner owner;
  owner.showCommsError = [this](const std::string& text) { ShowCommsError(text); };
  owner.powerChanged = [this] {
    SetModified();
    ShowRadioParameters();
  };
  owner.updateButtons = [this] { UpdateButtonStates(); };
  return owner;
}

// The radio record and the status registers from the unit, shown on the page.
bool TFrame_Modem::ReadRadioConfiguration() {
  if (!unit_->ConnectRemoteAccess()) {
    ShowRadioReadError();
    return false;
  }
  ShowRadioParameters();
  ShowRadioStatistics();
  return true;
}

void TFrame_Modem::ShowRadioReadError() {
  if (systemMode_)
    ShowCommsError();
  else
    ShowError(this, page::PageMessage(page::kErrorCommunicatingWithModem));
}

void TFrame_Modem::CalibrateRadio() {
  ActionScope action(*this, false);
  if (!action.Started()) return;
  const auto calibrate = [this] {
    if (!ReadRadioConfiguration()) return true;
    const int power = unit_->Read.Radio.PowerIndex;
    const bool granted = unit_->AdvancedAccess();
    if (granted && unit_->AdvancedAccessCancelled) return false;
    if (!granted) ShowCommsError();
    // A refused password leaves the access clear as a failed exchange does; the user hears why.
    if (!unit_->CalibrationAccess) {
      ShowInformation(this, RadioMessage(radio_texts::kUnableAdvancedAccess));
      return true;
    }
    if (!radioCalibrate_) {
      radioCalibrate_ = new TForm_RadioCalibrate(this);
      radioCalibrate_->SetDevelopment(services_.Settings().Development);
    }
    bool completed = false;
    {
      UpdatingScope updating(*this);
      completed = radioCalibrate_->Execute(*unit_, RadioOwner());
    }
    if (completed && ReadRadioConfiguration() && unit_->Read.Radio.PowerIndex != power)
      SetModified();
    return true;
  };
  if (calibrate())
    UpdateButtonStates();
  else
    UpdateSyncPanel();
}

void TFrame_Modem::ConfigureRadio() {
  bool sentOverRadio = false;
  {
    ActionScope action(*this, false);
    if (!action.Started()) return;
    const bool overRadio = unit_->ConnectionChannel == model::TConnectionChannel::OverRadio;
    if (overRadio) ShowInformation(this, RadioMessage(radio_texts::kConfiguringOverRadio));
    if (ReadRadioConfiguration()) {
      if (!radioConfig_) radioConfig_ = new TForm_RadioConfig(this);
      // Firmware before 3.0 takes neither the increment nor the power level over the radio.
      radioConfig_->SetOverRadio(overRadio &&
                                 unit_->LinkIdentity.FirmwareVersion < model::kFirmware3Version);
      if (radioConfig_->Execute(*unit_, RadioOwner()) == TForm_RadioConfig::kSaved) {
        if (overRadio) {
          ShowRadioParameters();
          ShowInformation(this, RadioMessage(radio_texts::kConfigurationSent));
          sentOverRadio = true;
        } else if (ReadRadioConfiguration()) {
          SetModified();
        }
      }
    }
    UpdateSyncPanel();
  }
  // Last: the owner may take the page down as it hangs up.
  if (sentOverRadio) emit radioConfiguredOverRadio(this);
}

void TFrame_Modem::ReloadRadioConfiguration() {
  ActionScope action(*this, false);
  if (!action.Started()) return;
  if (ReadRadioConfiguration()) SetModified();
  UpdateSyncPanel();
}

}  // namespace ui
