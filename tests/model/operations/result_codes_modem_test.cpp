// How a unit words its results, against the unit model: a unit with verbose results off numbers
// them ("0" for OK, "4" for ERROR), one with echo off answers without its echo, and one with
// Quiet Response on sends none; the first two are read and written as any other, and a write that
// would turn Quiet Response on asks first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "command_table.h"
#include "fake_unit_match.h"
#include "temp_dir.h"
#include "unit_on_fake_modem.h"
#include "wait_until.h"

namespace modeltest {
namespace {

using ::testing::IsEmpty;

class ResultCodes : public UnitOnFakeModem {
 protected:
  // `remote` over the radio, in the fake's session, or `local` on its cable, as the unit
  // operations find them.
  model::TK762Runit& useUnit(bool radio) {
    if (radio) {
      useRemote(ShortTimings());
      return remote;
    }
    useLocal(ShortTimings());
    return local;
  }
  testsupport::FakeUnit fakeUnit(bool radio) const {
    return radio ? *modem.network().remote(kRemoteAddress) : modem.local();
  }
};

// Every kind of exchange with a unit whose results are numbered, whose echo is off, or both: the
// identification, the read, the status query read by silence, a command taken and one refused;
// on the cable and over the radio, where the local unit echoes and the remote one answers.
TEST_F(ResultCodes, NumberedResultsAndNoEchoAreAnswers) {
  const struct {
    std::string_view name;
    bool radio;
    std::string_view localItems, remoteItems;
  } cases[] = {
      {"verbose_off", false, "V0", ""},
      {"echo_off", false, "E0", ""},
      {"echo_and_verbose_off", false, "E0 V0", ""},
      {"remote_verbose_off", true, "", "V0"},
      {"echo_off_over_the_radio", true, "E0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.edit([&c](testsupport::RadioNetwork& network) {
      ASSERT_TRUE(testsupport::applyItems(network.local(), c.localItems));
      ASSERT_TRUE(testsupport::applyItems(*network.remote(kRemoteAddress), c.remoteItems));
    });
    if (c.radio) {
      ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
    } else {
      ASSERT_NO_FATAL_FAILURE(openLocal(ShortTimings()));
    }
    model::TK762Runit& unit = c.radio ? remote : local;
    EXPECT_TRUE(unit.IdentifyConnected());
    EXPECT_TRUE(unit.ReadConfiguration());
    EXPECT_THAT(Differences(unit.Read, fakeUnit(c.radio)), IsEmpty());
    EXPECT_TRUE(unit.ReadStatusRegisters());
    EXPECT_TRUE(unit.SendAndExpectOK("ATS7=8\r"));
    EXPECT_FALSE(unit.SendAndExpectOK("AT&Q0\r")) << "a refusal is no OK";
    EXPECT_TRUE(unit.SendAndCheckReply("ATS7=9\r", 0));
    EXPECT_EQ(fakeUnit(c.radio).settings.registers[7], 9);
    EXPECT_FALSE(unit.PlainAnswerSeen);
    unit.Link->Close();
    modem.edit([](testsupport::RadioNetwork& network) {
      network.local() = testsupport::FakeUnit();
      ASSERT_TRUE(testsupport::applyItems(*network.remote(kRemoteAddress), "E1 V1 S7=5"));
    });
  }
}

// A unit the page writes echo and verbose results off to is read and written on as before, on
// the cable and over the radio, and then set back.
TEST_F(ResultCodes, AfterWritingEchoAndVerboseOffTheUnitStillReadsAndWrites) {
  for (const bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "over_the_radio" : "on_the_cable");
    model::TK762Runit& unit = useUnit(radio);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(unit.ReadConnectedFull());
    unit.Edited.ResultCodes.Echo = 0;
    unit.Edited.ResultCodes.Verbose = 0;
    ASSERT_TRUE(unit.ConfirmLinkChangesDetailed());
    ASSERT_TRUE(unit.WriteChangesVerified());
    // Over the radio the last group's answer is not awaited: the unit stores it a moment later.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fakeUnit(radio).saved.get("E") == 0; }));
    EXPECT_EQ(fakeUnit(radio).saved.get("E"), 0);
    EXPECT_EQ(fakeUnit(radio).saved.get("V"), 0);

    ASSERT_TRUE(unit.ReadConnectedFull());
    EXPECT_THAT(Differences(unit.Read, fakeUnit(radio)), IsEmpty());
    unit.Edited.Configuration.SRegisters[7] = 8;
    ASSERT_TRUE(unit.WriteChangesVerified());
    ASSERT_TRUE(unit.ReadStatusConnected());
    if (!radio) {
      ASSERT_TRUE(unit.ResetVerified());
    }

    unit.Edited.ResultCodes.Echo = 1;
    unit.Edited.ResultCodes.Verbose = 1;
    ASSERT_TRUE(unit.WriteChangesVerified());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fakeUnit(radio).saved.get("E") == 1; }));
    const testsupport::FakeUnit written = fakeUnit(radio);
    EXPECT_EQ(written.saved.registers[7], 8);
    EXPECT_EQ(written.saved.get("E"), 1);
    EXPECT_EQ(written.saved.get("V"), 1);
    EXPECT_TRUE(host.messages.empty());
  }
}

