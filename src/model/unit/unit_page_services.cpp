// What the pages ask of a unit model beyond exchanges: the power and band-width texts of its
// radio, its product, the exchange of identities between two unit models and the comparison of
// their radios, and the notice that another unit model opened this one's port.
#include <string>
#include <utility>

#include "model/link/serial_link.h"
#include "model/text/text_fields.h"
#include "model/unit/frequency_model.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

constexpr int kPowerLevels = 4;

int VariantIndexOf(const TUnitIdentification& identity) {
  return Q310VGlobals::ProductVariantIndex(identity.RadioBoardType, identity.RadioVariant);
}

bool SameRanges(const TRadioSettings& a, const TRadioSettings& b) {
  return a.TxMin == b.TxMin && a.TxMax == b.TxMax && a.RxMin == b.RxMin && a.RxMax == b.RxMax;
}

// Appends a line after CR LF; the text is trimmed after each join, so empty lines leave no trace.
void AppendLine(std::string& text, std::string_view line) {
  text = std::string(TextFields::TrimControls(text + "\r\n" + std::string(line)));
}

}  // namespace

void TK762Runit::PowerLevelList(std::vector<std::string>& list) const {
  list.clear();
  for (int level = 0; level < kPowerLevels; ++level) list.push_back(PowerLevelTextOf(level));
}

std::string TK762Runit::PowerLevelTextOf(int level) const {
  return Q310VGlobals::PowerLevelText(VariantIndexOf(StoredIdentity), level);
}

std::string TK762Runit::PowerLevelText() const { return PowerLevelTextOf(Read.Radio.PowerIndex); }

std::string TK762Runit::BandwidthTextOf() const { return BandwidthText(Read.Radio.Bandwidth); }

std::string TK762Runit::BandwidthKHzTextOf() const {
  return BandwidthKHzText(Read.Radio.Bandwidth);
}

int TK762Runit::RadioBaudBits(int index) const {
  return GetRadioBaudRate(Read.Radio.Bandwidth >= 1, index);
}

int TK762Runit::GetProductIndex() const { return ProductIndex; }

void TK762Runit::LoadProductIndex(const TUnitIdentification& identification) {
  ProductIndex = VariantIndexOf(identification);
}

void TK762Runit::LoadProductRange() {
  LoadProductIndex(StoredIdentity);
  const Q310VGlobals::ProductInfo& product = Q310VGlobals::Product(ProductIndex);
  TRadioSettings& radio = Read.Radio;
  radio.TxMin = radio.RxMin = product.minMHz;
  radio.TxMax = radio.RxMax = product.maxMHz;
}

void TK762Runit::FitRadioRangesToProduct() {
  LoadProductIndex(StoredIdentity);
  const Q310VGlobals::ProductInfo& product = Q310VGlobals::Product(ProductIndex);
  // Written so that NaN, a range not known, fails the test.
  auto fit = [&product](double& min, double& max) {
    if (product.minMHz <= min && min <= max && max <= product.maxMHz) return;
    min = product.minMHz;
    max = product.maxMHz;
  };
  fit(Read.Radio.TxMin, Read.Radio.TxMax);
  fit(Read.Radio.RxMin, Read.Radio.RxMax);
}

void TK762Runit::AssignFrom(TK762Runit& other) {
  std::swap(StoredIdentity, other.StoredIdentity);
  std::string differences;
  if (CompareRadios(other, differences)) {
    std::swap(Read.Radio, other.Read.Radio);
    std::swap(ConfigurationRead, other.ConfigurationRead);
    std::swap(Firmware3Features, other.Firmware3Features);
  } else {
    ClearReadFlags();
    other.ClearReadFlags();
  }
  SetChanged(true);
  other.SetChanged(true);
  StatusStale = true;
}

void TK762Runit::Reset() {
  StoredIdentity.Reset();
  ClearReadFlags();
}

void TK762Runit::CopyIdentification(const TUnitIdentification& identification) {
  LinkIdentity = identification;
}

bool TK762Runit::OnEvent(const TK762Runit& sender, int portPlusOne,
                         TConnectionChannel /*channel*/) {
  if (&sender == this || Link == nullptr || portPlusOne != Link->CommPort + 1 ||
      ConnectionChannel != TConnectionChannel::ConfigPort)
    return false;
  SetChanged(true);
  StatusStale = true;
  return true;
}

bool TK762Runit::CompareRadios(const TK762Runit& other, std::string& text) const {
  text.clear();
  if (Read.Radio.Bandwidth != other.Read.Radio.Bandwidth)
    AppendLine(text, "Modem band-widths are not the same.");
  if (!SameRanges(Read.Radio, other.Read.Radio))
    AppendLine(text, "Modem frequency ranges are not the same.");
  if (VariantIndexOf(StoredIdentity) != VariantIndexOf(other.StoredIdentity))
    AppendLine(text, "Modem power level ranges are not the same.");
  return text.empty();
}

}  // namespace model
