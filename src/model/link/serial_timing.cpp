#include "model/link/serial_timing.h"

#include <cmath>
#include <limits>

namespace model::SerialCalc {
namespace {

int CeilSaturated(double x) {
  if (std::isnan(x)) return 0;
  const double up = std::ceil(x);
  if (up >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (up <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(up);
}

}  // namespace

int CharactersTimeMs(int baud, int bitsPerCharacter, double characters) {
  if (baud <= 0) return std::numeric_limits<int>::max();
  // Multiplied out before the division, so that a time of whole milliseconds (960 bits at
  // 9600 baud) is not rounded up by the error of an inexact quotient.
  return CeilSaturated(static_cast<double>(bitsPerCharacter) * characters * 1000.0 / baud);
}

int BufferThreshold(int n, int a, int b, int c, int d, double t) {
  const double packetBits = static_cast<double>(static_cast<long long>(n) * c);
  return CeilSaturated(n - static_cast<double>(a) / b * (packetBits / d + t));
}

int BitsPerCharacter(int characterType) {
  switch (characterType) {
    case 0:
    case 2:
    case 3:
      return 10;
    default:
      return 11;
  }
}

}  // namespace model::SerialCalc
