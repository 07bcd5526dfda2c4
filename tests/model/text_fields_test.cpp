#include "model/text_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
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

}  // namespace
