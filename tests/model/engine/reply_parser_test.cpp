// The grammar of a unit's "AT&V" and "AT&P?" replies: where each item lands, its bounds and
// fall-backs, unknown tokens, frequency ranges, and the answers that end a reply.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "block_equality.h"
#include "model/unit/unit_model.h"
#include "read_block_bounds.h"
#include "recording_host.h"

namespace model {
namespace {

using Result = TK762Runit::ReplyItemResult;
using modeltest::RecordingHost;

class ReplyParser : public ::testing::Test {
 protected:
  RecordingHost host_;
  TK762Runit unit_{host_};
  TReadBlock block_;
};

TEST_F(ReplyParser, EveryItemLandsInItsField) {
  const std::string reply =
      "E0 Q1 V0 X2 B1 C9 R11\r\n"
      "&A1 &B2 &C2 &D3 &E1 &H4 &K3 &L2 &M7 &N0 &R1 &U42\r\n"
      "\\C5 \\K17 \\N0 \\P2 \\T90 #A1 #D75 #E2 #O3 #T30\r\n"
      "FT=458.5 (450.5-469.5) FR=461.25 (451-468)\r\n"
      "&Z0=3,12 &Z1= &Z2=7 &Z3=1,2,140\r\n"
      "S0:9 S12:4 S36=200\r\n"
      "&P0=5:3,12\r\n&P7=10-19:3,4,140\r\n"
      "OK";
  block_.Configuration.StoredNumbers.SetEntryText(1, "9");
  ASSERT_TRUE(unit_.ParseReplyText(reply, block_));

  const TUnitConfiguration& c = block_.Configuration;
  const struct {
    const char* item;
    long long value;
    long long expected;
  } fields[] = {
      {"E", block_.ResultCodes.Echo, 0},
      {"Q", block_.ResultCodes.Quiet, 0},
      {"V", block_.ResultCodes.Verbose, 0},
      {"X", block_.ResultCodes.ExtendedCodes, 2},
      {"B", c.RadioBaud, 1},
      {"C", block_.RS232.BaudIndex, 9},
      {"R", block_.RS485.BaudIndex, 11},
      {"&A", block_.RS485.CharacterType, 1},
      {"&B", block_.RS232.CharacterType, 2},
      {"&C", c.DCDControl, 2},
      {"&D", c.DTRControl, 3},
      {"&E", c.CRCCheck, 1},
      {"&H", c.Hops, 4},
      {"&K", block_.RS232.FlowControl, 3},
      {"&L", c.ConnectType, 2},
      {"&M", c.OperatingMode, 7},
      {"&N", c.AbortOnCharacter, 0},
      {"&R", c.RepeaterMode, 1},
      {"&U", c.UnitAddress, 42},
      {"\\C", block_.Radio.ChannelStep, 1},
      {"\\K", c.Option_K, 17},
      {"\\N", block_.Radio.Bandwidth, 0},
      {"\\P", block_.Radio.PowerIndex, 2},
      {"\\T", c.InactivityTimeout, 90},
      {"#A", c.RemoteAccess, 1},
      {"#D", c.DutyCycle, 75},
      {"#E", c.Encryption, 2},
      {"#O", c.DigitalIO, 3},
      {"#T", c.DualRedundantTimeout, 30},
      {"S0", c.SRegisters[0], 9},
      {"S12", c.SRegisters[12], 4},
      {"S36", c.SRegisters[36], 200},
  };
  for (const auto& field : fields) EXPECT_EQ(field.value, field.expected) << field.item;
  EXPECT_EQ(block_.Radio.TxFrequency, 458.5);
  EXPECT_EQ(block_.Radio.TxMin, 450.5);
  EXPECT_EQ(block_.Radio.TxMax, 469.5);
  EXPECT_EQ(block_.Radio.RxFrequency, 461.25);
  EXPECT_EQ(block_.Radio.RxMin, 451.0);
  EXPECT_EQ(block_.Radio.RxMax, 468.0);
  const std::vector<std::string> stored = {"3,12", "", "7", "1,2,140"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.StoredNumbers.EntryText(i), stored[i]) << i;
  EXPECT_EQ(c.RoutingPaths.PathText(0), "5:3,12");
  EXPECT_EQ(c.RoutingPaths.PathText(7), "10-19:3,4,140");
  EXPECT_FALSE(c.RoutingPaths.IsUsed(1));
  EXPECT_EQ(unit_.UnknownTokenText, "");
  EXPECT_EQ(unit_.ClampedTokenText, "");
}

// A value out of bounds (but one its field holds) is clamped, one that is no number takes the
// fall-back; both are listed. Flags are 1 only for their own character. A register item whose
// value is no number, or that names no register, is skipped.
TEST_F(ReplyParser, BoundsAndFallBacks) {
  using Field = long long (*)(const TReadBlock&);
  const Field unitAddress = [](const TReadBlock& b) -> long long {
    return b.Configuration.UnitAddress;
  };
  const Field rs485Baud = [](const TReadBlock& b) -> long long { return b.RS485.BaudIndex; };
  const Field inactivity = [](const TReadBlock& b) -> long long {
    return b.Configuration.InactivityTimeout;
  };
  const Field digitalIO = [](const TReadBlock& b) -> long long {
    return b.Configuration.DigitalIO;
  };
  const Field dutyCycle = [](const TReadBlock& b) -> long long {
    return b.Configuration.DutyCycle;
  };
  const Field bandwidth = [](const TReadBlock& b) -> long long { return b.Radio.Bandwidth; };
  const Field echo = [](const TReadBlock& b) -> long long { return b.ResultCodes.Echo; };
  const Field quiet = [](const TReadBlock& b) -> long long { return b.ResultCodes.Quiet; };
  const Field step = [](const TReadBlock& b) -> long long { return b.Radio.ChannelStep; };
  const Field s7 = [](const TReadBlock& b) -> long long { return b.Configuration.SRegisters[7]; };
  const struct {
    std::string_view token;
    Field field;
    long long expected;
    Result result;
  } cases[] = {
      {"&U200", unitAddress, 127, Result::Clamped},
      {"&U-3", unitAddress, 0, Result::Clamped},
      {"&Uxx", unitAddress, 1, Result::Clamped},
      {"&U", unitAddress, 1, Result::Clamped},
      {"&U+42", unitAddress, 42, Result::Parsed},
      {"R0", rs485Baud, 1, Result::Clamped},
      {"Rx", rs485Baud, 1, Result::Clamped},
      {"R16", rs485Baud, 15, Result::Clamped},
      {"\\Tzz", inactivity, 60, Result::Clamped},
      {"#O7x", digitalIO, 4, Result::Clamped},
      {"#O2x", digitalIO, 2, Result::Clamped},
      {"#Ox", digitalIO, 0, Result::Clamped},
      {"#D101", dutyCycle, 100, Result::Clamped},
      {"#Dx", dutyCycle, 100, Result::Clamped},
      {"\\N2", bandwidth, 1, Result::Clamped},
      {"E5", echo, 0, Result::Parsed},
      {"E1", echo, 1, Result::Parsed},
      {"Q0", quiet, 1, Result::Parsed},
      {"Q1", quiet, 0, Result::Parsed},
      {"\\C5", step, 1, Result::Parsed},
      {"\\Cx", step, 0, Result::Parsed},
      {"S7=255", s7, 255, Result::Parsed},
      {"S40:7", s7, 5, Result::Skipped},
      {"S7", s7, 5, Result::Skipped},
      {"S7:x", s7, 5, Result::Skipped},
      {"S:7", s7, 5, Result::Skipped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.token));
    TReadBlock block;
    block.Radio.ChannelStep = 1;
    unit_.ClampedTokenText.clear();
    unit_.LastBadValueToken.clear();
    EXPECT_EQ(unit_.ParseReplyItem(c.token, block), c.result);
    EXPECT_EQ(c.field(block), c.expected);
    EXPECT_EQ(unit_.LastBadValueToken, c.result == Result::Clamped ? c.token : "");
    EXPECT_EQ(unit_.ClampedTokenText,
              c.result == Result::Clamped ? " " + std::string(c.token) : std::string());
    EXPECT_EQ(unit_.UnknownTokenText, "");
  }
}

// A number beyond what its field holds is never cut to fit nor clamped: nothing of it is stored,
// and it is listed with the tokens not understood. Every kind of number the grammar reads, at
// one past each end of what its field holds, far beyond, and negative.
TEST_F(ReplyParser, ValuesBeyondWhatTheFieldHoldsAreRefused) {
  const std::string huge = "99999999999999999999";
  const struct {
    std::string_view kind, prefix, suffix;
    std::vector<std::string> values;
  } kinds[] = {
      {"register", "S7:", "", {"-1", "256", huge, "-3"}},
      {"register_written_with_equals", "S0=", "", {"-1", "300", huge, "-300"}},
      {"byte_item", "\\T", "", {"-1", "256", huge, "-5"}},
      {"byte_item_with_small_bounds", "&C", "", {"-1", "256", huge, "-" + huge}},
      {"word_item", "&U", "", {"-2147483649", "2147483648", huge, "-" + huge}},
      {"single_letter_item", "R", "", {"-2147483649", "2147483648", huge, "-" + huge}},
      {"digit_item", "#O", "", {"-2147483649", "2147483648", huge, "-" + huge}},
      {"stored_number", "&Z0=3,", "", {"-2147483649", "2147483648", huge, "-" + huge}},
      {"routing_hop", "&P0=5:3,", "", {"-2147483649", "2147483648", huge, "-" + huge}},
      {"routing_address", "&P0=", ":3", {"2147483648", huge}},
      {"routing_last_address", "&P0=5-", ":3", {"2147483648", huge}},
      {"frequency", "FT=", "", {"1e400", "-1e400"}},
  };
  TReadBlock before;
  before.Configuration.StoredNumbers.SetEntryText(0, "1");
  before.Configuration.RoutingPaths.SetPathText(0, "1:2");
  for (const auto& kind : kinds) {
    for (const std::string& value : kind.values) {
      const std::string token = std::string(kind.prefix) + value + std::string(kind.suffix);
      SCOPED_TRACE(token);
      TReadBlock block = before;
      unit_.UnknownTokenText.clear();
      unit_.ClampedTokenText.clear();
      unit_.LastBadValueToken.clear();
      EXPECT_EQ(unit_.ParseReplyItem(token, block), Result::OutOfRange);
      EXPECT_TRUE(modeltest::SameBlock(block, before));
      EXPECT_EQ(unit_.UnknownTokenText, " " + token);
      EXPECT_EQ(unit_.ClampedTokenText, "");
      EXPECT_EQ(unit_.LastBadValueToken, token);
    }
  }
}

// In a whole reply such a value leaves its field as it was read before, and the reply goes on.
TEST_F(ReplyParser, ReplyWithValuesBeyondWhatTheFieldsHold) {
  block_.Configuration.SRegisters[7] = 5;
  ASSERT_TRUE(unit_.ParseReplyText("S06:3 S07:300 S08:4 \\T999 &U2147483648 &U9\r\nOK", block_));
  EXPECT_EQ(block_.Configuration.SRegisters[6], 3);
  EXPECT_EQ(block_.Configuration.SRegisters[7], 5);
  EXPECT_EQ(block_.Configuration.SRegisters[8], 4);
  EXPECT_EQ(block_.Configuration.InactivityTimeout, 60);
  EXPECT_EQ(block_.Configuration.UnitAddress, 9);
  EXPECT_EQ(unit_.UnknownTokenText, " S07:300 \\T999 &U2147483648");
  EXPECT_EQ(unit_.ClampedTokenText, "");
}

TEST_F(ReplyParser, UnknownTokensAreListedAndParsingGoesOn) {
  ASSERT_TRUE(unit_.ParseReplyText("&Q9 E0 Zed 007 (450.0-470.0) FT=458.5 (1-5) B3 OK", block_));
  EXPECT_EQ(unit_.UnknownTokenText, " &Q9 Zed 007 (450.0-470.0) (1-5)");
  EXPECT_EQ(unit_.LastUnknownToken, "(1-5)");
  EXPECT_EQ(block_.ResultCodes.Echo, 0);
  EXPECT_EQ(block_.Configuration.RadioBaud, 3);
  EXPECT_EQ(block_.Radio.TxFrequency, 458.5);
  EXPECT_EQ(block_.Radio.TxMin, 450.0);  // "(1-5)" is too short for a range

  // "F" items other than FT= and FR=, and frequencies that are no number, are skipped quietly.
  unit_.UnknownTokenText.clear();
  ASSERT_TRUE(unit_.ParseReplyText("F=5 FX=3 FT FT=abc FR=inf & B", block_));
  EXPECT_EQ(unit_.UnknownTokenText, "");
  EXPECT_EQ(block_.Radio.TxFrequency, 458.5);
  EXPECT_EQ(block_.Radio.RxFrequency, 460.0);
}

// A range in parentheses right after FT= or FR= gives that frequency's limits. A range that does
// not read as two numbers keeps the old limits and is listed with the tokens not understood, for
// the caller to report as it reports the others: parsing asks the user nothing.
TEST_F(ReplyParser, RangeAfterAFrequency) {
  const struct {
    std::string_view name, reply;
    double txMin, txMax, rxMin, rxMax;
    std::string unknown;
  } cases[] = {
      {"tx_range", "FT=458.5 (440.5-480.25)", 440.5, 480.25, 450, 470, ""},
      {"rx_range", "FR=461 (441-479)", 450, 470, 441, 479, ""},
      {"range_follows_the_last_frequency", "FT=458.5 FR=459.5 (400-500)", 450, 470, 400, 500, ""},
      {"no_dash", "FT=458.5 (450.0470.0)", 450, 470, 450, 470, " (450.0470.0)"},
      {"not_a_number", "FR=461 (abc-470.0)", 450, 470, 450, 470, " (abc-470.0)"},
      {"maximum_not_a_number", "FT=461 (450-47x.0)", 450, 470, 450, 470, " (450-47x.0)"},
      {"beyond_a_double", "FT=461 (450-1e999)", 450, 470, 450, 470, " (450-1e999)"},
      {"frequency_that_failed", "FT=abc (440.5-480.25)", 450, 470, 450, 470, " (440.5-480.25)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    TReadBlock block;
    unit_.UnknownTokenText.clear();
    ASSERT_TRUE(unit_.ParseReplyText(std::string(c.reply) + " B3", block));
    EXPECT_EQ(block.Radio.TxMin, c.txMin);
    EXPECT_EQ(block.Radio.TxMax, c.txMax);
    EXPECT_EQ(block.Radio.RxMin, c.rxMin);
    EXPECT_EQ(block.Radio.RxMax, c.rxMax);
    EXPECT_EQ(block.Configuration.RadioBaud, 3);
    EXPECT_EQ(unit_.UnknownTokenText, c.unknown);
  }
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ReplyParser, AnswersEndTheReply) {
  const struct {
    std::string_view name, prefix, reply;
    bool ok;
  } cases[] = {
      {"ok", "", "E0 B3\r\nOK", true},
      {"numeric_ok", "", "E0 B3\r\n0", true},
      {"empty", "", " \r\n", true},
      {"error", "", "ERROR", false},
      {"numeric_error", "", "4", false},
      {"ends_in_error", "", "E0 B3\r\nERROR\r\n", false},
      {"ends_in_numeric_error", "", "E0 B3 4", false},
      {"prefixed_ok_over_the_radio", "<12>", "E0 B3\r\n<12>OK", true},
      {"prefixed_numeric_ok", "<12>", "E0 B3 <12>0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    unit_.ReplyPrefix = c.prefix;
    TReadBlock block;
    EXPECT_EQ(unit_.ParseReplyText(c.reply, block), c.ok);
    if (c.reply.starts_with("E0")) {
      EXPECT_EQ(block.Configuration.RadioBaud, 3);
    }
  }
}

// Blanks, tabs, CR and LF all part tokens: the same items laid out differently read the same.
TEST_F(ReplyParser, LayoutOfTheReplyDoesNotMatter) {
  TReadBlock spaced;
  TReadBlock lined;
  ASSERT_TRUE(unit_.ParseReplyText("E0 &U9 S7:3 &Z0=3,12 FT=458.5 (450-470) OK", spaced));
  ASSERT_TRUE(unit_.ParseReplyText(
      "\t E0\r\n&U9\t\tS7:3\n\n&Z0=3,12\r\nFT=458.5\r\n(450-470)\r\nOK\r\n", lined));
  EXPECT_TRUE(SameSettings(spaced.Configuration, lined.Configuration));
  EXPECT_EQ(spaced.Radio, lined.Radio);
  EXPECT_EQ(spaced.ResultCodes, lined.ResultCodes);
  EXPECT_EQ(lined.Configuration.UnitAddress, 9);
  EXPECT_EQ(lined.Radio.TxMin, 450.0);
}

// Entries and stored numbers whose index or text does not parse leave the old value whole, and
// those that name an entry are listed with the tokens not understood, so the user learns that the
// entry was not read. An entry a unit writes with blanks in it is cut into such tokens.
TEST_F(ReplyParser, StoredNumbersAndRoutingEntries) {
  TUnitConfiguration& c = block_.Configuration;
  c.StoredNumbers.SetEntryText(1, "5");
  c.StoredNumbers.SetEntryText(2, "6");
  c.RoutingPaths.SetPathText(2, "1:2");
  ASSERT_TRUE(
      unit_.ParseReplyText("&Z0=3,12 &Z1= &Z2=a,b &Z4=1 &Zx=1 &Z3\r\n"
                           "&P0=5:3,12 &P1=10-19:3,4,140 &P100=1:2 &P2=x:1 &P3=:2 &P=\r\n"
                           "&P4=10 - 19:3,4",
                           block_));
  EXPECT_EQ(c.StoredNumbers.EntryText(0), "3,12");
  EXPECT_EQ(c.StoredNumbers.EntryText(1), "");
  EXPECT_EQ(c.StoredNumbers.EntryText(2), "6");
  EXPECT_EQ(c.RoutingPaths.PathText(0), "5:3,12");
  EXPECT_EQ(c.RoutingPaths.PathText(1), "10-19:3,4,140");
  EXPECT_EQ(c.RoutingPaths.PathText(2), "1:2");
  EXPECT_EQ(c.RoutingPaths.PathText(3), ":2");
  EXPECT_EQ(c.RoutingPaths.PathText(4), "");
  EXPECT_EQ(unit_.UnknownTokenText, " &Z2=a,b &Z4=1 &P100=1:2 &P2=x:1 &P4=10 19:3,4");
}

// Random token soup, most of it made of the grammar's own keys with awkward values: never a
// throw or a hang, and every field within the bounds a reply may give it.
TEST_F(ReplyParser, TokenSoupStaysInBounds) {
  const std::vector<std::string> keys = {
      "&A",  "&B",  "&C",  "&D",  "&E",  "&H",  "&K", "&L",   "&M", "&N",    "&P", "&R", "&U", "&Z",
      "\\C", "\\K", "\\N", "\\P", "\\T", "#A",  "#D", "#E",   "#O", "#T",    "B",  "C",  "E",  "Q",
      "R",   "V",   "X",   "S",   "FT=", "FR=", "(",  "<12>", "OK", "ERROR", "4",  "&",  "",   "-"};
  const std::vector<std::string> values = {
      "",    "0",         "1",   "-1", "5",    "255",   "256",   "99999999999999999999",
      "x",   "7x",        "=",   ":",  "3,12", "1-5:2", "458.5", "1e400",
      "nan", "(450-470)", "-.-", "+",  "\x01", "\xff"};
  const std::vector<std::string> blanks = {" ", "\t", "\r\n", "\n", "  "};
  std::mt19937 random(762);
  auto pick = [&random](const std::vector<std::string>& list) {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
  };
  for (int i = 0; i < 3000; ++i) {
    std::string reply;
    const int tokens = std::uniform_int_distribution<int>(0, 40)(random);
    for (int t = 0; t < tokens; ++t)
      reply += pick(keys) + pick(values) + pick(values) + pick(blanks);
    TReadBlock block;
    unit_.ReplyPrefix = i % 2 == 0 ? "" : "<12>";
    unit_.ParseReplyText(reply, block);
    ASSERT_EQ(modeltest::FieldOutOfBounds(block), "") << reply;
  }
}

}  // namespace
}  // namespace model
