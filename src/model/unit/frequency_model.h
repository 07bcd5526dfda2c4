#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace model {

// Raised by ProductOfName for a radio board name that names none of the products.
class EUnitTypeName : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The radio boards a unit may carry: their frequency ranges, channel grids and power levels, and
// the rules by which a typed frequency is accepted or moved onto the grid. Frequencies are in MHz.
// A product index outside 0..2 is taken as 2, the index of an unknown board.
namespace Q310VGlobals {

struct ProductInfo {
  std::string_view name;
  double minMHz;
  double maxMHz;
  std::int64_t gridBaseHz;
};

inline constexpr std::array<ProductInfo, 3> kProducts = {{
    {"Q20V", 0.0, 100.0, 0},
    {"Q110", 100.0, 235.0, 100000000},
    {"Q310", 300.0, 512.0, 300000000},
}};

// Channel step codes: 0 is 6250 Hz, 1 is 5000 Hz.
inline constexpr int kStep6250 = 0;
inline constexpr int kStep5000 = 1;

const ProductInfo& Product(int product);
// 6250 for step code 0 and any unknown code, 5000 for code 1.
int StepHz(int step);

// 2 for a name holding "Q310", else 1 for "Q110", else 0 for "Q20V" (case-sensitive, in that
// order); throws EUnitTypeName otherwise.
int ProductOfName(std::string_view name);
int ProductVariantIndex(int boardType, int variant);
int PowerTableIndex(int index);
// The four power texts of a row joined by CR LF; empty for a row outside 0..2.
std::string PowerLevelsText(int row);
// The text of a level 0..3 in the power row of a variant index; empty for another level.
std::string PowerLevelText(int index, int level);
std::string ChannelStepText(int step);

// True when f lies on the product's grid for the step (within 1e-8 MHz) and within the allowed
// range made from min and max (see AllowedRange in the source).
bool IsValidFrequency(int product, int step, double f, double min, double max);
// The grid frequency nearest to f, limited to the allowed range; a limited result need not lie on
// the grid.
double NearestValidFrequency(int product, int step, double f, double min, double max);

// A frequency as the edits and reports show it: fixed notation with 5 decimals.
std::string FrequencyText(double mhz);

struct FrequencyEntry {
  double value;
  std::string text;  // the text the edit is to show
  bool changed;      // the typed text was not a valid frequency and the value was moved
};
// Reads a typed frequency ("." decimal separator whatever the locale). Text that is not a number
// gives the product's lowest frequency; an invalid value moves to the nearest valid one.
FrequencyEntry ValidateFrequencyText(int product, std::string_view text, int step, double min,
                                     double max);

}  // namespace Q310VGlobals

}  // namespace model