// A local unit with echo off still does everything the program asks of it: the connection
// query and a dial with its password, the hang-ups, the passwords of protected mode and remote
// access, a calibration step and the signal strength default, the key, the serial number and a
// reset; and a remote unit's write whose last group is not awaited still goes out.
TEST_F(ResultCodes, WithEchoOffTheLinkCommandsAndPromptsStillWork) {
  for (const std::string_view items : {"E0", "E0 V0"}) {
    SCOPED_TRACE(std::string(items));
    modem.edit([items](testsupport::RadioNetwork& network) {
      testsupport::FakeUnit& unit = network.local();
      unit = testsupport::FakeUnit();
      ASSERT_TRUE(testsupport::applyItems(unit, items));
      unit.protectedMode = true;
      network.remote(kRemoteAddress)->remotePassword = "abcdef";
    });
    host.messages.clear();
    useLocal(ShortTimings());

    ASSERT_TRUE(local.DialPath.SetText(kDialPath));
    host.passwordAnswers = {{false, "abcdef"}};
    EXPECT_TRUE(local.Connect()) << "query, identification and dial with its password";
    EXPECT_TRUE(modem.inSession());
    remote.ViaUnit = &local;
    remote.ConnectionChannel = model::TConnectionChannel::OverRadio;
    remote.Timings = ShortTimings();
    remote.StoredIdentity.SerialNumber = kRemoteSerial;
    ASSERT_TRUE(remote.ReadConnectedFull());
    remote.Edited.Configuration.SRegisters[7] = 6;
    EXPECT_TRUE(remote.WriteChangesVerified()) << "the last group goes out unawaited";
    waitForUnreadAnswer("<12>OK\r\n");
    EXPECT_EQ(modem.network().remote(kRemoteAddress)->saved.registers[7], 6);
    EXPECT_TRUE(remote.Disconnect()) << "the hang-up";
    EXPECT_FALSE(modem.inSession());

    modem.startSession(kRemoteAddress);
    EXPECT_TRUE(local.ReadConnectedFull()) << "the connection found and hung up first";
    EXPECT_FALSE(modem.inSession());

    host.passwordAnswers = {{false, "advanced"}};
    EXPECT_TRUE(local.AdvancedAccess());
    EXPECT_TRUE(local.CalibrationAccess);
    host.calibrationMoves = {129};
    host.calibrationSave = true;
    EXPECT_TRUE(local.CalibrateRadio(0));
    EXPECT_EQ(modem.local().calibration[0], 129);
    EXPECT_TRUE(local.CalibrateSignalStrengthVerified());
    host.passwordAnswers = {{false, "ghijkl"}};
    EXPECT_TRUE(local.RemoteAccess());
    EXPECT_EQ(modem.local().remotePassword, "ghijkl");
    host.fieldAnswers = {{true, "1234567891", "advanced"}};
    EXPECT_TRUE(local.SetSerialNumber());
    EXPECT_EQ(modem.local().identity.serialNumber, "01234567891");
    EXPECT_TRUE(local.ResetVerified());

    local.Edited.Configuration.AESKey.fill(7);
    ASSERT_EQ(local.Link, local.OwnLink.get());
    ASSERT_TRUE(local.Link->Open());
    EXPECT_TRUE(local.WriteAESKey());
    local.Link->Close();
    EXPECT_TRUE(host.messages.empty());
  }
}

