// The configuration text of unit and system files: the text of a unit, its items and their
// order, loading it back into a unit, and texts that must leave the unit as it was.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "block_equality.h"
#include "grammar_reference.h"
#include "model/unit/unit_model.h"
#include "recording_host.h"

namespace model {
namespace {

using modeltest::RecordingHost;
using modeltest::SameBlock;

const std::string kDefaultText =
    " &M0 &N1 &R2 &H1 \\T60 \\K0 &L1 &C1 &D0 &E0 #D100 #T60 &U1 B2 #A0 #E0 #O0"
    "  &Z0= &Z1= &Z2= &Z3="
    "  \\C6 FT=460 (450-470) FR=460 (450-470) \\P0 \\N1"
    " C7 &B0 &K0"
    " R5 &A0"
    " E1 Q0 V1 X0"
    "  S0=1 S1=50 S2=43 S3=13 S4=10 S5=8 S6=0 S7=5 S8=0 S10=3 S11=5 S13=1 S14=62 S15=0 S16=0"
    " S17=0 S18=0 S19=0 S20=0 S21=0 S22=0 S23=0 S24=0 S25=0 S26=10 S27=0 S28=0 S29=0 S30=5 ";

// Every field the text carries away from its default, within the bounds the text is read with.
void SetEveryField(TK762Runit& unit) {
  TUnitConfiguration& c = unit.Edited.Configuration;
  c.OperatingMode = 7, c.AbortOnCharacter = 0, c.RepeaterMode = 1, c.Hops = 4;
  c.InactivityTimeout = 90, c.Option_K = 17, c.ConnectType = 2, c.DCDControl = 2;
  c.DTRControl = 3, c.CRCCheck = 1, c.DutyCycle = 75, c.DualRedundantTimeout = 30;
  c.UnitAddress = 42, c.RadioBaud = 1, c.RemoteAccess = 1, c.Encryption = 2, c.DigitalIO = 3;
  unit.Edited.RS232 = {9, 2, 3};
  unit.Edited.RS485 = {11, 1};
  unit.Edited.ResultCodes = {0, 0, 0, 2};
  for (int r = 0; r <= 30; ++r) {
    if (!TK762Runit::IsStatusRegister(r)) c.SRegisters[r] = static_cast<std::uint8_t>(200 + r);
  }
  c.StoredNumbers.SetEntryText(0, "3,12");
  c.StoredNumbers.SetEntryText(3, "1,2,140");
  c.RoutingPaths.SetPathText(0, "5:3,12");
  c.RoutingPaths.SetPathText(7, "10-19:3,4,140");
  c.RoutingPaths.SetPathText(99, ":2");
  unit.Read.Radio = {458.5, 467.00625, 440, 480, 445.5, 475, 1, 3, 0};
}

class ConfigurationText : public ::testing::Test {
 protected:
  RecordingHost host_;
  TK762Runit unit_{host_};
};

// Nothing is held back as in a write: the link settings and registers are there on every
// channel and firmware, the status registers S9, S12 and S31 on are not.
TEST_F(ConfigurationText, DefaultUnit) {
  EXPECT_EQ(unit_.ConfigurationText(), kDefaultText);
  unit_.ConnectionChannel = TConnectionChannel::OverRadio;
  EXPECT_EQ(unit_.ConfigurationText(), kDefaultText);
  unit_.ConnectionChannel = TConnectionChannel::RS232;
  unit_.LinkIdentity.FirmwareVersion = 592;
  EXPECT_EQ(unit_.ConfigurationText(), kDefaultText);
}

// A unit with every field away from its default, byte for byte: files keep this text, so its form
// must not drift (registers past 200, a stored number and a routing entry through the RS485 port
// bit, a routing entry without protocol addresses).
TEST_F(ConfigurationText, EveryFieldText) {
  SetEveryField(unit_);
  EXPECT_EQ(unit_.ConfigurationText(),
            " &M7 &N0 &R1 &H4 \\T90 \\K17 &L2 &C2 &D3 &E1 #D75 #T30 &U42 B1 #A1 #E2 #O3"
            "  &Z0=3,12 &Z1= &Z2= &Z3=1,2,140"
            "  \\C5 FT=458.5 (440-480) FR=467.00625 (445.5-475) \\P3 \\N0"
            " C9 &B2 &K3"
            " R11 &A1"
            " E0 Q1 V0 X2"
            "  S0=200 S1=201 S2=202 S3=203 S4=204 S5=205 S6=206 S7=207 S8=208 S10=210 S11=211"
            " S13=213 S14=214 S15=215 S16=216 S17=217 S18=218 S19=219 S20=220 S21=221 S22=222"
            " S23=223 S24=224 S25=225 S26=226 S27=227 S28=228 S29=229 S30=230"
            "  &P0=5:3,12 &P7=10-19:3,4,140 &P99=:2");
}

TEST_F(ConfigurationText, RadioItems) {
  const struct {
    TRadioSettings radio;
    std::string text;
  } cases[] = {
      {{460.5, 460, 450, 470, 450, 470, 0, 0, 1},
       "  \\C6 FT=460.5 (450-470) FR=460 (450-470) \\P0 \\N1 C7"},
      {{460.00625, 455.123456789012, 450.5, 469.99375, 0.5, 1000, 1, 3, 0},
       "  \\C5 FT=460.00625 (450.5-469.99375) FR=455.123456789012 (0.5-1000) \\P3 \\N0 C7"},
      // Codes without an item.
      {{460, 460, 450, 470, 450, 470, 2, 1, 7}, "  FT=460 (450-470) FR=460 (450-470) \\P1 C7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    unit_.Read.Radio = c.radio;
    EXPECT_NE(unit_.ConfigurationText().find(c.text), std::string::npos)
        << unit_.ConfigurationText();
  }
}

// A range shorter than the grammar reads as a range is written with a fraction on its whole
// minimum, so that the text loads again with the same range; longer ones are written as they are.
TEST_F(ConfigurationText, ShortRangesAreWrittenSoThatTheyLoadAgain) {
  const struct {
    double min, max;
    const char* range;
  } cases[] = {
      {3, 52, "(3.0-52)"}, {1, 2, "(1.0-2)"},   {3, -4, "(3.0--4)"},
      {0.5, 9, "(0.5-9)"}, {10, 20, "(10-20)"}, {450, 470, "(450-470)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    unit_.Read.Radio.TxMin = c.min;
    unit_.Read.Radio.TxMax = c.max;
    const std::string text = unit_.ConfigurationText();
    EXPECT_NE(text.find(std::string(" FT=460 ") + c.range + " "), std::string::npos) << text;
    TK762Runit loaded(host_);
    ASSERT_TRUE(loaded.LoadConfigurationText(text)) << loaded.LastUnknownToken;
    EXPECT_EQ(loaded.Read.Radio.TxMin, c.min);
    EXPECT_EQ(loaded.Read.Radio.TxMax, c.max);
  }
}

// A unit's text loaded into another unit gives the same edited block and radio record, and the
// same text again; the default unit and a unit with every field away from its default.
TEST_F(ConfigurationText, SavedAndLoadedBackIsTheSameUnit) {
  for (const bool everyField : {false, true}) {
    SCOPED_TRACE(everyField ? "every field away from its default" : "default unit");
    TK762Runit source(host_);
    if (everyField) SetEveryField(source);
    const std::string text = source.ConfigurationText();

    TK762Runit loaded(host_);
    ASSERT_TRUE(loaded.LoadConfigurationText(text))
        << loaded.LastUnknownToken << loaded.LastBadValueToken;
    loaded.AssignReadToEdit();
    EXPECT_TRUE(SameBlock(loaded.Edited, source.Edited));
    EXPECT_EQ(loaded.Read.Radio, source.Read.Radio);
    EXPECT_EQ(loaded.ConfigurationText(), text);
  }
  EXPECT_TRUE(host_.messages.empty());
}

// The routing table is cleared before a text is loaded: the text lists only the entries in use,
// and entries left from an earlier read would otherwise be written to the unit.
TEST_F(ConfigurationText, LoadingClearsTheRoutingTable) {
  for (int i = 0; i < 6; ++i) unit_.Read.Configuration.RoutingPaths.SetPathText(i, "5:3,12");
  ASSERT_TRUE(unit_.LoadConfigurationText(" &M1 &P0=7:4"));
  EXPECT_EQ(unit_.Read.Configuration.RoutingPaths.PathText(0), "7:4");
  for (int i = 1; i < TRoutingPathsObj::kCount; ++i)
    EXPECT_FALSE(unit_.Read.Configuration.RoutingPaths.IsUsed(i)) << i;
}

// What the reply grammar allows beside the text's own form: any run of blanks, tabs and line
// ends between items, registers with ":", tokens it skips.
TEST_F(ConfigurationText, LoadsTheReplyGrammar) {
  ASSERT_TRUE(unit_.LoadConfigurationText("\t&M3\r\n\r\nS7:9  S8=4 x FX=1 S40=2\n"));
  EXPECT_EQ(unit_.Read.Configuration.OperatingMode, 3);
  EXPECT_EQ(unit_.Read.Configuration.SRegisters[7], 9);
  EXPECT_EQ(unit_.Read.Configuration.SRegisters[8], 4);
  EXPECT_EQ(unit_.Edited.Configuration.OperatingMode, 0);  // the caller copies it over
}

// The text's plain numbers are read in place and every other token by the reply grammar: at the
// borders between the two (bounds, digit counts, register numbers, what follows the digits) a
// load must give what the grammar gives token by token.
TEST_F(ConfigurationText, PlainItemsReadAsTheGrammarReadsThem) {
  const char* const tokens[] = {
      "&U127",
      "&U128",
      "&U0",
      "&U-1",
      "&U+5",
      "&U007",
      "&U123456789",
      "&U1234567890",
      "&U99999999999",
      "&U",
      "&U5x",
      "&U5\x01",
      "&U5,",
      "&U5 \x01\x02 &U6",
      "&U5\r\n\t&U6",
      "R0",
      "R1",
      "R15",
      "R16",
      "#O4",
      "#O5",
      "#Ox",
      "#D100",
      "#D101",
      "\\T255",
      "\\T256",
      "B3",
      "&N1",
      "&N0",
      "&N",
      "&Nx",
      "&N1\x01",
      "\\C5",
      "\\C6",
      "#A1",
      "E0",
      "E1",
      "E",
      "V1x",
      "Q",
      "Q0",
      "S0=1",
      "S36:255",
      "S37=1",
      "S5=256",
      "S5=4294967297",
      "S5=-1",
      "S5=999",
      "S5=255",
      "S5=+1",
      "S5==1",
      "S5:",
      "S=1",
      "S05=7",
      "S123456789=1",
      "S5=1x",
      "S5=1\x02",
      "F",
      "FT=461",
      "(450-470)",
      "FT=460 (300-512)",
      "FR=467.00625 (445.5-475.125) \\P1",
      "FT=460 FR=461 (1-2)",
      "FT=460 (1-2)",
      "FT=460 (1.5-2.5)",
      "FT=0.50 (3.0-52)",
      "FT=460 (10-2)x",
      "FT=460 (300-512",
      "FT=460 (300512)",
      "FT=460 (300-51-2)",
      "FT=460 (+300-512)",
      "FT=460 &M2 (300-512)",
      "FT=460 (300-512) (300-512)",
      "FT=460\x01 (300-512)",
      "FT=460. (300-512)",
      "FT=.5 (300-512)",
      "FT=4e2 (300-512)",
      "FT=1234567890123456 (300-512)",
      "FT=123456789012345 (300-512)",
      "FT=",
      "FT460",
      "FX=460",
      "FRR=460",
      "FR=-460",
      "X3",
      "X4",
      "&Z1=3,4",
      "&Z3=1,2,3,4,5,6,7",
      "&Z4=1",
      "&Z0=",
      "&Z1=a",
      "&Z=1",
      "&Z+1=2",
      "&Z1",
      "&P99=1:2",
      "&P100=1:2",
      "&P5=x",
      "&P5",
      "&P=1:2",
      "&P+5=1:2",
      "&P05=3-4:5,6",
      "&P1==1:2",
      "&P2=1:2\x01",
      "&P2=1-2:3",
      "&Z1=1,2,3,4,5,6,7,8",
      "&Z1=3,",
      "&Z1=,3",
      "&Z1=1,,3",
      "&Z2=1234567890",
      "&Z2=123456789,0",
      "&Z1=3\x01",
      "&P3=5:",
      "&P3=5-:3",
      "&P3=:3",
      "&P3=-5:3",
      "&P3=5:3,,4",
      "&P3=5:3,",
      "&P3=5:1,2,3,4,5,6,7",
      "&P3=5:1,2,3,4,5,6,7,8",
      "&P3=5:1234567890",
      "&P3=5:2147483648",
      "&P3=2147483648:5",
      "&Z2=3,2147483648",
      "FT=1e400 (300-512)",
      "FT=460 (1e400-512)",
      "FT=460 (abc-512)",
      "&P3=1234567890:3",
      "&P3=5-6-7:3",
      "&P3=5:3,x",
      "&P3=5:3 &P3=6:4,2",
  };
  for (const char* token : tokens) {
    // Each token among others, as the last and alone: the last token of a text is read with
    // tests for the end that the others go without.
    for (const std::string& text : {std::string(" &M1 ") + token + " S7=9",
                                    std::string("&M1\t") + token, std::string(token)}) {
      SCOPED_TRACE(text);
      RecordingHost referenceHost;
      TK762Runit reference{referenceHost};
      TReadBlock block;
      const bool referenceOk = modeltest::LoadTokenByToken(reference, text, block);
      TK762Runit unit{host_};
      EXPECT_EQ(unit.LoadConfigurationText(text), referenceOk);
      EXPECT_TRUE(SameBlock(unit.Read, referenceOk ? block : reference.Read));
      EXPECT_EQ(unit.LastUnknownToken, reference.LastUnknownToken);
      EXPECT_EQ(unit.LastBadValueToken, reference.LastBadValueToken);
    }
  }
}

// A text from a file is not trusted: one item that is not understood, out of bounds or beyond
// what its field holds fails the load, and the unit keeps what it held, including the items
// before the one that failed. Nothing is wrapped or clamped into the unit.
TEST_F(ConfigurationText, BadTextLeavesTheUnitAsItWas) {
  const struct {
    std::string name, text, unknown, badValue;
  } cases[] = {
      {"unknown_item", " &M1 S7=9 Zork &U3", "Zork", ""},
      {"out_of_bounds", " &M1 &P0=1:2 &U200", "", "&U200"},
      {"not_a_number", " &M1 \\Txx", "", "\\Txx"},
      {"beyond_a_byte", " &M1 \\T99999", "", "\\T99999"},
      {"register_beyond_a_byte", " &M1 S7=999 S8=1", "", "S7=999"},
      {"negative_register", " S7=-3", "", "S7=-3"},
      {"register_past_its_last_value", " S0=300", "", "S0=300"},
      {"address_beyond_32_bits", " &M1 &P0=1:2,2147483648", "", "&P0=1:2,2147483648"},
      {"frequency_beyond_a_double", " FT=1e400", "", "FT=1e400"},
      {"range_that_does_not_read", " FT=460 (abc-470)", "(abc-470)", ""},
      {"range_without_a_frequency", " &M1 (450-470)", "(450-470)", ""},
      {"reply_error", " ERROR ", "", ""},
      {"reply_error_code", "4", "", ""},
  };
  SetEveryField(unit_);
  unit_.Read.Configuration.RoutingPaths.SetPathText(5, "5:3,12");
  unit_.UnknownTokenText = " earlier";
  const TReadBlock read = unit_.Read;
  const TEditedBlock edited = unit_.Edited;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(unit_.LoadConfigurationText(c.text));
    EXPECT_TRUE(SameBlock(unit_.Read, read));
    EXPECT_TRUE(SameBlock(unit_.Edited, edited));
    EXPECT_EQ(unit_.LastUnknownToken, c.unknown);
    EXPECT_EQ(unit_.LastBadValueToken, c.badValue);
    EXPECT_EQ(unit_.UnknownTokenText, " earlier");
  }
}

}  // namespace
}  // namespace model
