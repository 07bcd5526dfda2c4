#pragma once

#include <cmath>
#include <cstdint>

// Small integer helpers.
namespace model {

// The value limited to min and max.
constexpr int ClampInt(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}

constexpr std::uint8_t LoByte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
constexpr std::uint8_t HiByte(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
constexpr std::uint16_t MakeWord(std::uint8_t low, std::uint8_t high) {
  return static_cast<std::uint16_t>(low | (high << 8));
}

// The smallest whole number not below x.
inline int CeilToInt(double x) { return static_cast<int>(std::ceil(x)); }

}  // namespace model
