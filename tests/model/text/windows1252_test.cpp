/*
 * Checks conversion between Windows-1252 bytes and UTF-8 text. FromBytes and Bytes carry raw
 * bytes, ToUtf8 and FromUtf8 convert, and FromUtf8 returns no value when it refuses, writing the
 * reason to an optional message.
 */
#include "model/text/windows1252.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace model {
namespace {

// All 256 byte values must come back unchanged, including those whose UTF-8 form would be refused
// if typed.
TEST(Windows1252Text, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const auto text = Windows1252Text::FromBytes(all);
  const auto back = Windows1252Text::FromUtf8(text.ToUtf8());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Bytes(), all);
}

TEST(Windows1252Text, ConvertsTheCharactersOfTheSet) {
  struct Case {
    std::string_view utf8;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"\xE2\x82\xAC", "\x80"},          // euro sign
      {"\xC5\x93", "\x9C"},              // oe ligature
      {"Gr\xC3\xB6\xC3\x9F" "e", "Gr\xF6\xDF" "e"},
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF"},  // Latin-1 range maps to itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const auto text = Windows1252Text::FromUtf8(c.utf8);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->Bytes(), c.bytes);
  }
}

// A character outside the set is reported by its code point. Malformed UTF-8 is reported as such,
// with the offset of the bad byte counted from zero.
TEST(Windows1252Text, RefusesWhatItCannotHoldWithAReason) {
  struct Case {
    std::string_view name;
    std::string_view utf8;
    std::string_view reason;
  };
  const Case cases[] = {
      {"cyrillic", "ab\xD0\x96", "'\xD0\x96' (U+0416)"},
      {"emoji", "\xF0\x9F\x98\x80", "U+1F600"},
      {"c1_control_not_in_set", "\xC2\x80", "U+0080"},
      {"lone_continuation", "a\x80", "not valid UTF-8 at byte 1."},
      {"cut_sequence", "a\xE2\x82", "not valid UTF-8"},
      {"overlong_slash", "\xC0\xAF", "not valid UTF-8"},
      {"surrogate", "\xED\xA0\x80", "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    EXPECT_FALSE(Windows1252Text::FromUtf8(c.utf8, &message).has_value());
    EXPECT_THAT(message, ::testing::HasSubstr(c.reason));
  }
}

}  // namespace
}  // namespace model
