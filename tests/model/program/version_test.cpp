/*
 * Tests TVersionObj, which parses dotted decimal text into at most four parts or records where the
 * parse failed. It also compares versions numerically part by part and compares them with text
 * that it parses itself. Further tests cover the short and full texts built from a TFileVersion,
 * and the program's own full version, which must parse back into four parts.
 */
#include "model/program/version.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using model::TVersionObj;

struct ParseCase {
  std::string_view name, text;
  bool ok;
  std::vector<std::int32_t> parts;
  std::int32_t errorPosition;
};

// Error positions count from 1, and a failure found at the end of the text reports its length plus
// one, as "1." gives 3. An overflowing part is reported where its digits end: "2147483648.1" fails
// at 11, the dot after the number.
const ParseCase kParses[] = {
    {"one_part", "7", true, {7}, 0},
    {"four_parts", "1.2.3.4", true, {1, 2, 3, 4}, 0},
    {"leading_zeros", "01.002", true, {1, 2}, 0},
    {"largest_int32", "2147483647", true, {2147483647}, 0},
    {"fifth_part_fails_after_text", "1.2.3.4.5", false, {}, 10},
    {"fifth_dot_fails_at_dot", "1.2.3.4.5.6", false, {}, 10},
    {"double_dot", "1..2", false, {}, 3},
    {"leading_dot", ".1", false, {}, 1},
    {"trailing_dot", "1.", false, {}, 3},
    {"empty", "", false, {}, 1},
    {"letter", "1.a", false, {}, 3},
    {"blank", "1. 2", false, {}, 3},
    {"sign", "-1", false, {}, 1},
    {"overflow_inside", "2147483648.1", false, {}, 11},
    {"overflow_at_end", "1.99999999999999999999", false, {}, 23},
};

TEST(TVersionObj, Parse) {
  for (const auto& c : kParses) {
    SCOPED_TRACE(c.name);
    TVersionObj version;
    version.Parts = {9, 9};  // a previous parse never leaks into this one
    EXPECT_EQ(version.Parse(c.text), c.ok);
    EXPECT_EQ(version.Parts, c.parts);
    EXPECT_EQ(version.PartCount(), c.parts.size());
    if (!c.ok) {
      EXPECT_EQ(version.ErrorPosition, c.errorPosition);
    }
  }
}

struct CompareCase {
  std::string_view left, right;
  int result;
};

// When the shared parts are equal the longer version is greater, so "2.1" < "2.1.0"; parts compare
// as numbers, so "2.10" > "2.9".
const CompareCase kCompares[] = {
    {"2.1", "2.1.0", -1}, {"2.1.0", "2.1", 1}, {"2.10", "2.9", 1},  {"3", "3", 0},
    {"1.4.0.12", "1.4.0.12", 0}, {"1.3.9", "1.4", -1}, {"2", "10", -1},
};

TEST(TVersionObj, CompareIsNumericPartByPartAndLongerWinsTies) {
  for (const auto& c : kCompares) {
    SCOPED_TRACE(std::string(c.left) + " vs " + std::string(c.right));
    TVersionObj left, right;
    ASSERT_TRUE(left.Parse(c.left));
    ASSERT_TRUE(right.Parse(c.right));
    EXPECT_EQ(left.Compare(right), c.result);
    // CompareTo parses the right-hand text itself and must agree with Compare on the parsed pair.
    EXPECT_EQ(left.CompareTo(c.right), c.result);
  }
}

TEST(TVersionObj, CompareToTextThatDoesNotParseIsLess) {
  TVersionObj version;
  ASSERT_TRUE(version.Parse("1.0"));
  // Text that does not parse, whether it holds a letter or is empty, makes CompareTo return -1.
  EXPECT_EQ(version.CompareTo("0.x"), -1);
  EXPECT_EQ(version.CompareTo(""), -1);
}

TEST(VersionTexts, ReleaseAndBuildShownOnlyWhenNotZero) {
  struct Case {
    model::TFileVersion version;
    std::string_view text, full;
  };
  // The third part is shown only when it is not zero, and " build N" only when the build is not
  // zero, as {1,4,0,12} gives "1.4 build 12".
  const Case cases[] = {
      {{1, 4, 0, 12}, "1.4 build 12", "1.4.0.12"},
      {{1, 4, 2, 0}, "1.4.2", "1.4.2.0"},
      {{1, 4, 2, 7}, "1.4.2 build 7", "1.4.2.7"},
      {{1, 0, 0, 0}, "1.0", "1.0.0.0"},
      {{65535, 65535, 65535, 65535}, "65535.65535.65535 build 65535", "65535.65535.65535.65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full);
    EXPECT_EQ(model::GetVersionText(c.version), c.text);
    EXPECT_EQ(model::GetFullVersion(c.version), c.full);
  }
}

TEST(VersionTexts, ProgramVersionIsFourPartsThatParse) {
  // The files carry this text and the loader compares it with TVersionObj.
  TVersionObj version;
  ASSERT_TRUE(version.Parse(model::GetFullVersion()));
  EXPECT_EQ(version.PartCount(), 4u);
  EXPECT_EQ(version.CompareTo(model::GetFullVersion()), 0);
}

}  // namespace
