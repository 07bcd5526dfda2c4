#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/text/windows1252.h"

namespace model {

// A unit's 16-byte radio key; all zeros stands for "no key".
using TAESKey = std::array<std::uint8_t, 16>;

// Raised by the hexadecimal readers for a character that is not a hexadecimal digit.
class EHexConversion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Key derivation, hexadecimal forms and the password digest. Every value here ends up in stored
// system files or in modems, so each routine is bit-exact to the values those already hold.
// Texts come as Windows-1252 bytes (see windows1252.h).
namespace UnitAES {

inline constexpr std::size_t kMinSystemStringLength = 6;
inline constexpr std::size_t kMaxSystemStringLength = 34;
inline constexpr std::uint32_t kDerivationStart = 0x3C5A91D7;

// Derives the key and two further bytes from a system string; false, with the outputs untouched,
// when the string is not 6 to 34 characters long.
bool DeriveKeyFromSystemString(const Windows1252Text& text, TAESKey& key, std::uint8_t& extra1,
                               std::uint8_t& extra2);
bool SystemStringToKey(const Windows1252Text& text, TAESKey& key);
bool IsValidSystemString(const Windows1252Text& text);

// One output byte of the derivation register (bits 1 to 8), which then takes 8 steps.
std::uint8_t NextDerivationByte(std::uint32_t& reg);

void CopyKey(const TAESKey& source, TAESKey& destination);
// -1, 0 or 1 by the first byte that differs.
int CompareKeys(const TAESKey& a, const TAESKey& b);

// Two upper-case hexadecimal digits per byte.
std::string KeyToHex(const TAESKey& key);
std::string BytesToHex(std::string_view bytes);
// False, with the key untouched, unless the text is exactly 32 hexadecimal digits (either case).
bool HexToKey(std::string_view text, TAESKey& key);
// 0 to 15 for "0"-"9" and "A"-"F"; throws EHexConversion ("Invalid hexadecimal character: c")
// for anything else, lower-case letters included.
int HexDigitValue(char c);
// The bytes of a hexadecimal text, trimmed and upper-cased first. Throws EHexConversion for a
// character that is not a hexadecimal digit and for an odd number of digits, which no stored
// value has.
std::string HexToBytes(std::string_view text);

// The password digest stored in system files: n/2 bytes (halves rounded to even) of the digest
// generator seeded with the password, in hexadecimal; empty when the password is not 6 to 34
// characters long.
std::string PasswordDigestHex(const Windows1252Text& password, int n);

}  // namespace UnitAES

// The byte stream that scrambles stored security values: a 32-bit shift register whose feedback is
// the parity of the tapped bits.
class TPseudoRandByte {
 public:
  static constexpr std::uint32_t kDefaultState = 0x1D6C3B95;
  static constexpr std::uint32_t kDefaultTaps = 0x88000000;
  static constexpr std::uint32_t kDigestState = 0x6B0E2F48;
  static constexpr std::uint32_t kDigestTaps = 0xA4000000;
  static constexpr std::size_t kMaxEncodedLength = 65533;

  // Padding bytes for EncodeWithLength; the default draws from a seeded system generator.
  using RandomByteSource = std::function<std::uint8_t()>;
  static std::uint8_t SystemRandomByte();

  TPseudoRandByte() = default;
  TPseudoRandByte(std::uint32_t state, std::uint32_t taps) : State(state), Taps(taps) {}

  void Step();
  // Mixes a 6 to 34 character text into the state; false, with the state unchanged, otherwise.
  bool Seed(const Windows1252Text& text);
  std::uint8_t NextByte();
  // Each byte XOR the next stream byte.
  std::string XorString(std::string_view bytes);
  // A 16-bit big-endian length, the data and padding up to the minimum, all XOR the stream.
  // Data of 65534 bytes or more is cut to 65533.
  std::string EncodeWithLength(std::string_view data, int minimum,
                               const RandomByteSource& padding = SystemRandomByte);
  // The data framed by EncodeWithLength, or empty when the frame is too short for its length.
  std::string DecodeWithLength(std::string_view data);
  TAESKey XorKey(const TAESKey& key);

  std::uint32_t State = kDefaultState;
  std::uint32_t Taps = kDefaultTaps;
};

}  // namespace model
