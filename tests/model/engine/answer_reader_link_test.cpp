// The answer reader on its own, on a serial link to the fake modem and without a unit model: the
// first line judged whole when the link hands it over in pieces, a late answer of an earlier try
// taken for the command's and the answers still owed awaited before the next command, the
// silences of a quiet unit told apart from those of a slow one, and what the lines sent leave the
// unit answering.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "command_table.h"
#include "fake_modem.h"
#include "model/engine/answer_reader.h"
#include "model/link/serial_link.h"
#include "recording_host.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace modeltest {
namespace {

using model::AnswerReader;
using model::TryEnd;
using std::chrono::milliseconds;

// A quarter of the program's waits over the radio: silence fails a line after 1000 ms.
model::AnswerWaits QuarterWaits(bool overRadio) {
  model::AnswerWaits waits;
  waits.firstLine = milliseconds(1125);
  waits.furtherLine = milliseconds(1000);
  waits.lineSilence = milliseconds(1000);
  waits.echo = milliseconds(1000);
  waits.overRadio = overRadio;
  return waits;
}

const std::string kStatusQuery = "ATS31?S9?S32?S34?S35?S33?\r";
constexpr std::size_t kStatusValues = 6;

class ReaderOnALink : public ::testing::Test {
 protected:
  ReaderOnALink() {
    link.CommPort = 7;
    link.BaudRate = model::TBaudRate::___9600;
    link.DataBits = model::TDataBits::_8;
    link.SetDefaultTimeouts(20, 0, 1000, 0, 0);
  }

  void open(bool overRadio = false, std::string_view prefix = {}) {
    ASSERT_TRUE(link.Open());
    reader.Use(link, QuarterWaits(overRadio), prefix);
    reader.Reset();
  }

  // One try of a command whose answer is read line by line.
  TryEnd tryCommand(const std::string& command, model::AnswerShape shape) {
    model::CommandAnswer answer;
    return link.Write(command) ? reader.ReadAnswer(command, shape, answer) : TryEnd::Failed;
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(7)};
  RecordingHost host;
  model::TVVComm2 link{host};
  AnswerReader reader{[] { return false; }};
};

// A USB adapter hands the echo over in pieces (16 ms apart at the line's speed, or a byte at a
// time 12 ms apart, past the 10 ms that end a burst): the first line is joined up to its end, is
// the command's echo, and the values after it are the answer. The unit is not believed to have
// its echo off.
TEST_F(ReaderOnALink, AnEchoInPiecesIsTheEcho) {
  const struct {
    std::string_view name;
    milliseconds every;
    std::size_t maxBytes;
  } links[] = {
      {"usb_adapter_16_ms", milliseconds(16), 0},
      {"a_byte_every_12_ms", milliseconds(12), 1},
  };
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.registers[9] = 77; });
  ASSERT_NO_FATAL_FAILURE(open());
  for (const auto& l : links) {
    SCOPED_TRACE(std::string(l.name));
    modem.setPacing(true);
    modem.deliverInPieces(l.every, l.maxBytes);
    reader.BeginCommand();
    std::string echo;
    std::string reply;
    ASSERT_TRUE(link.Write(kStatusQuery));
    EXPECT_EQ(reader.ReadSilentAnswer(kStatusQuery, kStatusValues, echo, reply), TryEnd::Answered);
    EXPECT_EQ(echo, "ATS31?S9?S32?S34?S35?S33?");
    EXPECT_NE(reply.find("077"), std::string::npos) << reply;
    EXPECT_FALSE(reader.EchoOff());
  }
}

// Over the radio the local unit echoes at once and the remote unit's answer comes 1250 ms after
// its line, past the 1000 ms of silence that end a try. The second try takes the first try's
// answer; its own is awaited before the next command goes out, so that the refusal of that
// command is read as its answer.
TEST_F(ReaderOnALink, ALateAnswerAnswersOnlyItsOwnCommand) {
  modem.edit([](testsupport::RadioNetwork& network) { network.addRemote(12); });
  modem.startSession(12);
  ASSERT_NO_FATAL_FAILURE(open(true, "<12>"));
  reader.BeginCommand();
  ASSERT_EQ(tryCommand("ATI4\r", model::AnswerShape::Identification), TryEnd::Answered);
  modem.answerLateAfterEcho(milliseconds(1250));
  reader.BeginCommand();
  EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), TryEnd::Retry);
  reader.PrepareTry();
  EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), TryEnd::Answered);
  reader.BeginCommand();
  EXPECT_EQ(tryCommand("AT&Q0\r", model::AnswerShape::Result), TryEnd::Retry) << "silence first";
  reader.PrepareTry();
  EXPECT_EQ(tryCommand("AT&Q0\r", model::AnswerShape::Result), TryEnd::Failed)
      << "its own ERROR, not the OK the line before still owed";
}

