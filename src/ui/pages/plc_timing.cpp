/*
 * Turns a serial port's register and control values into the PLC receive threshold and time-out,
 * and parses the small inputs the page feeds in: a baud list item, a radio baud index and an
 * operating mode. The functions share no state. PlcInputs expects a radio baud index that is
 * already checked, which is what ValidRadioBaudIndex returns.
 */
#include "ui/pages/plc_timing.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "model/link/serial_timing.h"
#include "model/unit/unit_model.h"

namespace ui::page {
namespace {

constexpr int kBytesPerPacketUnit = 4;         // S14 counts 4 bytes
constexpr double kSecondsPerLeadUnit = 0.004;  // S26 counts 4 ms
constexpr double kLeadCharacters = 6.0;        // radio characters sent before the data
constexpr double kTimeoutCharacters = 3.5;
constexpr int kAutomaticBaud = 19200;
constexpr int kRadioBaudCount = 4;
constexpr int kRegisterMax = 255;

}  // namespace

PlcValues ComputePlcValues(const PlcInputs& in) {
  const int serialBits = model::SerialCalc::BitsPerCharacter(in.characterType);
  const int radioRate = model::TK762Runit::GetRadioBaudRate(in.narrow, in.radioBaudIndex);
  const int radioBits = model::TK762Runit::BitsPerCharacter(in.radioBaudIndex);
  // The lead-in is S26 in 4 ms units plus six radio characters. For example, S26 = 10 with 10-bit
  // characters at 4800 gives 0.04 + 60 / 4800 = 0.0525 s. A radio rate of 0 drops the character
  // term rather than dividing by zero.
  const double leadTime = in.leadRegister * kSecondsPerLeadUnit +
                          (radioRate > 0 ? radioBits * kLeadCharacters / radioRate : 0.0);
  const int threshold =
      model::SerialCalc::BufferThreshold(in.packetRegister * kBytesPerPacketUnit, in.serialBaud,
                                         serialBits, radioBits, radioRate, leadTime);
  const int timeout =
      model::SerialCalc::CharactersTimeMs(in.serialBaud, serialBits, kTimeoutCharacters);
  // Clamping keeps a negative or oversized result within what an 8-bit register holds.
  return {std::clamp(threshold, 0, kRegisterMax), std::clamp(timeout, 0, kRegisterMax)};
}

int SerialBaudOfItem(std::string_view text, bool automaticItem) {
  if (automaticItem) return kAutomaticBaud;
  std::string digits;
  // Separators are dropped, so "19,200" parses as 19200. Because from_chars must consume every
  // character, "19200x" or an empty item gives 0.
  for (char c : text)
    if (c != ',') digits += c;
  int baud = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), baud);
  return error == std::errc() && end == digits.data() + digits.size() ? baud : 0;
}

int ValidRadioBaudIndex(int shownIndex, int unitIndex, bool narrow) {
  const auto valid = [](int index) { return index >= 0 && index < kRadioBaudCount; };
  if (valid(shownIndex)) return shownIndex;
  if (valid(unitIndex)) return unitIndex;
  // Only when both indexes fall outside 0..3 is the band's fallback used.
  return narrow ? 2 : 1;
}

bool RS232PlcModeFor(int operatingMode) { return operatingMode != 1; }

}  // namespace ui::page
