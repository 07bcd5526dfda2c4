/*
 * Tests the key, digest and hex helpers of UnitAES and the keystream generator TPseudoRandByte
 * against fixed known answers. Helpers turn UTF-8 literals into Windows-1252 text and build a key
 * whose bytes count up from 0, so a failed call can be shown to leave its output as it was.
 * Known-answer tables fix the derived keys, the digests and the encoded frames byte for byte. Each
 * encode and decode starts from its own freshly seeded generator, so both sides run the same
 * keystream from its start.
 */
#include "model/unit/unit_aes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace model {
namespace {


// The result of FromUtf8 is dereferenced directly, so callers pass only text that converts to
// Windows-1252.
Windows1252Text Ansi(std::string_view utf8) { return *Windows1252Text::FromUtf8(utf8); }

// Byte i holds i, so the hex text is 000102…0F. No failing call is expected to write this pattern,
// so finding it afterwards shows the output was left alone.
TAESKey SequentialKey() {
  TAESKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

// EXPECT rather than ASSERT lets a refused password still return a generator, which then keeps its
// default state (see SeedRefusesBadLengthsAndKeepsState).
TPseudoRandByte SeededWith(std::string_view password) {
  TPseudoRandByte generator;
  EXPECT_TRUE(generator.Seed(Ansi(password)));
  return generator;
}

// Known answers: stored system files and the keys of units in the field hold these values.
struct DerivationCase {
  std::string_view text;
  std::string_view keyHex;
  // The two extra bytes that DeriveKeyFromSystemString returns next to the key, compared against
  // its uint8_t outputs.
  int extra1;
  int extra2;
};
const DerivationCase kDerivations[] = {
    {"ABCDEF", "EA508E993D32CE1E9B8C24FF78EFC702", 129, 247},
    {"abcdef", "F2310A8D4CB6DE777E1A5D4B288632F5", 126, 91},
    {"MySystem1", "089494C55D7CFE455EAC164BD9E5B2CC", 159, 2},
    {"abcdefghijklmnopqrstuvwxyz01234567", "BF5363934792BE0D6FF38322EDC9DAD8", 118, 20},
};

TEST(UnitAES, DerivesKnownKeys) {
  for (const auto& c : kDerivations) {
    SCOPED_TRACE(c.text);
    TAESKey key{};
    std::uint8_t extra1 = 0;
    std::uint8_t extra2 = 0;
    ASSERT_TRUE(UnitAES::DeriveKeyFromSystemString(Ansi(c.text), key, extra1, extra2));
    EXPECT_EQ(UnitAES::KeyToHex(key), c.keyHex);
    EXPECT_EQ(extra1, c.extra1);
    EXPECT_EQ(extra2, c.extra2);
  }
}

// The lengths sit on both sides of each limit: 5 and 35 fail, 6 and 34 pass, and 0 also fails. A
// refused string must leave the key as the sequential pattern.
TEST(UnitAES, SystemStringLengthIsSixToThirtyFour) {
  const TAESKey untouched = SequentialKey();
  for (std::size_t length : {0u, 5u, 6u, 34u, 35u}) {
    SCOPED_TRACE(length);
    const bool valid = length >= 6 && length <= 34;
    TAESKey key = untouched;
    const auto text = Ansi(std::string(length, 'a'));
    EXPECT_EQ(UnitAES::IsValidSystemString(text), valid);
    EXPECT_EQ(UnitAES::SystemStringToKey(text, key), valid);
    if (!valid) {
      EXPECT_EQ(key, untouched);
    }
  }
}

TEST(UnitAES, NonAsciiSystemStringDerivesFromWindows1252Bytes) {
  // "Größe12" is 7 characters but 9 UTF-8 bytes; the key comes from the 7 Windows-1252 bytes,
  // so that units keyed from stored files keep their key.
  const auto text = Ansi("Gr\xC3\xB6\xC3\x9F" "e12");
  // Seven characters here shows that ö and ß each became one byte, so the key is derived from the
  // converted bytes.
  ASSERT_EQ(text.Length(), 7u);
  TAESKey key{};
  ASSERT_TRUE(UnitAES::SystemStringToKey(text, key));
  // Only the first four key bytes are pinned.
  EXPECT_THAT(UnitAES::KeyToHex(key), ::testing::StartsWith("F6BCCE67"));
}

struct DigestCase {
  std::string_view password;
  int n;
  std::string_view digest;
};
// n counts hex digits, so 40 means a 20-byte digest. The short cases are prefixes of the 40-digit
// "secret" digest. Passwords Seed would refuse (5 or 35 characters) give empty text instead.
const DigestCase kDigests[] = {
    {"secret", 40, "05015CC6801779B78EE36DA277C2B9C6DA43BF9A"},
    {"password", 40, "DCEDBCDEB2F0C0EBB85460CCC0AE169E7F4CA676"},
    {"ABCDEF", 40, "7AE8CB8ACC5294F8774A581743283AA22A8F846F"},
    {"secret", 5, "05ED"},  // 2.5 bytes round to 2
    {"secret", 3, "05ED"},  // 1.5 bytes round to 2
    {"abcde", 40, ""},      // too short to seed
    {std::string_view("abcdefghijklmnopqrstuvwxyz012345678"), 40, ""},  // 35: too long
};

TEST(UnitAES, PasswordDigests) {
  for (const auto& c : kDigests) {
    SCOPED_TRACE(std::string(c.password) + "/" + std::to_string(c.n));
    EXPECT_EQ(UnitAES::PasswordDigestHex(Ansi(c.password), c.n), c.digest);
  }
}

// KeyToHex writes two upper-case digits per byte with a leading zero: 0, 15, 160 and 255 give 00,
// 0F, A0 and FF. HexToKey needs exactly 32 hex digits and leaves the key untouched when it returns
// false.
TEST(UnitAES, HexTextsOfKeys) {
  TAESKey key{};
  key[0] = 0, key[1] = 15, key[2] = 160, key[3] = 255;
  EXPECT_THAT(UnitAES::KeyToHex(key), ::testing::StartsWith("000FA0FF"));
  EXPECT_EQ(UnitAES::KeyToHex(key).size(), 32u);

  const TAESKey untouched = SequentialKey();
  struct Case {
    std::string_view name;
    std::string text;
    bool ok;
  };
  // Lower-case input is accepted and printed back in upper case by KeyToHex.
  const Case cases[] = {
      {"lower_case_taken", "ea508e993d32ce1e9b8c24ff78efc702", true},
      {"thirty_one", std::string(31, 'A'), false},
      {"thirty_three", std::string(33, 'A'), false},
      {"g_inside", std::string(15, 'A') + "G" + std::string(16, 'A'), false},
      {"blank_inside", std::string(15, 'A') + " " + std::string(16, 'A'), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAESKey out = untouched;
    EXPECT_EQ(UnitAES::HexToKey(c.text, out), c.ok);
    if (c.ok) {
      EXPECT_EQ(UnitAES::KeyToHex(out), "EA508E993D32CE1E9B8C24FF78EFC702");
    } else {
      EXPECT_EQ(out, untouched);
    }
  }
}

TEST(UnitAES, HexTextsOfBytes) {
  // The length-4 constructor keeps the trailing zero byte, which must come out as 00.
  EXPECT_EQ(UnitAES::BytesToHex(std::string("\x0A\x1B\xFF\x00", 4)), "0A1BFF00");
  // Blanks around the text are dropped and either letter case is read.
  EXPECT_EQ(UnitAES::HexToBytes(" 0a1B "), std::string("\x0A\x1B"));
  EXPECT_EQ(UnitAES::HexToBytes(""), "");
  const std::string all = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
  }();
  // Every byte value 0..255 survives BytesToHex followed by HexToBytes.
  EXPECT_EQ(UnitAES::HexToBytes(UnitAES::BytesToHex(all)), all);
}

// HexDigitValue takes only 0-9 and A-F: 'a' throws here although HexToBytes reads lower case. The
// exception text ends with the offending character.
TEST(UnitAES, BadHexDigitsRaise) {
  EXPECT_EQ(UnitAES::HexDigitValue('0'), 0);
  EXPECT_EQ(UnitAES::HexDigitValue('F'), 15);
  for (char c : {'g', 'G', 'a', ' '}) {
    SCOPED_TRACE(c);
    try {
      UnitAES::HexDigitValue(c);
      ADD_FAILURE() << "no exception";
    } catch (const EHexConversion& e) {
      EXPECT_EQ(e.what(), std::string("Invalid hexadecimal character: ") + c);
    }
  }
  // HexToBytes throws on an odd digit count, a non-hex digit or a blank between pairs, where
  // HexToKey returns false instead.
  EXPECT_THROW(UnitAES::HexToBytes("0A1"), EHexConversion);
  EXPECT_THROW(UnitAES::HexToBytes("0Z"), EHexConversion);
  EXPECT_THROW(UnitAES::HexToBytes("0A 1B"), EHexConversion);
}

// CompareKeys returns exactly -1, 0 or 1. Here a[3]=255 against b[3]=3 decides the result,
// although b[15]=200 is larger than a[15]=15.
TEST(UnitAES, CompareKeysByFirstDifferentByte) {
  TAESKey a = SequentialKey();
  TAESKey b = a;
  EXPECT_EQ(UnitAES::CompareKeys(a, b), 0);
  b[15] = 200;  // later bytes only decide when all before are equal
  a[3] = 255;
  EXPECT_EQ(UnitAES::CompareKeys(a, b), 1);
  EXPECT_EQ(UnitAES::CompareKeys(b, a), -1);
  TAESKey copy{};
  UnitAES::CopyKey(a, copy);
  EXPECT_EQ(copy, a);
}

// An unseeded generator starts from kDefaultState and gives a fixed sequence. XorKey of a zero key
// yields the raw keystream. With the sequential key each byte is also XORed with its index:
// 90^00=90, D4^01=D5, C5^02=C7.
TEST(TPseudoRandByte, KeystreamKnownAnswers) {
  TPseudoRandByte unseeded;
  std::string bytes;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(unseeded.NextByte());
  EXPECT_EQ(UnitAES::BytesToHex(bytes), "CBAF82C97157AE5E");

  TPseudoRandByte seeded = SeededWith("secret");
  EXPECT_EQ(seeded.State, 0x7EE37BEEu);
  EXPECT_EQ(UnitAES::KeyToHex(seeded.XorKey(TAESKey{})), "90E30321094B69A69AA75C7061235013");

  EXPECT_EQ(UnitAES::KeyToHex(SeededWith("secret").XorKey(SequentialKey())),
            "90D5C704999D93794C18C8910900E535");
}

// A refused seed leaves State at kDefaultState, so a failed Seed does not half-change the
// generator.
TEST(TPseudoRandByte, SeedRefusesBadLengthsAndKeepsState) {
  TPseudoRandByte generator;
  EXPECT_FALSE(generator.Seed(Ansi("abcde")));
  EXPECT_FALSE(generator.Seed(Ansi(std::string(35, 'x'))));
  EXPECT_EQ(generator.State, TPseudoRandByte::kDefaultState);
}

// A zero padding source makes the frames reproducible. A frame is two bytes longer than the larger
// of the data length and the minimum: "MySystem1" with 34 gives 36 bytes.
TEST(TPseudoRandByte, EncodesKnownFrames) {
  const auto zeros = [] { return std::uint8_t{0}; };
  struct Case {
    std::string_view data;
    int minimum;
    std::string_view hex;
  };
  const Case cases[] = {
      {"MySystem1", 34,
       "90DD887ECEE1E60A217CF39A050DEB3A55D3589F08E6D16F868BC797EE37BEE90D4C5079"},
      {"abc", 10, "90D7A465FE98957E4411C29A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const std::string frame = SeededWith("secret").EncodeWithLength(c.data, c.minimum, zeros);
    EXPECT_EQ(UnitAES::BytesToHex(frame), c.hex);
    EXPECT_EQ(SeededWith("secret").DecodeWithLength(frame), c.data);
  }
}

// The padding source is called once per padding byte: "abc" with minimum 10 draws 10-3=7 bytes in
// a 12-byte frame. Decoding does not depend on the padding values.
TEST(TPseudoRandByte, DecodesWhateverPaddingWasUsed) {
  std::uint8_t next = 0;
  const auto counting = [&next] { return next++; };
  const std::string frame = SeededWith("secret").EncodeWithLength("abc", 10, counting);
  ASSERT_EQ(frame.size(), 12u);
  EXPECT_EQ(next, 7);  // seven padding bytes were drawn
  EXPECT_EQ(SeededWith("secret").DecodeWithLength(frame), "abc");
  // Data longer than the minimum carries no padding.
  EXPECT_EQ(SeededWith("secret").EncodeWithLength("abcdef", 3, counting).size(), 8u);
}

// A failed decode returns empty text, the same as empty data. Two bytes carry no body, seven bytes
// hold only five of six data bytes, and the wrong password's keystream makes the stated length
// disagree with the frame.
TEST(TPseudoRandByte, DecodeOfShortOrInconsistentFramesIsEmpty) {
  const auto zeros = [] { return std::uint8_t{0}; };
  std::string frame = SeededWith("secret").EncodeWithLength("abcdef", 6, zeros);
  EXPECT_EQ(SeededWith("secret").DecodeWithLength(frame.substr(0, 2)), "");
  EXPECT_EQ(SeededWith("secret").DecodeWithLength(frame.substr(0, 7)), "");  // body cut short
  EXPECT_EQ(SeededWith("wrong!").DecodeWithLength(frame), "");  // length byte garbled
}

// Data is cut to 65533 bytes, so the frame is 65535 bytes, and the minimum of 34 plays no part.
TEST(TPseudoRandByte, OverlongDataIsCutAt65533Bytes) {
  const auto zeros = [] { return std::uint8_t{0}; };
  const std::string data(70000, 'x');
  const std::string frame = SeededWith("secret").EncodeWithLength(data, 34, zeros);
  ASSERT_EQ(frame.size(), 65535u);
  EXPECT_EQ(SeededWith("secret").DecodeWithLength(frame), data.substr(0, 65533));
}

}  // namespace
}  // namespace model
