/*
 * Turns typed frequencies into values on a product's channel grid, and supplies the product,
 * channel-step and power-level texts the unit pages show. A typed text is read by ParseFrequency
 * and checked by IsValidFrequency. When it is invalid, NearestValidFrequency moves it. Both
 * compute the whole channel number from the product's grid base in Hz and the step, and both check
 * against AllowedRange. ValidateFrequencyText runs these in that order and formats the result with
 * FrequencyText. Product maps any index outside 0..2 to 2, so product lookups cannot leave
 * kProducts.
 */
#include "model/unit/frequency_model.h"

#include <charconv>
#include <cmath>

#include "model/text/text_fields.h"

namespace model::Q310VGlobals {
namespace {

constexpr double kHzPerMHz = 1000000.0;
// In MHz, so 0.01 Hz; it absorbs the rounding of the MHz to Hz conversion when a grid frequency is
// recomputed and compared with f.
constexpr double kGridTolerance = 0.00000001;

// Rows are chosen through PowerTableIndex; each text is padded to five characters so the levels
// line up when listed.
constexpr std::array<std::array<std::string_view, 4>, 3> kPowerTexts = {{
    {" 10mW", " 25mW", "100mW", "500mW"},
    {"500mW", "   1W", "   2W", "   5W"},
    {"100mW", "   1W", "   2W", "   5W"},
}};

struct Range {
  double min;
  double max;
};

// The minimum is raised to the product's lowest frequency; only when it was not raised is the
// maximum lowered to the product's highest. Stored configurations rely on this rule as it is.
Range AllowedRange(const ProductInfo& p, double min, double max) {
  // Worked case for Q310 (300 to 512): min 250 and max 600 give 300 to 600, because the raised
  // minimum leaves the maximum as given.
  if (min < p.minMHz) {
    min = p.minMHz;
  } else if (max > p.maxMHz) {
    max = p.maxMHz;
  }
  return {min, max};
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2, since fmod(-3, 2) is
// -1.
double RoundHalfEven(double x) {
  const double floor = std::floor(x);
  const double fraction = x - floor;
  if (fraction > 0.5) return floor + 1;
  if (fraction < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
}

// The whole number of steps from the product's grid base nearest to f (kept as a double, so that
// absurd frequencies cannot overflow an integer).
double ChannelNumber(const ProductInfo& p, int step, double f) {
  // Example for Q110 (base 100000000 Hz) at step 6250: 100.0125 MHz gives (100012500 - 100000000)
  // / 6250 = 2.
  return RoundHalfEven((f * kHzPerMHz - static_cast<double>(p.gridBaseHz)) / StepHz(step));
}

double GridFrequency(const ProductInfo& p, int step, double k) {
  return (k * StepHz(step) + static_cast<double>(p.gridBaseHz)) / kHzPerMHz;
}

// A finite decimal number with "." as separator; blanks around it are allowed.
bool ParseFrequency(std::string_view text, double& value) {
  text = TextFields::TrimControls(text);
  // One leading plus sign is dropped because from_chars accepts only a minus sign; a second one,
  // as in "++5", is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  // from_chars ignores the locale. The whole trimmed text must be consumed, so "1.5x" fails, while
  // "1e3" is accepted. Texts such as "inf" and "nan" parse but fail the finiteness check.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

}  // namespace

const ProductInfo& Product(int product) {
  return (product >= 0 && product < static_cast<int>(kProducts.size())) ? kProducts[product]
                                                                         : kProducts[2];
}

int StepHz(int step) { return step == kStep5000 ? 5000 : 6250; }

int ProductOfName(std::string_view name) {
  for (int product : {2, 1, 0}) {
    if (name.find(kProducts[product].name) != std::string_view::npos) return product;
  }
  throw EUnitTypeName("Determine product total frequency range: Invalid Unit Type Name: '" +
                      std::string(name) + "'");
}

int ProductVariantIndex(int boardType, int variant) {
  switch (boardType) {
    case 0:
      return variant == 0 ? 2 : (variant == 1 ? 3 : 0);
    case 1:
      return 1;
    default:
      return 0;
  }
}

// Variant indexes 0 and 1 use row 2, index 2 uses row 1, and any other value uses row 0, so the
// row is always inside kPowerTexts.
int PowerTableIndex(int index) {
  if (index == 0 || index == 1) return 2;
  return index == 2 ? 1 : 0;
}

std::string PowerLevelsText(int row) {
  if (row < 0 || row >= static_cast<int>(kPowerTexts.size())) return {};
  std::string text;
  for (std::string_view level : kPowerTexts[row]) {
    // The separator goes only between entries, so the text has no trailing CR LF.
    if (!text.empty()) text += "\r\n";
    text += level;
  }
  return text;
}

std::string PowerLevelText(int index, int level) {
  // Only the level needs checking here; PowerTableIndex already keeps the row in range.
  if (level < 0 || level > 3) return {};
  return std::string(kPowerTexts[PowerTableIndex(index)][level]);
}

std::string ChannelStepText(int step) {
  switch (step) {
    case kStep6250:
      return "6250 Hz";
    case kStep5000:
      return "5000 Hz";
    default:
      return {};
  }
}

bool IsValidFrequency(int product, int step, double f, double min, double max) {
  const ProductInfo& p = Product(product);
  const Range range = AllowedRange(p, min, max);
  const double k = ChannelNumber(p, step, f);
  // A negative channel number means f lies below the grid base. Example for Q310 at step 5000:
  // 300.0025 gives 2500 / 5000 = 0.5, which rounds to 0. The grid frequency is then 300.0, and the
  // difference of 0.0025 makes the frequency invalid.
  return k >= 0 && std::fabs(GridFrequency(p, step, k) - f) < kGridTolerance && range.min <= f &&
         f <= range.max;
}

double NearestValidFrequency(int product, int step, double f, double min, double max) {
  const ProductInfo& p = Product(product);
  const Range range = AllowedRange(p, min, max);
  double k = ChannelNumber(p, step, f);
  // Comparisons with NaN are false, so the negation catches it; a negative channel is pulled up to
  // the grid base.
  if (!(k >= 0)) k = 0;  // also a frequency that is not a number
  const double g = GridFrequency(p, step, k);
  if (g < range.min) return range.min;
  if (g > range.max) return range.max;
  return g;
}

std::string FrequencyText(double mhz) {
  char buffer[64];
  // NaN and infinities fail this test and take general notation.
  const bool fixed = std::fabs(mhz) < 1e15;
  const auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, mhz,
                                            std::chars_format::fixed, 5)
                            : std::to_chars(buffer, buffer + sizeof buffer, mhz,
                                            std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

FrequencyEntry ValidateFrequencyText(int product, std::string_view text, int step, double min,
                                     double max) {
  FrequencyEntry entry{0.0, {}, false};
  if (!ParseFrequency(text, entry.value)) {
    // A text that cannot be parsed starts from the product's lowest frequency. The check below
    // still moves it into the range made from min and max.
    entry.value = Product(product).minMHz;
    entry.changed = true;
  }
  if (!IsValidFrequency(product, step, entry.value, min, max)) {
    entry.value = NearestValidFrequency(product, step, entry.value, min, max);
    entry.changed = true;
  }
  // The text is always rebuilt, so an accepted "300.0" comes back as "300.00000" with changed
  // still false.
  entry.text = FrequencyText(entry.value);
  return entry;
}

}  // namespace model::Q310VGlobals