// The late answer of the first try comes just after the input was purged for the second, before
// that try's echo: the result before the echo answers the command, as the try it belongs to met
// silence. (A result before the echo with no try owed belongs to another command.)
TEST_F(ReaderOnALink, AResultBeforeTheEchoAnswersAnEarlierTry) {
  ASSERT_NO_FATAL_FAILURE(open());
  reader.BeginCommand();
  ASSERT_EQ(tryCommand("ATI4\r", model::AnswerShape::Identification), TryEnd::Answered);
  modem.answerLateAfterEcho(milliseconds(1250), 1);
  reader.BeginCommand();
  EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), TryEnd::Retry);
  const auto lateAnswerWaits = [this] {
    return modem.transcript().sent().ends_with("ATS7=9\r\nOK\r\n") && modem.unread() >= 4;
  };
  ASSERT_TRUE(testsupport::WaitUntil(lateAnswerWaits));
  EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), TryEnd::Answered);
}

// Silence where a quiet unit is silent: after the echo (Quiet Response on), and on the cable with
// no byte at all on a link that has shown nothing yet (neither echo nor results). Once a result
// came on the link, silence is a slow unit's.
TEST_F(ReaderOnALink, TheSilencesOfAQuietUnit) {
  const struct {
    std::string_view name, items;
    TryEnd end;
  } units[] = {
      {"quiet_response_on", "Q1", TryEnd::Quiet},
      {"neither_echo_nor_results", "E0 Q1", TryEnd::Unheard},
  };
  for (const auto& u : units) {
    SCOPED_TRACE(std::string(u.name));
    modem.editLocal([&u](testsupport::FakeUnit& unit) {
      unit = testsupport::FakeUnit();
      ASSERT_TRUE(testsupport::applyItems(unit, u.items));
    });
    ASSERT_NO_FATAL_FAILURE(open());
    reader.BeginCommand();
    EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), u.end);
    reader.DrainBeforeNext();
    reader.BeginCommand();
    EXPECT_EQ(tryCommand("ATQ0\r", model::AnswerShape::Result), TryEnd::Answered);
    reader.BeginCommand();
    EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), TryEnd::Answered);
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("Q", 1); });
    reader.BeginCommand();
    EXPECT_EQ(tryCommand("ATS7=9\r", model::AnswerShape::Result), TryEnd::Retry);
    link.Close();
  }
}

// Whether a line is answered with a result follows the lines sent: Quiet Response put on and
// stored, a reset that brings the stored one back, results switched on for the session only.
TEST(AnswerReaderState, ALineIsAnsweredAsTheUnitsResultsStand) {
  AnswerReader reader{[] { return false; }};
  EXPECT_TRUE(reader.ExpectsResult("ATZ\r")) << "nothing known: a result is awaited";
  EXPECT_FALSE(reader.ExpectsResult("ATS7=5 Q1 &W\r"));
  reader.NoteSent("ATS7=5 Q1 &W\r");
  EXPECT_TRUE(reader.QuietStored());
  EXPECT_FALSE(reader.ExpectsResult("ATZ\r")) << "the reset brings Quiet Response back";
  reader.NoteSent("ATQ0\r");
  EXPECT_TRUE(reader.ExpectsResult("ATS7=6\r"));
  EXPECT_FALSE(reader.ExpectsResult("ATZ\r"));
  reader.NoteSent("ATQ0 &W\r");
  EXPECT_FALSE(reader.QuietStored());
  EXPECT_TRUE(reader.ExpectsResult("ATZ\r"));
}

// Results switched on for the session outlive the link: the unit keeps them in force until it is
// reset, so a later link still knows that the unit stores them off.
TEST(AnswerReaderState, ResultsOnForTheSessionOutliveTheLink) {
  AnswerReader reader{[] { return false; }};
  reader.NoteSent("ATQ0\r");
  reader.NoteQuietConfirmed();
  reader.Reset();
  EXPECT_TRUE(reader.QuietStored());
  EXPECT_FALSE(reader.ExpectsResult("ATZ\r"));
  reader.NoteSent("ATZ\r");
  reader.Reset();
  EXPECT_FALSE(reader.QuietStored()) << "the reset ended the session's results";
}

}  // namespace
}  // namespace modeltest