// Every exchange reads its first line and tells the echo from the answer, whatever the engine
// believed of the unit's echo, and each opened link starts without a belief: a unit whose echo
// comes back on with a reset, or one the engine last heard set its echo off, is still hung up.
TEST_F(ResultCodes, TheEchoIsToldApartInEveryExchange) {
  const auto echoOffInForceOnStored = [this] {
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("E", 0); });
  };
  const struct {
    std::string_view name;
    std::function<void()> steps;
  } cases[] = {
      {"reset_brings_the_echo_back_then_hang_up_on_one_link",
       [&] {
         echoOffInForceOnStored();
         openLocal(ShortTimings());
         EXPECT_TRUE(local.IdentifyConnected());
         EXPECT_TRUE(local.ResetUnit());
         EXPECT_TRUE(local.HangUp());
         local.Link->Close();
       }},
      {"read_reset_and_hang_up_each_on_its_link",
       [&] {
         echoOffInForceOnStored();
         useLocal(ShortTimings());
         EXPECT_TRUE(local.ReadConnectedFull());
         EXPECT_TRUE(local.ResetVerified());
         EXPECT_TRUE(local.Disconnect());
       }},
      {"hang_up_on_the_link_that_wrote_echo_off_over_the_radio",
       [&] {
         ASSERT_NO_FATAL_FAILURE(openRemote(ShortTimings()));
         EXPECT_TRUE(remote.IdentifyConnected());
         EXPECT_TRUE(remote.SendAndExpectOK("ATE0\r"));
         EXPECT_TRUE(remote.HangUp());
         EXPECT_FALSE(modem.inSession());
         remote.Link->Close();
       }},
      {"remote_disconnect_after_writing_echo_off",
       [&] {
         ASSERT_NO_FATAL_FAILURE(useRemote(ShortTimings()));
         ASSERT_TRUE(remote.ReadConnectedFull());
         remote.Edited.ResultCodes.Echo = 0;
         EXPECT_TRUE(remote.WriteChangesVerified());
         EXPECT_TRUE(remote.Disconnect());
         EXPECT_FALSE(modem.inSession());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.edit([](testsupport::RadioNetwork& network) {
      network.local() = testsupport::FakeUnit();
      network.endSession();
    });
    modem.transcript().clear();
    c.steps();
    EXPECT_TRUE(modem.transcript().sent().find("ATH\r\nOK\r\n") != std::string::npos)
        << "the hang-up echoed and answered";
    EXPECT_TRUE(host.messages.empty());
  }
}

// Once it takes Quiet Response on, a unit sends no results: the write that turns it on warns and
// asks first, and sends nothing when the user cancels; going on, the write goes out whole without
// awaiting results from there. A write that leaves Quiet Response off, or on as the unit already
// has it, asks nothing.
TEST_F(ResultCodes, AWriteThatTurnsQuietOnAsksFirst) {
  const std::string warning =
      "With Quiet Response on, the program will receive no results from the unit until Quiet "
      "Response is turned off again.\r\n\r\nDo you want to continue?";
  useLocal(ShortTimings());
  ASSERT_TRUE(local.ReadConnectedFull());
  modem.transcript().clear();
  const struct {
    std::string_view name;
    int editedQuiet, readQuiet;  // 0: Quiet Response on
    bool changesOnly, asks;
  } questions[] = {
      {"changes_turn_it_on", 0, 1, true, true},
      {"whole_write_with_it_on", 0, 0, false, true},
      {"changes_leave_it_on", 0, 0, true, false},
      {"whole_write_with_it_off", 1, 1, false, false},
  };
  for (const auto& q : questions) {
    SCOPED_TRACE(std::string(q.name));
    host.messages.clear();
    host.messageAnswer = model::MessageAnswer::Cancel;
    local.Edited.ResultCodes.Quiet = static_cast<std::uint8_t>(q.editedQuiet);
    local.Read.ResultCodes.Quiet = static_cast<std::uint8_t>(q.readQuiet);
    const bool goesOn =
        q.changesOnly ? local.ConfirmLinkChangesDetailed() : local.ConfirmLinkChanges();
    EXPECT_EQ(goesOn, !q.asks);
    ASSERT_EQ(host.messages.size(), q.asks ? 1u : 0u);
    if (q.asks) {
      EXPECT_EQ(host.messages[0].kind, model::MessageKind::Warning);
      EXPECT_EQ(host.messages[0].buttons, model::MessageButtons::OkCancel);
      EXPECT_EQ(host.messages[0].text, warning);
    }
  }
  local.Read.ResultCodes.Quiet = 1;
  EXPECT_TRUE(modem.transcript().commandLines().empty()) << "asking sends nothing";

  local.Edited.ResultCodes.Quiet = 0;
  local.Edited.Configuration.SRegisters[7] = 8;
  host.messageAnswer = model::MessageAnswer::Ok;
  modem.transcript().clear();
  ASSERT_TRUE(local.ConfirmLinkChanges());
  ASSERT_TRUE(local.WriteVerified());
  ASSERT_TRUE(modem.waitUntilHandled());
  EXPECT_EQ(modem.transcript().commandLines().back(), "ATZ\r");
  EXPECT_EQ(modem.local().saved.get("Q"), 1);
  EXPECT_EQ(modem.local().saved.registers[7], 8);
  // The next session finds Quiet Response on and switches results on for itself.
  EXPECT_TRUE(local.ReadConnectedFull());
}

// The unit as it stores its settings: what a read shows once the program switched results on for
// the session, which the settings in force then no longer show.
testsupport::FakeUnit AsStored(testsupport::FakeUnit unit) {
  unit.settings = unit.saved;
  return unit;
}

// A unit set to Quiet Response on (stored), here from elsewhere after a read, echoes a command and
// sends no result. The first exchange of the next session finds it so and switches results on
// with "ATQ0", once, without storing it, and says so in the link's log. The read shows what the
// unit stores, Quiet Response on; a write of another setting keeps it on, a reset is answered by
// its echo alone, and a write with Quiet Response unticked sets it back. On the cable and over the
// radio alike.
TEST_F(ResultCodes, AUnitWithQuietResponseOnIsReadAndSetBack) {
  testsupport::TempDir logs;
  for (const bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "over_the_radio" : "on_the_cable");
    model::TK762Runit& unit = useUnit(radio);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(unit.ReadConnectedFull());
    modem.edit([radio](testsupport::RadioNetwork& network) {
      testsupport::FakeUnit& fake = radio ? *network.remote(kRemoteAddress) : network.local();
      ASSERT_TRUE(testsupport::applyItems(fake, "Q1"));
      fake.saved = fake.settings;
    });
    const std::filesystem::path log = logs.path() / (radio ? "radio.log" : "cable.log");
    (radio ? unit.RadioLink : unit.OwnLink)->CommsLogFileName = log.string();
    modem.transcript().clear();

    ASSERT_TRUE(unit.ReadConnectedFull());
    EXPECT_THAT(Differences(unit.Read, AsStored(fakeUnit(radio))), IsEmpty());
    EXPECT_EQ(unit.Read.ResultCodes.Quiet, 0) << "shown as the unit stores it: on";
    EXPECT_EQ(modem.transcript().count("ATQ0\r"), 1);
    EXPECT_EQ(fakeUnit(radio).saved.get("Q"), 1) << "switched on for the session only";
    EXPECT_NE(logs.read(log).find("Quiet Response is on"), std::string::npos);

    unit.Edited.Configuration.SRegisters[7] = 8;
    ASSERT_TRUE(unit.WriteChangesVerified());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return fakeUnit(radio).saved.registers[7] == 8; }));
    EXPECT_EQ(fakeUnit(radio).saved.get("Q"), 1) << "a write of another setting keeps it on";
    if (!radio) {
      EXPECT_TRUE(unit.ResetVerified()) << "the reset's echo is its whole answer";
    }

    unit.Edited.ResultCodes.Quiet = 1;
    ASSERT_TRUE(unit.WriteChangesVerified());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return fakeUnit(radio).saved.get("Q") == 0; }));
    EXPECT_EQ(fakeUnit(radio).saved.registers[7], 8);
    EXPECT_TRUE(host.messages.empty());
  }
}

