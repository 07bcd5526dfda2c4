/*
 * Checks the text token and search helpers, which use 1-based positions where 0 means not found.
 * Padding never cuts text, tokens are split on any character of a delimiter set, and cutting
 * helpers return the part before a delimiter while leaving the rest in the passed string.
 */
#include "model/text/text_tokens.h"

#include <gtest/gtest.h>

#include <string>

#include "model/text/text_search.h"

namespace {

using namespace model;

TEST(TextTokens, Padding) {
  EXPECT_EQ(PadRight("Baud", '.', 8), "Baud....");
  // A text already longer than the width comes back whole; a negative width adds nothing.
  EXPECT_EQ(PadRight("Twenty-five characters..!", ' ', 20), "Twenty-five characters..!");
  EXPECT_EQ(PadRight("", '-', 3), "---");
  EXPECT_EQ(PadLeft("7", '0', 3), "007");
  EXPECT_EQ(PadLeft("1234", '0', 3), "1234");
  EXPECT_EQ(PadLeft("x", ' ', -1), "x");
}

TEST(TextTokens, PosOfDelimitedWord) {
  struct Case {
    std::string_view word, text;
    int pos;
  };
  const Case cases[] = {
      {"S0", "S0:1 S10:2", 1},          // at the start
      {"S1", "S10:2 S1:5", 1},          // what follows the word is not checked
      {"&P", "AT &M0 &P=", 8},          // after a delimiter
      {"M0", "AT &M0", 0},              // inside a word
      {"B2", "XB2,B2", 5},              // the first delimited occurrence
      {"", "anything", 0},
      {"word", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " in " + std::string(c.text));
    EXPECT_EQ(PosOfDelimitedWord(c.word, c.text, " ,"), c.pos);
  }
}

TEST(TextTokens, AppendMissingTokens) {
  std::string out = "E1";
  // The tokens of the first text that are missing from the third are appended in order, each after
  // the separator. The empty token between the two spaces adds nothing.
  AppendMissingTokens("Q0 V1  X0 B2", " ", "E1 Q0 X0", out, ", ");
  EXPECT_EQ(out, "E1, V1, B2");
  std::string none;
  AppendMissingTokens("A B", " ", "B A", none, ",");
  EXPECT_EQ(none, "");
}

TEST(TextTokens, Cutting) {
  EXPECT_EQ(StripChars("(450.0-470.0)", "()"), "450.0-470.0");
  EXPECT_EQ(StripChars("", "x"), "");

  struct Cut {
    std::string_view name;
    std::string text;
    std::string_view delimiter;
    std::string part, rest;
  };
  const Cut splits[] = {
      {"first_occurrence", "a--b--c", "--", "a", "b--c"},
      {"absent", "abc", "--", "abc", ""},
      {"at_the_end", "abc--", "--", "abc", ""},
      {"empty_text", "", "--", "", ""},
  };
  for (const auto& c : splits) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(SplitAtString(text, c.delimiter), c.part);
    EXPECT_EQ(text, c.rest);
  }
  const Cut tokens[] = {
      {"first_of_the_set", "3,12;5", ",;", "3", "12;5"},
      {"two_delimiters_give_empty", ",,x", ",", "", ",x"},
      {"no_delimiter", "127", ",", "127", ""},
  };
  for (const auto& c : tokens) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(NextToken(text, c.delimiter), c.part);
    EXPECT_EQ(text, c.rest);
  }

  std::string left, right;
  EXPECT_TRUE(SplitString("FT=458.5", "=", left, right));
  EXPECT_EQ(left, "FT");
  EXPECT_EQ(right, "458.5");
  // On a miss, the whole text lands in left and right is cleared.
  EXPECT_FALSE(SplitString("FT458", "=", left, right));
  EXPECT_EQ(left, "FT458");
  EXPECT_EQ(right, "");
}

TEST(TextSearch, Positions) {
  struct Case {
    std::string_view name;
    int got, expected;
  };
  const std::string_view text = "abcabcab";
  const Case cases[] = {
      {"pos_from_start", PosFrom(1, "ab", text), 1},
      {"pos_from_middle", PosFrom(2, "ab", text), 4},
      {"pos_from_last_place", PosFrom(8, "b", text), 8},
      {"pos_from_past_end", PosFrom(9, "b", text), 0},
      {"pos_from_below_one", PosFrom(-3, "c", text), 3},
      {"pos_from_empty_sub", PosFrom(1, "", text), 0},
      {"nth_second", PosNth("ab", text, 2), 4},
      {"nth_third", PosNth("ab", text, 3), 7},
      {"nth_too_many", PosNth("ab", text, 4), 0},
      {"nth_zero", PosNth("ab", text, 0), 0},
      {"nth_overlapping", PosNth("aa", "aaa", 2), 2},
      {"last", LastPos("ab", text), 7},
      {"last_absent", LastPos("x", text), 0},
      {"last_from_middle", LastPosFrom("ab", text, 6), 4},
      {"last_from_exact", LastPosFrom("ab", text, 4), 4},
      {"last_from_before_any", LastPosFrom("bc", text, 1), 0},
      {"last_from_past_end", LastPosFrom("ab", text, 100), 7},
      {"scan_first_not_in_set", ScanChars(1, " \t", "  \tx y", true), 4},
      {"scan_first_in_set", ScanChars(2, " ", "ab cd", false), 3},
      {"scan_none", ScanChars(1, "0123456789", "123", true), 0},
      {"scan_start_below_one", ScanChars(0, "a", "ab", true), 2},
      {"non_digit", FirstNonDigit("123x5"), 4},
      {"all_digits", FirstNonDigit("12345"), 0},
      {"empty_is_one", FirstNonDigit(""), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

}  // namespace
