/*
 * Derives radio keys from system strings, converts keys and byte strings to and from hexadecimal,
 * and runs the TPseudoRandByte stream that scrambles stored values and produces the password
 * digest. Key derivation feeds each character into its own 32-bit register and then reads 18 bytes
 * out of it. TPseudoRandByte is a parity-feedback shift register that Seed mixes a text into and
 * NextByte reads from. Every stream operation consumes stream bytes in order. An encoder and its
 * decoder therefore need equal State and Taps and the same sequence of calls.
 */
#include "model/unit/unit_aes.h"

#include <algorithm>
#include <bit>
#include <random>

#include "model/text/text_fields.h"

namespace model {
namespace {

// Upper case, indexed directly by a 4-bit nibble.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// One plain step of the derivation register: shift left, bit 0 = bit 11 XOR bit 30.
std::uint32_t DerivationFeedback(std::uint32_t reg) { return ((reg >> 11) ^ (reg >> 30)) & 1u; }

// The feedback is taken from the register before the shift, and bit 31 drops out on each step.
void DerivationStep(std::uint32_t& reg) { reg = (reg << 1) | DerivationFeedback(reg); }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Lower-case letters are handled here because HexDigitValue accepts only upper case. HexToKey
// checks IsHexDigit first, so this call never throws there.
int HexValueAnyCase(char c) {
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return UnitAES::HexDigitValue(c);
}

}  // namespace

namespace UnitAES {

bool IsValidSystemString(const Windows1252Text& text) {
  return text.Length() >= kMinSystemStringLength && text.Length() <= kMaxSystemStringLength;
}

std::uint8_t NextDerivationByte(std::uint32_t& reg) {
  const auto byte = static_cast<std::uint8_t>((reg >> 1) & 0xFFu);
  for (int i = 0; i < 8; ++i) DerivationStep(reg);
  return byte;
}

bool DeriveKeyFromSystemString(const Windows1252Text& text, TAESKey& key, std::uint8_t& extra1,
                               std::uint8_t& extra2) {
  if (!IsValidSystemString(text)) return false;
  std::uint32_t reg = kDerivationStart;
  for (char ch : text.Bytes()) {
    const std::uint32_t c = static_cast<unsigned char>(ch);
    // Each character is XORed into bits 1 to 8 of the shifted register, with feedback in bit 0,
    // followed by five plain steps, which makes six steps per character.
    reg = ((reg << 1) ^ (c << 1)) | DerivationFeedback(reg);
    for (int i = 0; i < 5; ++i) DerivationStep(reg);
  }
  // The 16 key bytes come first, then the two extra bytes; changing this order or count changes
  // every derived key.
  for (auto& byte : key) byte = NextDerivationByte(reg);
  extra1 = NextDerivationByte(reg);
  extra2 = NextDerivationByte(reg);
  return true;
}

bool SystemStringToKey(const Windows1252Text& text, TAESKey& key) {
  std::uint8_t extra1 = 0;
  std::uint8_t extra2 = 0;
  return DeriveKeyFromSystemString(text, key, extra1, extra2);
}

void CopyKey(const TAESKey& source, TAESKey& destination) { destination = source; }

int CompareKeys(const TAESKey& a, const TAESKey& b) {
  // std::array compares lexicographically, byte by byte as unsigned values.
  const auto order = a <=> b;
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string BytesToHex(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    text += kHexDigits[b >> 4];
    text += kHexDigits[b & 0xF];
  }
  return text;
}

std::string KeyToHex(const TAESKey& key) {
  return BytesToHex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

bool HexToKey(std::string_view text, TAESKey& key) {
  // Every character is checked before any byte is written, so a failing text leaves the key as it
  // was.
  if (text.size() != 2 * key.size() || !std::all_of(text.begin(), text.end(), IsHexDigit)) {
    return false;
  }
  for (std::size_t i = 0; i < key.size(); ++i) {
    key[i] = static_cast<std::uint8_t>(HexValueAnyCase(text[2 * i]) * 16 +
                                       HexValueAnyCase(text[2 * i + 1]));
  }
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw EHexConversion(std::string("Invalid hexadecimal character: ") + c);
}

std::string HexToBytes(std::string_view text) {
  // Every lower-case letter is upper-cased, so a bad character such as "g" is reported as "G". An
  // empty text gives an empty result.
  std::string digits(TextFields::TrimControls(text));
  std::transform(digits.begin(), digits.end(), digits.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  if (digits.size() % 2 != 0) {
    throw EHexConversion("Invalid hexadecimal text: an odd number of digits");
  }
  std::string bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes += static_cast<char>(HexDigitValue(digits[i]) * 16 + HexDigitValue(digits[i + 1]));
  }
  return bytes;
}

std::string PasswordDigestHex(const Windows1252Text& password, int n) {
  TPseudoRandByte generator(TPseudoRandByte::kDigestState, TPseudoRandByte::kDigestTaps);
  // An invalid password gives an empty text for any n, and so does an n of 0 or less.
  if (!generator.Seed(password) || n <= 0) return {};
  // n / 2 with a half rounded to the even neighbour: 3 and 5 both give 2.
  int count = n / 2;
  // Further cases: n 7 gives 3 rounded up to 4 bytes (8 hex digits), and n 4 gives 2 bytes.
  if (n % 2 != 0 && count % 2 != 0) ++count;
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(generator.NextByte());
  return BytesToHex(bytes);
}

}  // namespace UnitAES

std::uint8_t TPseudoRandByte::SystemRandomByte() {
  // Each thread has its own generator, seeded once from random_device on first use; only the low 8
  // bits are kept.
  thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint8_t>(generator() & 0xFFu);
}

void TPseudoRandByte::Step() {
  // Bit 0 takes no part in the feedback.
  const std::uint32_t parity = std::popcount(State & Taps & ~1u) & 1u;
  State = (State << 1) | parity;
}

bool TPseudoRandByte::Seed(const Windows1252Text& text) {
  if (!UnitAES::IsValidSystemString(text)) return false;
  for (char c : text.Bytes()) {
    // The character is XORed into the low byte, followed by five steps. The state is only touched
    // after the length check passed.
    State ^= static_cast<unsigned char>(c);
    for (int i = 0; i < 5; ++i) Step();
  }
  return true;
}

std::uint8_t TPseudoRandByte::NextByte() {
  for (int i = 0; i < 8; ++i) Step();
  // After eight steps, all eight low bits are freshly shifted-in parity bits.
  return static_cast<std::uint8_t>(State & 0xFFu);
}

std::string TPseudoRandByte::XorString(std::string_view bytes) {
  std::string result(bytes);
  for (char& c : result) c = static_cast<char>(static_cast<unsigned char>(c) ^ NextByte());
  return result;
}

std::string TPseudoRandByte::EncodeWithLength(std::string_view data, int minimum,
                                              const RandomByteSource& padding) {
  // Example: 10 data bytes with a minimum of 16 give a length of 10 and a body of 16, which is 2
  // length bytes, 10 data bytes and 6 padding bytes, 18 bytes in all. With 70000 data bytes, both
  // become 65533 and the minimum is ignored. A negative minimum counts as 0.
  const std::size_t length = std::min(data.size(), kMaxEncodedLength);
  const std::size_t body = data.size() > kMaxEncodedLength
                               ? kMaxEncodedLength
                               : std::max(length, static_cast<std::size_t>(std::max(minimum, 0)));
  std::string result;
  result.reserve(body + 2);
  // High byte first; the length is at most 65533, so it fits in the two bytes.
  result += static_cast<char>(NextByte() ^ static_cast<std::uint8_t>(length >> 8));
  result += static_cast<char>(NextByte() ^ static_cast<std::uint8_t>(length & 0xFFu));
  result += XorString(data.substr(0, length));
  for (std::size_t i = length; i < body; ++i) {
    // Each padding byte consumes one stream byte, like a data byte, so the decoder's stream stays
    // in step.
    const std::uint8_t random = padding();
    result += static_cast<char>(random ^ NextByte());
  }
  return result;
}

std::string TPseudoRandByte::DecodeWithLength(std::string_view data) {
  // The whole input is unscrambled, padding included, so the stream advances by data.size()
  // whatever the length field says.
  const std::string plain = XorString(data);
  if (plain.size() < 3) return {};
  const std::size_t length = static_cast<unsigned char>(plain[0]) * 256u +
                             static_cast<unsigned char>(plain[1]);
  // A length larger than the bytes present gives empty; the padding after the length is dropped.
  if (plain.size() < length + 2) return {};
  return plain.substr(2, length);
}

TAESKey TPseudoRandByte::XorKey(const TAESKey& key) {
  TAESKey result{};
  for (std::size_t i = 0; i < key.size(); ++i) result[i] = key[i] ^ NextByte();
  return result;
}

}  // namespace model
