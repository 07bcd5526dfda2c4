/*
 * Checks SerialCalc's timing arithmetic against fixed cases: character times rounded up to whole
 * milliseconds, buffer thresholds, and bits per character type.
 */
#include "model/link/serial_timing.h"

#include <gtest/gtest.h>

#include <limits>

namespace model {
namespace {

TEST(SerialCalc, CharacterTimesRoundUpToWholeMilliseconds) {
  struct Case {
    int baud;
    int bits;
    double characters;
    int ms;
  };
  // Worked: 9600 baud, 10 bits and 3.5 characters make 35 bits, or 3.646 ms, which rounds up to 4.
  // A baud of 0 yields the largest int.
  const Case cases[] = {
      {9600, 10, 1, 2},     // 1.04 ms
      {19200, 11, 3.5, 3},  // 2.005 ms
      {9600, 10, 3.5, 4},
      {9600, 10, 96, 100},  // exactly 100 ms stays 100
      {187500, 10, 3.5, 1},
      {0, 10, 3.5, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.baud) + "/" + std::to_string(c.characters));
    EXPECT_EQ(SerialCalc::CharactersTimeMs(c.baud, c.bits, c.characters), c.ms);
  }
}

TEST(SerialCalc, BufferThresholds) {
  // 62 x 4 byte packet, 4800 baud radio of 9 bits, 40 ms lead-in plus six radio characters.
  EXPECT_EQ(SerialCalc::BufferThreshold(248, 9600, 10, 9, 4800, 0.05125), -247);
  EXPECT_EQ(SerialCalc::BufferThreshold(248, 1200, 10, 10, 19200, 0.04), 228);
  // A zero in the third argument yields the lowest int.
  EXPECT_EQ(SerialCalc::BufferThreshold(248, 1200, 0, 10, 19200, 0.04),
            std::numeric_limits<int>::min());
}

TEST(SerialCalc, BitsPerCharacterType) {
  const int expected[] = {10, 11, 10, 10, 11, 11};
  for (int type = 0; type < 6; ++type) EXPECT_EQ(SerialCalc::BitsPerCharacter(type), expected[type]);
  // Types outside 0 to 5, whether above or below, give 11 bits.
  EXPECT_EQ(SerialCalc::BitsPerCharacter(6), 11);
  EXPECT_EQ(SerialCalc::BitsPerCharacter(-1), 11);
}

}  // namespace
}  // namespace model
