// Sending a unit its radio settings: one command line from firmware 768 (V3.0) on, the items one
// by one in protected mode before that, a line sent without waiting over the radio; and the 50 Hz
// that puts an odd channel of the 6.25 kHz grid on the wire.
#include <cmath>
#include <string>

#include "model/engine/write_item_table.h"
#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// The fixed password with which older firmware opens protected mode for radio settings.
constexpr const char* kRadioPassword = "QuorvaNet";
constexpr double kChannelMHz = 0.00625;
constexpr double kOddChannelOffsetMHz = 0.00005;

// An odd channel of the 6.25 kHz grid goes out 50 Hz high (460.00625 MHz as 460.0063); reading
// the unit takes the 50 Hz off again.
double FrequencyToSend(double mhz, int step) {
  if (step != Q310VGlobals::kStep6250) return mhz;
  const double channel = std::nearbyint(mhz / kChannelMHz);  // ties to even
  return std::fmod(channel, 2.0) != 0.0 ? mhz + kOddChannelOffsetMHz : mhz;
}

}  // namespace

bool TK762Runit::ConfigureRadio(int step, int power, double txMHz, double rxMHz) {
  if (LinkIdentity.SerialNumber == StoredIdentity.SerialNumber) StoredIdentity = LinkIdentity;
  if (!RunOnSameUnitOpts(true, true, true)) return false;
  const bool overRadio = ConnectionChannel == TConnectionChannel::OverRadio;
  const bool oneLine = LinkIdentity.FirmwareVersion >= kFirmware3Version;
  const std::string frequencies = " FT=" + MHzText(FrequencyToSend(txMHz, step)) +
                                  " FR=" + MHzText(FrequencyToSend(rxMHz, step));
  // Older firmware takes neither the step nor the power item over the radio.
  const std::string text = !overRadio || oneLine
                               ? std::string(ChannelStepItem(step)) + frequencies + " \\P" +
                                     std::to_string(power) + " &W"
                               : frequencies + " &W";
  bool sent = false;
  if (overRadio) {
    // The link changes with the new radio settings: no answer is awaited. A line whose echo came
    // back wrong never got its "\r", so the unit took nothing.
    sent = SendRemoteSettings("AT" + text + "\r", RetryLimit, false);
  } else if (oneLine) {
    sent = SendAndExpectOK("AT" + text + "\r");
  } else {
    sent = SendRadioItemsProtected(text);
  }
  // A failure with the link open is one inside the wrapper: the unit is out of step.
  if (sent) {
    TakeRadioSettings(step, power, txMHz, rxMHz);
  } else {
    MarkOutOfStep(true);
  }
  CloseAfterOpts(true);
  return sent;
}

// The record holds what a read of the unit would now give: the frequencies on the channel grid
// as a read puts them there.
void TK762Runit::TakeRadioSettings(int step, int power, double txMHz, double rxMHz) {
  Read.Radio.ChannelStep = static_cast<std::uint8_t>(step);
  Read.Radio.PowerIndex = power;
  Read.Radio.TxFrequency = txMHz;
  Read.Radio.RxFrequency = rxMHz;
  AdjustRadioFrequencies(Read.Radio);
}

// One item a line inside protected mode, put in force by a reset. A failed item still closes the
// mode, so that the unit is not left open to calibration and serial-number changes.
bool TK762Runit::SendRadioItemsProtected(const std::string& text) {
  if (!SendProtectedModePassword(kRadioPassword)) return false;
  if (!SendCommandList(text)) {
    SendProtectedModePassword("");
    return false;
  }
  return SendProtectedModePassword("") && ResetUnit();
}

}  // namespace model
