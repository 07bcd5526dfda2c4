#include "ui/system/unit_exchange.h"

#include <string>

#include "ui/pages/modem_page.h"
#include "ui/widgets/message_box.h"

namespace ui::unit_exchange {

namespace {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

}  // namespace

// Refreshes the controls last, after both the unit and the page are marked changed, so the buttons
// follow the new serial number and edited state.
void ShowNewIdentity(TFrame_Modem& page) {
  page.ShowSerialNumber();
  page.Unit().SetChanged(true);
  page.SetModified();
  page.RefreshControls();
}

bool ConfirmExchangeSerialNumbers(TFrame_Modem& page, TFrame_Modem& other) {
  std::string differences;
  // CompareRadios fills `differences` when the radios differ, and that case gets the warning that
  // frequency, power and bandwidth will be cleared. In both branches only OK returns true.
  if (!page.Unit().CompareRadios(other.Unit(), differences)) {
    return ShowMessage(&page, MessageKind::Warning, MessageButtons::OkCancel,
                       "These two configurations are for different modem types:\r\n" +
                           differences +
                           "\r\nExchanging the serial numbers will clear the frequency, power "
                           "level and bandwidth information!\r\nContinue ?") == MessageAnswer::Ok;
  }
  return ShowMessage(&page, MessageKind::Information, MessageButtons::OkCancel,
                     "Frequency and power level information will also be exchanged!") ==
         MessageAnswer::Ok;
}

void ExchangeSerialNumbers(TFrame_Modem& page, TFrame_Modem& other) {
  // Only `page`'s unit is called on here, yet both pages are shown anew because both identities
  // count as changed.
  page.Unit().AssignFrom(other.Unit());
  ShowNewIdentity(page);
  ShowNewIdentity(other);
}

}  // namespace ui::unit_exchange
