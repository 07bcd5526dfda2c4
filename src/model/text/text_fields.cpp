#include "model/text/text_fields.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace model::TextFields {
namespace {

template <typename Int>
bool ParseSigned(std::string_view text, Int& value) {
  // from_chars takes a "-" but not a "+"; a "+" is taken here, once, before digits only.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return false;
  }
  Int parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// Digits that a double holds exactly, and the powers of ten up to them.
constexpr int kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kPowersOfTen = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

// Up to fifteen digits with an optional fraction ("458.5", every frequency a unit or file gives)
// are a whole number divided by a power of ten, both exact in a double, so the division's one
// rounding gives the double nearest the text, as the conversion does; in a fraction of its time.
template <typename End>
const char* ReadShortDecimal(const char* p, End end, double& value) {
  std::uint64_t digits = 0;
  int count = 0;
  int fraction = -1;  // digits after the ".", -1 before one
  for (; p != end; ++p) {
    const auto digit = static_cast<unsigned char>(*p - '0');
    if (digit <= 9) {
      digits = digits * 10 + digit;
      ++count;
      if (fraction >= 0) ++fraction;
    } else if (*p == '.' && fraction < 0 && count > 0) {
      fraction = 0;
    } else {
      break;  // a sign, an exponent, a second ".", any other character
    }
  }
  if (count == 0 || count > kExactDigits || fraction == 0) return nullptr;
  value = static_cast<double>(digits) / kPowersOfTen[fraction < 0 ? 0 : fraction];
  return p;
}

template const char* ReadShortDecimal(const char*, const char*, double&);
template const char* ReadShortDecimal(const char*, TextGoesOn, double&);

// Anything but a short decimal goes through the conversion.
bool ParseReal(std::string_view text, double& value) {
  const char* const end = text.data() + text.size();
  double parsed = 0;
  const char* const stop = ReadShortDecimal(text.data(), end, parsed);
  if (stop == nullptr || stop != end) {
    const auto [last, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || last != end) return false;
  }
  value = parsed;
  return true;
}

std::vector<std::string_view> SplitFields(std::string_view text, char delimiter,
                                          std::size_t maxFields) {
  std::vector<std::string_view> fields;
  ForEachField(text, delimiter, maxFields, [&fields](std::string_view field) {
    fields.push_back(field);
    return true;
  });
  return fields;
}

std::vector<std::string_view> NonEmptyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = TrimControls(text.substr(0, end));
    if (!line.empty()) lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

bool ParseSignedDecimal(std::string_view text, std::int32_t& value) {
  return ParseSigned(text, value);
}

bool ParseSignedDecimal(std::string_view text, std::int64_t& value) {
  return ParseSigned(text, value);
}

}  // namespace model::TextFields
