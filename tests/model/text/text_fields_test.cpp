#include "model/text/text_fields.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

using model::TextFields::ParseDecimal;

template <typename Int>
std::optional<Int> Parsed(std::string_view text) {
  Int value = 7;  // a failed parse leaves it
  if (ParseDecimal(text, value)) return value;
  EXPECT_EQ(value, 7) << text;
  return std::nullopt;
}

// Plain digits are read in place and everything else the general way: both must agree at the
// border between them (nine and ten digits for 32 bits, eighteen and nineteen for 64, the types'
// limits) and on every refusal.
TEST(TextFields, ParseDecimal) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> int32;
    std::optional<std::int64_t> int64;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"0009", 9, 9},
      {"123456789", 123456789, 123456789},
      {"999999999", 999999999, 999999999},
      {"1000000000", 1000000000, 1000000000},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", std::nullopt, 2147483648},
      {"-2147483648", -2147483647 - 1, -2147483648},
      {"999999999999999999", std::nullopt, 999999999999999999},
      {"9223372036854775807", std::nullopt, INT64_MAX},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"+12", 12, 12},
      {"-12", -12, -12},
      {"+", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"1 ", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"/", std::nullopt, std::nullopt},  // the characters either side of the digits
      {":", std::nullopt, std::nullopt},
      {"\xB1", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Parsed<std::int32_t>(c.text), c.int32);
    EXPECT_EQ(Parsed<std::int64_t>(c.text), c.int64);
  }
}

// What the conversion gives for the whole text, bit for bit: nullopt when it is not one number.
std::optional<std::uint64_t> ConvertedBits(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::optional<std::uint64_t> ParsedBits(std::string_view text) {
  double value = 7;  // a failed parse leaves it
  if (!model::TextFields::ParseReal(text, value)) {
    EXPECT_EQ(value, 7) << text;
    return std::nullopt;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Short decimal texts are divided out in place and the rest converted: both must give the same
// double to the last bit, at the border of fifteen digits, with fractions that do not end in a
// binary fraction, and for the texts the conversion refuses or reads its own way.
TEST(TextFields, ParseRealAsTheConversion) {
  const char* const texts[] = {"460",
                               "458.5",
                               "467.00625",
                               "0",
                               "0.0",
                               "000460.000",
                               "0.1",
                               "0.3",
                               "1.7976931348623157",
                               "123456789012345",
                               "1234567890123456",
                               "12345678901234.5",
                               "1234567890123.45",
                               "0.000000000000001",
                               "0.0000000000000001",
                               "999999999999999",
                               "9007199254740993",
                               "460.",
                               ".5",
                               "-460",
                               "+460",
                               "1e3",
                               "4.6e2",
                               "inf",
                               "nan",
                               "",
                               ".",
                               "4..6",
                               "4.6.",
                               "46a",
                               " 46",
                               "46 ",
                               "0x10",
                               "1,5"};
  for (const char* text : texts) EXPECT_EQ(ParsedBits(text), ConvertedBits(text)) << text;

  std::mt19937 random(762);
  std::uniform_int_distribution<int> length(1, 19);
  std::uniform_int_distribution<int> character(0, 11);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) {
      const int c = character(random);
      text += c < 10 ? static_cast<char>('0' + c) : (c == 10 ? '.' : '5');
    }
    ASSERT_EQ(ParsedBits(text), ConvertedBits(text)) << text;
  }
}

}  // namespace
