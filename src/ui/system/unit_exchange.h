#pragma once
// Serial numbers exchanged between the unit pages of a system, after the user confirmed what
// goes with them. Each page then shows its new serial number and counts as edited and out of step
// with its modem, as a page whose serial number is cleared does.

namespace ui {

class TFrame_Modem;

namespace unit_exchange {

// "These two configurations are for different modem types: ..." (warning) when the radios
// differ, else "Frequency and power level information will also be exchanged!" (information);
// OK/Cancel, true for OK.
bool ConfirmExchangeSerialNumbers(TFrame_Modem& page, TFrame_Modem& other);
// Swaps the identities of the two units (their radios too when alike).
void ExchangeSerialNumbers(TFrame_Modem& page, TFrame_Modem& other);
// After the page's identity changed in the system (exchanged, cleared): the page shows it, with
// the buttons that need a serial number following, and counts as edited and out of step.
void ShowNewIdentity(TFrame_Modem& page);

}  // namespace unit_exchange
}  // namespace ui
