// The links the fake's bytes can take to the program: in pieces as a USB adapter hands them over,
// at the line's speed, over a slow path, with the answer late after the echo, with jitter. Seen
// through raw exchanges and the transcript's times; only lower bounds of times are asserted.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "fake_modem_test_support.h"
#include "wait_until.h"

namespace testsupport {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLate{300};  // longer than a busy machine's hiccup
constexpr auto npos = std::string::npos;

class FakeModemLinks : public ::testing::Test, protected FakeModemLine {};

struct PiecesCase {
  std::string_view name;
  std::function<void(FakeModemLine&)> setUp;  // the rest of the link
  milliseconds every;
  std::size_t maxBytes;
  std::string_view command;
  std::string_view stream;  // all that reaches the program, in order
  std::string_view echo;    // what comes first, and the pieces it takes at least
  std::size_t echoPieces;
  milliseconds lastByteAfter;  // the last byte arrives no earlier, counted from the command
};

// Pieces keep the bytes' order, hold at most their size, and come a period apart, the first a
// period after the first byte, whatever else the link does before the adapter.
TEST(FakeModemPieces, ComeAPeriodApartAndKeepTheirOrder) {
  const auto nothing = [](FakeModemLine&) {};
  const PiecesCase cases[] = {
      {"latency_16ms_at_9600_baud",
       [](FakeModemLine& l) {
         l.port.setSpeed(9600);
         l.modem.setPacing(true);
       },
       milliseconds(16), 0, "ATS31?S9?S32?S34?S35?S33?\r",
       "ATS31?S9?S32?S34?S35?S33?\r\n000\r\n000\r\n000\r\n000\r\n000\r\n000\r\nOK\r\n",
       "ATS31?S9?S32?S34?S35?S33?\r\n", 2, milliseconds(60)},
      {"four_bytes_every_4ms", nothing, milliseconds(4), 4, "ATI\r",
       "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n", "ATI\r\n", 2, milliseconds(28)},
      {"one_byte_a_piece", nothing, milliseconds(1), 1, "ATI\r",
       "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n", "ATI\r\n", 5, milliseconds(30)},
      {"slow_path", [](FakeModemLine& l) { l.modem.deliverLate(kLate); }, milliseconds(4), 8,
       "ATI\r", "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n", "ATI\r\n", 1, kLate},
      {"late_answer", [](FakeModemLine& l) { l.modem.answerLate(1, kLate); }, milliseconds(4), 8,
       "ATI\rAT\r", "AT\r\nOK\r\nATI\r\nKARVO K762R-M V3.10\r\nOK\r\n", "AT\r\n", 1, kLate},
      {"late_answer_after_the_echo", [](FakeModemLine& l) { l.modem.answerLateAfterEcho(kLate); },
       milliseconds(4), 8, "ATS7=9\rATS7?\r", "ATS7=9\r\nATS7?\r\nOK\r\n009\r\nOK\r\n",
       "ATS7=9\r\nATS7?\r\n", 2, kLate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeModemLine line;
    c.setUp(line);
    line.modem.deliverInPieces(c.every, c.maxBytes);
    line.port.write(c.command);
    EXPECT_EQ(line.port.readCount(c.stream.size()), c.stream);

    const auto asked = line.modem.transcript().entries().front().time;
    const auto pieces = line.sentEntries();
    ASSERT_FALSE(pieces.empty());
    EXPECT_GE(pieces.front().time - asked, c.every);
    EXPECT_GE(pieces.back().time - asked, c.lastByteAfter);
    std::string echo;
    std::size_t echoPieces = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      SCOPED_TRACE("piece " + std::to_string(i));
      if (c.maxBytes > 0) {
        EXPECT_LE(pieces[i].bytes.size(), c.maxBytes);
      }
      if (i > 0) {
        EXPECT_GE(pieces[i].time - pieces[i - 1].time, c.every);
      }
      if (echo.size() < c.echo.size()) {
        echo += pieces[i].bytes;
        ++echoPieces;
      }
    }
    EXPECT_GE(echoPieces, c.echoPieces);
  }
}

// Pieces held for long are handed over at once when the pieces end.
TEST_F(FakeModemLinks, EndingThePiecesHandsOverWhatIsHeld) {
  modem.deliverInPieces(milliseconds(60'000));
  port.write("AT\r");
  ASSERT_TRUE(modem.transcript().waitForCommands(1));
  ASSERT_TRUE(modem.waitUntilHandled());
  EXPECT_EQ(modem.transcript().sent(), "");
  EXPECT_EQ(modem.unread(), 0u);
  modem.deliverInPieces(milliseconds(0));
  EXPECT_EQ(readToResult(), "AT\r\nOK\r\n");
  EXPECT_EQ(exchange("ATS7?\r"), "ATS7?\r\n005\r\nOK\r\n");
}

// A unit that vanishes mid-answer still lets the bytes held in the adapter reach the program.
TEST_F(FakeModemLinks, VanishingWaitsForThePiecesOnTheirWay) {
  modem.deliverInPieces(milliseconds(16), 2);
  modem.vanishDuringNextReply(5);
  port.write("ATI4\r");
  std::string bytes;
  EXPECT_TRUE(port.readUntilGone(bytes));
  EXPECT_EQ(bytes, "ATI4\r\nKARVO");
}

struct ScheduleCase {
  std::string_view name;
  std::function<void(FakeModem&)> setUp;
  std::string_view stream;
};

// Two command lines written at once, on each schedule of a late answer: a reply delay holds the
// next line's echo back too; a late answer holds echo and answer; a late answer after the echo
// lets the next echo (and an answer on time) overtake it.
TEST(FakeModemLateAnswers, SchedulesOfALateAnswer) {
  const ScheduleCase cases[] = {
      {"reply_delay_holds_the_next_echo", [](FakeModem& m) { m.setReplyDelay(kLate); },
       "ATS7=9\r\nOK\r\nATS7?\r\n009\r\nOK\r\n"},
      {"late_answer_holds_echo_and_answer", [](FakeModem& m) { m.answerLate(1, kLate); },
       "ATS7?\r\n009\r\nOK\r\nATS7=9\r\nOK\r\n"},
      {"every_answer_late_after_its_echo", [](FakeModem& m) { m.answerLateAfterEcho(kLate); },
       "ATS7=9\r\nATS7?\r\nOK\r\n009\r\nOK\r\n"},
      {"one_answer_late_after_its_echo", [](FakeModem& m) { m.answerLateAfterEcho(kLate, 1); },
       "ATS7=9\r\nATS7?\r\n009\r\nOK\r\nOK\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeModemLine line;
    c.setUp(line.modem);
    line.port.write("ATS7=9\rATS7?\r");
    EXPECT_EQ(line.port.readCount(c.stream.size()), c.stream);
    const auto asked = line.modem.transcript().commands().front().time;
    EXPECT_GE(line.sentEntries().back().time - asked, kLate);
  }
}

// The unit runs the line on arrival; its answer, due while the next line is being typed, waits
// for that line's CR and goes out after its echo, never inside it.
TEST_F(FakeModemLinks, ALateAnswerWaitsForTheLineBeingReceived) {
  modem.answerLateAfterEcho(kLate);
  port.write("ATS7=9\r");
  EXPECT_EQ(port.readUntil("\r\n"), "ATS7=9\r\n");
  EXPECT_TRUE(WaitUntil([this] { return modem.local().settings.registers[7] == 9; }));
  EXPECT_EQ(modem.transcript().sent(), "ATS7=9\r\n") << "run before its answer goes out";

  port.write("ATS7");
  std::this_thread::sleep_until(modem.transcript().commands().front().time + kLate * 2);
  EXPECT_EQ(modem.transcript().sent(), "ATS7=9\r\nATS7");
  port.write("?\r");
  EXPECT_EQ(port.readUntil("OK\r\n"), "ATS7?\r\nOK\r\n");
  EXPECT_EQ(readToResult(), "009\r\nOK\r\n");
  EXPECT_GE(sentTimeOf("009\r\nOK\r\n") - modem.transcript().commands()[1].time, kLate);
}

// A late answer of several lines goes out whole: a command line that comes meanwhile waits for
// its end.
TEST_F(FakeModemLinks, ALateAnswerGoesOutWhole) {
  const std::string ati4 =
      "ATI4\r\nKARVO K762R-M V3.10\r\nDate: 2011-03-14\r\nSerial Number: 01234567890\r\n"
      "Hardware Rev: C\r\nRadio Firmware: Q310W V1.07\r\nOK\r\n";
  modem.setLineGap(milliseconds(150));
  modem.answerLateAfterEcho(kLate, 1);
  port.write("ATI4\r");
  ASSERT_TRUE(WaitUntil([this] { return modem.transcript().sent().find("V3.10") != npos; }));
  port.write("AT\r");
  EXPECT_EQ(port.readCount(ati4.size() + 8), ati4 + "AT\r\nOK\r\n");
  EXPECT_GE(sentTimeOf("V3.10") - modem.transcript().commands().front().time, kLate);
}

// Answers late after the echo end with a delay of zero: the next answer comes at once, while one
// already on its way keeps its time.
TEST_F(FakeModemLinks, LateAnswersEndWithAZeroDelay) {
  modem.answerLateAfterEcho(milliseconds(60'000));
  port.write("ATS7=9\r");
  EXPECT_EQ(port.readUntil("\r\n"), "ATS7=9\r\n");
  modem.answerLateAfterEcho(milliseconds(0));
  EXPECT_EQ(exchange("AT\r"), "AT\r\nOK\r\n");
}

// How long each of a run of answers took, from its command's CR to its result.
std::vector<milliseconds> answerTimes(FakeModemLine& line, int answers) {
  std::vector<milliseconds> times;
  for (int i = 0; i < answers; ++i) {
    EXPECT_EQ(line.exchange("ATS7?\r"), "ATS7?\r\n005\r\nOK\r\n");
    const auto asked = line.modem.transcript().commands().back().time;
    times.push_back(
        std::chrono::duration_cast<milliseconds>(line.sentEntries().back().time - asked));
  }
  return times;
}

// Jitter adds a delay of its own to each answer, on top of the reply delay: the same seed gives
// the same delays again, another seed other ones.
TEST_F(FakeModemLinks, JitterIsTheSameForTheSameSeed) {
  constexpr milliseconds kReplyDelay{50};
  constexpr milliseconds kJitter{400};
  constexpr milliseconds kNoise{60};
  constexpr int kAnswers = 4;
  modem.setReplyDelay(kReplyDelay);
  modem.setJitter(kJitter, 7);
  const std::vector<milliseconds> first = answerTimes(*this, kAnswers);
  modem.setJitter(kJitter, 7);
  const std::vector<milliseconds> again = answerTimes(*this, kAnswers);
  modem.setJitter(kJitter, 8);
  const std::vector<milliseconds> other = answerTimes(*this, kAnswers);

  for (milliseconds time : first) EXPECT_GE(time, kReplyDelay);
  const auto [shortest, longest] = std::minmax_element(first.begin(), first.end());
  EXPECT_GE(*longest - *shortest, kNoise) << "the delays vary";
  bool otherDiffers = false;
  for (int i = 0; i < kAnswers; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(std::chrono::abs(again[i] - first[i]), kNoise);
    otherDiffers = otherDiffers || std::chrono::abs(other[i] - first[i]) > kNoise;
  }
  EXPECT_TRUE(otherDiffers);
}

}  // namespace
}  // namespace testsupport
