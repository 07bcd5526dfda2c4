// The links a unit's bytes come over, against the unit model: a USB serial adapter that hands them
// over in pieces, a radio path that answers later than the wait (the local unit's echo at once and
// the answer late, or both late together, once or every time, with jitter), and a unit with
// neither echo nor results. On each, the journeys a user makes (a read, the status query, set
// commands of which the unit refuses one, a write, a dial) either give the unit's values or fail:
// a result is never taken for another command's, and a refused line is never counted as taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "command_table.h"
#include "fake_unit_match.h"
#include "unit_on_fake_modem.h"
#include "wait_until.h"

namespace modeltest {
namespace {

using std::chrono::milliseconds;
using ::testing::IsEmpty;

// The test's waits are a quarter of the program's: over the radio a try meets silence 1000 ms
// after the echo, and its line's wait is 1125 ms.
constexpr milliseconds kPastTheWait{1250};

struct LinkCase {
  std::string_view name;
  bool radio;                                         // the remote unit, else the local one
  std::function<void(testsupport::FakeModem&)> link;  // what the link does from now on
  bool readsAndSets;  // the read, the status query and the set commands succeed
  bool writes;        // a write succeeds
  bool dials;         // the local unit dials the remote one
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

// A USB serial adapter: the bytes at the line's speed, handed over every 16 ms.
void UsbAdapter(testsupport::FakeModem& modem) {
  modem.setPacing(true);
  modem.deliverInPieces(milliseconds(16));
}

// A unit set to send neither echo nor results, and to keep them so.
void NeitherEchoNorResults(testsupport::FakeUnit& unit) {
  ASSERT_TRUE(testsupport::applyItems(unit, "E0 Q1"));
  unit.saved = unit.settings;
}

const LinkCase kLinks[] = {
    {"usb_adapter_pieces_every_16_ms", false, UsbAdapter, true, true, true},
    {"pieces_of_one_byte", false,
     [](testsupport::FakeModem& m) { m.deliverInPieces(milliseconds(1), 1); }, true, true, true},
    {"usb_adapter_over_the_radio", true, UsbAdapter, true, true, true},
    // The local unit's answers come as late as the remote one's: on the cable, where a command is
    // tried once, the checks before the dial fail.
    {"every_answer_late_after_an_echo_at_once", true,
     [](testsupport::FakeModem& m) { m.answerLateAfterEcho(kPastTheWait); }, true, true, false},
    {"one_answer_late_after_an_echo_at_once", true,
     [](testsupport::FakeModem& m) { m.answerLateAfterEcho(kPastTheWait, 1); }, true, true, true},
    {"late_answers_with_jitter", true,
     [](testsupport::FakeModem& m) {
       m.answerLateAfterEcho(milliseconds(1050));
       m.setJitter(milliseconds(300), 5);
     },
     true, true, false},
    // The echo of the last group of a write, which is sent once, comes past its wait too.
    {"echo_and_every_answer_late_together", true,
     [](testsupport::FakeModem& m) { m.deliverLate(kPastTheWait); }, true, false, false},
    {"echo_and_one_answer_late_together", true,
     [](testsupport::FakeModem& m) { m.answerLate(1, kPastTheWait); }, true, true, true},
    {"neither_echo_nor_results", false,
     [](testsupport::FakeModem& m) { m.editLocal(NeitherEchoNorResults); }, true, true, true},
    {"remote_with_neither_echo_nor_results", true,
     [](testsupport::FakeModem& m) {
       m.edit(
           [](testsupport::RadioNetwork& n) { NeitherEchoNorResults(*n.remote(kRemoteAddress)); });
     },
     true, true, true},
};

class AnswerLinks : public UnitOnFakeModem, public ::testing::WithParamInterface<LinkCase> {
 protected:
  model::TK762Runit& unit() { return GetParam().radio ? remote : local; }
  testsupport::FakeUnit fakeUnit() const {
    return GetParam().radio ? *modem.network().remote(kRemoteAddress) : modem.local();
  }
  // As the unit stores its settings: results the program switched on for the session show as
  // the unit stores them.
  testsupport::FakeUnit storedUnit() const {
    testsupport::FakeUnit stored = fakeUnit();
    stored.settings = stored.saved;
    return stored;
  }
  void useUnit() {
    if (GetParam().radio) {
      useRemote(ShortTimings());
    } else {
      useLocal(ShortTimings());
    }
  }
};

// The read shows the unit's values, and the status query its status registers.
TEST_P(AnswerLinks, ReadAndStatus) {
  ASSERT_NO_FATAL_FAILURE(useUnit());
  modem.edit([](testsupport::RadioNetwork& network) {
    for (testsupport::FakeUnit* fake : {&network.local(), network.remote(kRemoteAddress)}) {
      ASSERT_TRUE(testsupport::applyItems(*fake, "S7=9 &P3=5:3,12"));
      fake->settings.registers[9] = 77;  // a status register
      fake->saved = fake->settings;
    }
  });
  GetParam().link(modem);
  const model::TReadBlock before = unit().Read;
  const bool read = unit().ReadConnectedFull();
  if (read) {
    EXPECT_THAT(Differences(unit().Read, storedUnit()), IsEmpty());
  } else {
    EXPECT_TRUE(model::SameSettings(unit().Read.Configuration, before.Configuration));
  }
  const bool status = unit().ReadStatusConnected();
  if (status) {
    EXPECT_FALSE(unit().StatusStale);
    EXPECT_EQ(unit().Read.Configuration.SRegisters[9], 77);
  }
  EXPECT_EQ(read && status, GetParam().readsAndSets);
}

// Set commands, one of which the unit refuses ("&Q0"): each is taken only when the unit took it.
TEST_P(AnswerLinks, SetCommandsOfWhichOneIsRefused) {
  ASSERT_NO_FATAL_FAILURE(useUnit());
  GetParam().link(modem);
  struct Taken {
    bool first, refused, second;
    int registerAfterFirst, registerAfterSecond;
  } taken{};
  const bool ran = unit().RunOnSameUnit(true, [&] {
    taken.first = unit().SendAndExpectOK("ATS7=9\r");
    taken.registerAfterFirst = fakeUnit().settings.registers[7];
    taken.refused = unit().SendAndExpectOK("AT&Q0\r");
    taken.second = unit().SendAndExpectOK("ATS7=10\r");
    taken.registerAfterSecond = fakeUnit().settings.registers[7];
    return true;
  });
  EXPECT_FALSE(taken.refused) << "a refused line is never taken";
  if (taken.first) {
    EXPECT_EQ(taken.registerAfterFirst, 9);
  }
  if (taken.second) {
    EXPECT_EQ(taken.registerAfterSecond, 10);
  }
  EXPECT_EQ(ran && taken.first && taken.second, GetParam().readsAndSets);
}

// A write of what the page changed: when it says the unit took it, the unit stores it.
TEST_P(AnswerLinks, Write) {
  ASSERT_NO_FATAL_FAILURE(useUnit());
  GetParam().link(modem);
  bool written = unit().ReadConnectedFull();
  if (written) {
    unit().Edited.Configuration.SRegisters[7] = 12;
    written = unit().WriteChangesVerified();
  }
  if (written) {
    // Over the radio the last group's answer is not awaited: the unit stores it a moment later.
    EXPECT_TRUE(testsupport::WaitUntil([this] { return fakeUnit().saved.registers[7] == 12; }));
  }
  EXPECT_EQ(written, GetParam().writes);
}

// The local unit dials the remote one and is greeted by it.
TEST_P(AnswerLinks, Dial) {
  ASSERT_NO_FATAL_FAILURE(useLocal(ShortTimings()));
  ASSERT_TRUE(local.DialPath.SetText(kDialPath));
  GetParam().link(modem);
  const bool dialled = local.Connect();
  if (dialled) {
    EXPECT_TRUE(modem.inSession());
  }
  EXPECT_EQ(dialled, GetParam().dials);
}

INSTANTIATE_TEST_SUITE_P(Links, AnswerLinks, ::testing::ValuesIn(kLinks),
                         [](const auto& link) { return std::string(link.param.name); });

}  // namespace
}  // namespace modeltest
