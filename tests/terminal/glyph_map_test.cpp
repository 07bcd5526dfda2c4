/*
 * Tests mapping between code page 437 bytes and Unicode in both directions, and turning captured
 * text into UTF-8.
 */
#include "glyph_map.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(GlyphMap, ShowsBytesAsCodePage437) {
  struct Case {
    std::uint8_t byte;
    char32_t codePoint;
  };
  const Case cases[] = {{'A', U'A'},      {0x00, U' '},      {0x01, U'\u263A'}, {0x7F, U'\u2302'},
                        {0x80, U'\u00C7'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'}, {0xE1, U'\u00DF'},
                        {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.codePoint);
    // Bytes below 0x20 are checked one way only: they show as symbols, but carriage return maps
    // back to itself.
    if (c.byte >= 0x20) {
      EXPECT_EQ(UnicodeToCp437(c.codePoint), c.byte);
    }
  }
  EXPECT_EQ(UnicodeToCp437(U'\r'), std::uint8_t{'\r'});
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);  // the euro sign has no byte here
}

TEST(GlyphMap, CopiedTextIsUtf8WithLineEndsKept) {
  // 'a' and CR LF pass through unchanged; 0x80 becomes two UTF-8 bytes, and 0xC4 becomes three.
  EXPECT_EQ(Cp437ToUtf8("a\x80\xC4\r\n"), "a\xC3\x87\xE2\x94\x80\r\n");
}

}  // namespace
}  // namespace terminal