// A unit with neither echo nor results (E0 Q1) answers the first command of a link with nothing
// at all, or with its lines alone: it is asked once for results, for the session, and is read,
// written, reset and set back as any other. Whether the page wrote that pair or the unit was set
// so elsewhere; on the cable and, where only the remote unit is set so, over the radio.
TEST_F(ResultCodes, AUnitWithNeitherEchoNorResultsIsReadAndSetBack) {
  const struct {
    std::string_view name;
    bool radio, pageWritesIt;
  } cases[] = {
      {"written_by_the_page", false, true},
      {"found_so", false, false},
      {"remote_written_by_the_page", true, true},
      {"remote_found_so", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.edit([](testsupport::RadioNetwork& network) {
      network.local() = testsupport::FakeUnit();
      ASSERT_TRUE(testsupport::applyItems(*network.remote(kRemoteAddress), "E1 Q0"));
      network.remote(kRemoteAddress)->saved = network.remote(kRemoteAddress)->settings;
    });
    host.messages.clear();
    model::TK762Runit& unit = useUnit(c.radio);
    ASSERT_FALSE(HasFatalFailure());
    if (c.pageWritesIt) {
      ASSERT_TRUE(unit.ReadConnectedFull());
      unit.Edited.ResultCodes.Echo = 0;
      unit.Edited.ResultCodes.Quiet = 0;
      host.messageAnswer = model::MessageAnswer::Ok;
      ASSERT_TRUE(unit.ConfirmLinkChangesDetailed());
      ASSERT_TRUE(unit.WriteChangesVerified());
      ASSERT_TRUE(testsupport::WaitUntil([&] { return fakeUnit(c.radio).saved.get("Q") == 1; }));
      host.messages.clear();
    } else {
      modem.edit([&c](testsupport::RadioNetwork& network) {
        testsupport::FakeUnit& fake = c.radio ? *network.remote(kRemoteAddress) : network.local();
        ASSERT_TRUE(testsupport::applyItems(fake, "E0 Q1"));
        fake.saved = fake.settings;
      });
    }
    EXPECT_EQ(fakeUnit(c.radio).saved.get("E"), 0);

    ASSERT_TRUE(unit.ReadConnectedFull());
    EXPECT_THAT(Differences(unit.Read, AsStored(fakeUnit(c.radio))), IsEmpty());
    EXPECT_EQ(unit.Read.ResultCodes.Quiet, 0);
    EXPECT_TRUE(unit.VerifyConnectedUnit()) << "identified";
    if (!c.radio) {
      EXPECT_TRUE(unit.ResetVerified());
    }

    unit.Edited.ResultCodes.Echo = 1;
    unit.Edited.ResultCodes.Quiet = 1;
    ASSERT_TRUE(unit.WriteChangesVerified());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fakeUnit(c.radio).saved.get("Q") == 0; }));
    EXPECT_EQ(fakeUnit(c.radio).saved.get("E"), 1);
    ASSERT_TRUE(unit.ReadConnectedFull());
    EXPECT_THAT(Differences(unit.Read, fakeUnit(c.radio)), IsEmpty());
    EXPECT_TRUE(host.messages.empty());
  }
}

}  // namespace
}  // namespace modeltest
