/*
 * Runs the program in single mode on the fake modem: the constructor sets the port entry and
 * starts it, Local and Remote find the pages by object name, and Dial answers the dial path dialog
 * and the "Connected" message by script.
 */
#include "single_mode_radio.h"

#include <QString>

#include <utility>

#include "combo_input.h"
#include "modal_script.h"
#include "ui/main/main_form.h"
#include "ui/pages/modem_page.h"

namespace uitest {

// ports_ is built from modem_, so modem_ must stay declared first; the entry then exists before
// Start.
SingleModeRadio::SingleModeRadio(testsupport::RadioNetwork network)
    : modem_(std::move(network)), ports_("K762_PORTS", modem_.portsEntry(kPort)) {
  started_ = sandbox_.Start({"/single"});
  Local().SetComPort(kPort);
}

ui::TFrame_Modem& SingleModeRadio::Local() {
  return *Window().findChild<ui::TFrame_Modem*>("Frame");
}

ui::TFrame_Modem& SingleModeRadio::Remote() {
  return *Window().findChild<ui::TFrame_Modem*>("FrameRemote");
}

void SingleModeRadio::Dial(int destination) {
  ModalScript script;
  // Scripted before the click below, which shows the dialog modally; WaitDone returns after both
  // steps.
  script
      .Dialog("Form_DialPath",
              [destination](QWidget* dialog) {
                TypeIntoCombo(dialog, "ComboBox_DestUnit", QString::number(destination));
                ClickButton(dialog, "OK");
              })
      .Message("Connected to remote unit", model::MessageAnswer::Ok);
  Local().SelectRadioCommsClick();
  script.WaitDone();
}

}  // namespace uitest
