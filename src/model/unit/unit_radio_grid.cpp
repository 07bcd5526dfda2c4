#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// The radio command sends every odd channel of the 6.25 kHz grid 50 Hz high, and the unit
// reports what it stored, cut to 100 Hz: 460.00625 MHz comes back as 460.0062.
constexpr double kOddChannelOffsetMHz = 0.00005;

}  // namespace

void TK762Runit::AdjustFrequencyToGrid(double& frequency, int step, double min,
                                       double max) const {
  const int product = ProductIndex & 0x7F;
  if (!Q310VGlobals::IsValidFrequency(product, step, frequency, min, max) &&
      Q310VGlobals::IsValidFrequency(product, step, frequency + kOddChannelOffsetMHz, min, max)) {
    frequency += kOddChannelOffsetMHz;
  }
}

void TK762Runit::AdjustRadioFrequencies() { AdjustRadioFrequencies(Read.Radio); }

void TK762Runit::AdjustRadioFrequencies(TRadioSettings& radio) const {
  if (radio.ChannelStep != Q310VGlobals::kStep6250) return;
  const auto& product = Q310VGlobals::Product(ProductIndex & 0x7F);
  const int step = radio.ChannelStep;

  AdjustFrequencyToGrid(radio.TxMin, step, product.minMHz, product.maxMHz);
  AdjustFrequencyToGrid(radio.TxMax, step, product.minMHz, product.maxMHz);
  AdjustFrequencyToGrid(radio.TxFrequency, step, radio.TxMin, radio.TxMax);

  AdjustFrequencyToGrid(radio.RxMin, step, product.minMHz, product.maxMHz);
  AdjustFrequencyToGrid(radio.RxMax, step, product.minMHz, product.maxMHz);
  AdjustFrequencyToGrid(radio.RxFrequency, step, radio.RxMin, radio.RxMax);
}

}  // namespace model
