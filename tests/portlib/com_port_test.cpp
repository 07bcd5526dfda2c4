// The com port component on pseudo-terminals: the master side plays the far end of the cable,
// the test thread plays the component's window thread.
#include "portlib/com_port.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "fake_device_dispatcher.h"
#include "line_speed.h"
#include "port_holder.h"
#include "pty_io.h"
#include "pty_pair.h"
#include "queue_executor.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace portlib {
namespace {

using namespace std::chrono_literals;
using testsupport::PtyPair;

constexpr auto kArrives = 20s;  // generous: the suite runs under sanitizers on a busy machine

// Reads the whole file in binary, so CR LF pairs in trace and log compare exactly. A missing file
// reads as empty.
std::string ReadFile(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writing on the master makes the bytes arrive on the slave the port has open, as if the device
// had sent them.
void SendFromFarEnd(const PtyPair& pty, std::string_view bytes) {
  ASSERT_EQ(::write(pty.masterFd(), bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
}

// A window registered as a user of the port: it records the messages it is sent.
struct UserWindow : TZlWindow {
  UserWindow(TZlExecutor& executor, std::vector<std::string>& log, std::string name)
      : TZlWindow(executor), log_(log), name_(std::move(name)) {}
  // Any message other than opened or closed is logged as closing.
  void HandleTriggerMessage(uint32_t message, uint32_t, int32_t) override {
    const char* what = message == kMsgPortOpened   ? "opened"
                       : message == kMsgPortClosed ? "closed"
                                                   : "closing";
    log_.push_back(name_ + " " + what);
  }
  std::vector<std::string>& log_;
  std::string name_;
};

// A user method's object.
struct UserObject {
  // A user method hears only opening true or false, so UserObject logs opened or closed and never
  // closing.
  void PortChanged(TZlCustomComPort&, bool opening) {
    log->push_back(name + (opening ? " opened" : " closed"));
  }
  std::vector<std::string>* log;
  std::string name;
};

class ComPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Number 7 maps to pty's slave through the K762_PORTS variable below. Trace and log files go
    // to the temp folder so tests share no files.
    port.SetComNumber(7);
    port.SetTraceName((folder.path() / "ZOLT.TRC").string());
    port.SetLogName((folder.path() / "ZOLT.LOG").string());
  }

  // Every byte announced to OnTriggerAvail is read and kept.
  void CollectReceived() {
    port.SetOnTriggerAvail([this](TZlCustomComPort& p, uint32_t count) {
      std::string bytes(count, '\0');
      // Only a complete read of count bytes is kept; a short read drops the whole block.
      if (p.Dispatcher()->ReadBlock(reinterpret_cast<uint8_t*>(bytes.data()),
                                    static_cast<int32_t>(count)) == static_cast<int32_t>(count))
        received += bytes;
    });
  }
  // Pumps the executor until count bytes have arrived or kArrives passes, and returns false on
  // timeout.
  bool Receive(size_t count) {
    return executor.RunUntil([&] { return received.size() >= count; }, kArrives);
  }

  // pty backs COM7 and second backs COM8. Members are built in declaration order, so both exist
  // before ports reads their slave paths.
  PtyPair pty, second;
  // Number 9 names a path that does not exist, and numbers not listed are unmapped.
  testsupport::ScopedEnv ports{"K762_PORTS", "7=" + pty.slavePath() + ";8=" + second.slavePath() +
                                                 ";9=/dev/k762-no-such-port"};
  testsupport::TempDir folder;
  testsupport::QueueExecutor executor;
  // port is declared after executor, so it is destroyed before the executor it posts to.
  TZlComPort port{executor};
  std::string received;
};

TEST_F(ComPortTest, OpensWithItsSettingsAndTheDeviceReallyHasThem) {
  struct Case {
    const char* name;
    uint32_t baud;
    uint16_t stopBits;
    THWFlowOptions hw;
    TSWFlowOptions sw;
    char xon, xoff;
    tcflag_t cflags, iflags;  // expected set; the others of CSTOPB, CRTSCTS, IXON, IXOFF clear
  };
  // Each case pairs port settings with the termios bits they must produce. 4000 has no Bnnn
  // constant, and lineSpeed must still report it as the plain number.
  const Case cases[] = {
      {"plain_9600", 9600, 1, 0, TSWFlowOptions::swfNone, 17, 19, 0, 0},
      {"rate_without_constant_two_stops", 4000, 2, 0, TSWFlowOptions::swfNone, 17, 19, CSTOPB, 0},
      {"rts_cts_handshake", 115200, 1, hwfUseRTS | hwfRequireCTS, TSWFlowOptions::swfNone, 17, 19,
       CRTSCTS, 0},
      {"xon_xoff_with_own_characters", 19200, 1, 0, TSWFlowOptions::swfBoth, 5, 6, 0, IXON | IXOFF},
  };
  // The same port and terminal serve every case, so each open must overwrite whatever the previous
  // case left set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The line starts cooked, as a terminal left it: the open must not keep any of that.
    termios cooked{};
    ASSERT_EQ(::tcgetattr(pty.keeperFd(), &cooked), 0);
    cooked.c_lflag |= ICANON | ECHO;
    cooked.c_iflag |= ICRNL | IXON;
    ASSERT_EQ(::tcsetattr(pty.keeperFd(), TCSANOW, &cooked), 0);

    port.SetBaud(c.baud);
    port.SetStopBits(c.stopBits);
    port.SetHWFlowOptions(c.hw);
    port.SetSWFlowOptions(c.sw);
    port.SetXOnChar(c.xon);
    port.SetXOffChar(c.xoff);
    port.SetOpen(true);
    ASSERT_TRUE(port.Open());

    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.keeperFd(), &tio), 0);
    EXPECT_EQ(testsupport::lineSpeed(pty.keeperFd()), static_cast<int>(c.baud));
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG)) << "raw";
    EXPECT_FALSE(tio.c_iflag & ICRNL);
    EXPECT_EQ(tio.c_cflag & (CSTOPB | CRTSCTS), c.cflags);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), c.iflags);
    // VSTART and VSTOP are checked only when software flow is on, since only then must they hold
    // the chosen characters.
    if (c.sw != TSWFlowOptions::swfNone) {
      EXPECT_EQ(tio.c_cc[VSTART], c.xon);
      EXPECT_EQ(tio.c_cc[VSTOP], c.xoff);
    }

    // An open port applies a new rate at once.
    port.SetBaud(57600);
    EXPECT_EQ(testsupport::lineSpeed(pty.keeperFd()), 57600);
    port.SetOpen(false);
    EXPECT_FALSE(port.Open());
  }
}

TEST_F(ComPortTest, SendsAndReceivesThroughItsEvents) {
  std::vector<uint32_t> messages;
  // messages keeps every trigger message in arrival order. The first one must be the
  // data-available message.
  port.SetOnTrigger([&](TZlCustomComPort&, uint32_t message, uint32_t, uint16_t) {
    messages.push_back(message);
  });
  CollectReceived();
  port.SetOpen(true);

  port.SendString("AT");
  port.SendChar('\r');
  EXPECT_EQ(testsupport::readMaster(pty, 3), "AT\r");
  SendFromFarEnd(pty, "\r\nOK\r\n");
  ASSERT_TRUE(Receive(6));
  EXPECT_EQ(received, "\r\nOK\r\n");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), kMsgTriggerAvail);
  // An InputCount of 0 shows that the handler's ReadBlock drained all six bytes.
  EXPECT_EQ(port.InputCount(), 0);

  // Without events the port stops asking for them; a handler set later hears what comes next.
  port.SetOnTrigger(nullptr);
  port.SetOnTriggerAvail(nullptr);
  SendFromFarEnd(pty, "held");
  // With no handlers, incoming bytes stay queued in the port, counted but unread.
  ASSERT_TRUE(executor.RunUntil([&] { return port.InputCount() == 4; }, kArrives));
  received.clear();
  CollectReceived();
  SendFromFarEnd(pty, "!");
  // Five bytes are expected: the four held ones plus '!', so the new handler also hears the data
  // queued before it was set.
  ASSERT_TRUE(Receive(5));
  EXPECT_EQ(received, "held!");
}

TEST_F(ComPortTest, ACloseAskedForInsideAnEventFinishesAfterIt) {
  std::vector<std::string> log;
  UserWindow user(executor, log, "window");
  port.RegisterUserWindow(&user);
  bool openInside = false;
  bool dispatcherInside = false;
  std::vector<std::string> logInside;
  // The handler closes the port from inside the event and samples the state at once.
  port.SetOnTriggerAvail([&](TZlCustomComPort& p, uint32_t) {
    p.SetOpen(false);
    openInside = p.Open();
    dispatcherInside = p.Dispatcher() != nullptr;
    logInside = log;
  });
  port.SetOpen(true);
  SendFromFarEnd(pty, "bye");
  // The close completes only after the event returns. RunUntil pumps the executor until it does.
  ASSERT_TRUE(executor.RunUntil([&] { return !port.Open(); }, kArrives));

  EXPECT_TRUE(openInside) << "Open reads True until the close has finished";
  EXPECT_TRUE(dispatcherInside);
  // During the handler the window has already heard closing and closed, while Open and Dispatcher
  // still read as open.
  EXPECT_EQ(logInside,
            (std::vector<std::string>{"window opened", "window closing", "window closed"}));
  // Once the close has finished, PortState reads 0 and the dispatcher is gone.
  EXPECT_EQ(port.PortState(), 0);
  EXPECT_EQ(port.Dispatcher(), nullptr);

  // The port opens again as usual.
  port.SetOnTriggerAvail(nullptr);
  port.SetOpen(true);
  EXPECT_TRUE(port.Open());
  port.SendString("again");
  EXPECT_EQ(testsupport::readMaster(pty, 5), "again");
  port.DeregisterUserWindow(&user);
}

TEST_F(ComPortTest, ANewNumberKeepsTriggersTracingAndLogging) {
  port.SetTracing(TTraceLogState::tlOn);
  port.SetLogging(TTraceLogState::tlOn);
  port.SetOpen(true);
  // The timer, armed before the number change, must come through the reopen on COM8 with the same
  // handle and still armed.
  int32_t timer = port.NewTimerTrigger();
  port.ArmTimerTrigger(timer, 1000, true);
  port.SendString("one");
  EXPECT_EQ(testsupport::readMaster(pty, 3), "one");

  // Changing the number of an open port closes the old device and opens the new one.
  port.SetComNumber(8);
  ASSERT_TRUE(port.Open());
  EXPECT_EQ(port.Tracing(), TTraceLogState::tlOn);
  EXPECT_EQ(port.Logging(), TTraceLogState::tlOn);
  auto triggers = port.Dispatcher()->SaveTriggerState();
  ASSERT_EQ(triggers.Timers.size(), 1u);
  EXPECT_EQ(triggers.Timers[0].Handle, timer);
  EXPECT_TRUE(triggers.Timers[0].Armed);
  // The close during renumbering flushed the trace file, which holds only what was sent on COM7.
  EXPECT_EQ(ReadFile(port.TraceName()), "Transmit: \r\none\r\n") << "the close wrote the trace";
  EXPECT_EQ(port.Dispatcher()->DeviceName(), "COM8");

  port.SendString("two");
  EXPECT_EQ(testsupport::readMaster(second, 3), "two");
}

TEST_F(ComPortTest, ANewNumberAskedForInsideAnEventOpensAfterTheClose) {
  // A number change requested inside an event is deferred. RunUntil waits until the number is 8
  // and PortState reads 2.
  port.SetOnTriggerAvail([](TZlCustomComPort& p, uint32_t) { p.SetComNumber(8); });
  port.SetOpen(true);
  SendFromFarEnd(pty, "move");
  ASSERT_TRUE(
      executor.RunUntil([&] { return port.ComNumber() == 8 && port.PortState() == 2; }, kArrives));
  port.SendString("here");
  EXPECT_EQ(testsupport::readMaster(second, 4), "here");
}

TEST_F(ComPortTest, ACloseAfterANewNumberInsideAnEventCallsTheReopenOff) {
  port.SetOnTriggerAvail([](TZlCustomComPort& p, uint32_t) {
    p.SetComNumber(8);
    p.SetOpen(false);
  });
  port.SetOpen(true);
  SendFromFarEnd(pty, "stop");
  ASSERT_TRUE(executor.RunUntil([&] { return !port.Open(); }, kArrives));
  // RunPending runs anything still queued, so a leftover reopen would show here. Instead the port
  // stays closed and keeps number 8.
  executor.RunPending();
  EXPECT_EQ(port.PortState(), 0);
  EXPECT_EQ(port.ComNumber(), 8);
}

TEST_F(ComPortTest, TraceOfOneExchangeMatchesTheGoldenFile) {
  CollectReceived();
  port.SetTracing(TTraceLogState::tlOn);
  port.SetLogging(TTraceLogState::tlOn);
  port.SetOpen(true);
  port.SendString("AT\r");
  EXPECT_EQ(testsupport::readMaster(pty, 3), "AT\r");
  SendFromFarEnd(pty, "\r\nOK\r\n");
  ASSERT_TRUE(Receive(6));
  // Allocating and then deleting a status trigger adds the TrigAllc and TrigDisp lines checked in
  // the log below.
  int32_t modem = port.NewStatusTrigger(kStatusModem);
  port.DeleteTrigger(modem);
  // Closing writes the trace and log files and turns tracing off, as checked next.
  port.SetOpen(false);

  // The golden trace is found in the folder named by the K762_PORTLIB_GOLDEN_FOLDER macro.
  EXPECT_EQ(ReadFile(port.TraceName()),
            ReadFile(std::filesystem::path(K762_PORTLIB_GOLDEN_FOLDER) / "at_exchange.trc"));
  EXPECT_EQ(port.Tracing(), TTraceLogState::tlOff);
  std::string log = ReadFile(port.LogName());
  // The log opens with the 12 characters "ZOLT v4.07" followed by CR LF.
  EXPECT_EQ(log.substr(0, 12), "ZOLT v4.07\r\n");
  EXPECT_NE(log.find("Device: COM7\r\n"), std::string::npos);
  EXPECT_NE(log.find("  Dispatch  WriteCom      00000003  AT[0D]\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Dispatch  ReadCom       00000006  [0D][0A]OK[0D][0A]\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  TrigAllc  Status        00000009  (Modem status)\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("  TrigDisp  Status        00000009  [01]\r\n"), std::string::npos) << log;
}

// The trace and the dispatch log go through the same states, each on its own record: a pause
// keeps out what is sent meanwhile, append-and-continue writes the file and records on afresh,
// clear empties the record, append writes the rest after the file and ends the record. The other
// record is left alone.
TEST_F(ComPortTest, TraceAndLogEachFollowTheirOwnStates) {
  // Member pointers let one loop body drive either record, since set, state and file select the
  // trace or the log accessors.
  struct Record {
    const char* name;
    void (TZlCustomComPort::*set)(TTraceLogState);
    TTraceLogState (TZlCustomComPort::*state)() const;
    const std::string& (TZlCustomComPort::*file)() const;
  };
  const Record records[] = {
      {"trace", &TZlCustomComPort::SetTracing, &TZlCustomComPort::Tracing,
       &TZlCustomComPort::TraceName},
      {"log", &TZlCustomComPort::SetLogging, &TZlCustomComPort::Logging,
       &TZlCustomComPort::LogName},
  };
  for (const Record& record : records) {
    SCOPED_TRACE(record.name);
    // other is the record not under test. At the end it must still be off and have written no
    // file.
    const Record& other = &record == &records[0] ? records[1] : records[0];
    const auto set = [&](TTraceLogState state) { (port.*record.set)(state); };
    const auto state = [&] { return (port.*record.state)(); };
    const auto written = [&] { return ReadFile((port.*record.file)()); };
    const auto send = [&](const std::string& text) {
      port.SendString(text);
      EXPECT_EQ(testsupport::readMaster(pty, text.size()), text);
    };
    const auto holds = [](const std::string& file, const char* text) {
      return file.find(text) != std::string::npos;
    };
    // Both files are removed first so each pass reads only its own output.
    for (const Record& each : records) std::filesystem::remove((port.*each.file)());

    set(TTraceLogState::tlOn);
    port.SetOpen(true);
    send("<first>");
    set(TTraceLogState::tlPause);
    EXPECT_EQ(state(), TTraceLogState::tlPause);
    send("<paused>");
    set(TTraceLogState::tlOn);
    send("<resumed>");
    set(TTraceLogState::tlAppendAndContinue);
    // AppendAndContinue writes the file yet leaves the state on.
    EXPECT_EQ(state(), TTraceLogState::tlOn);
    std::string file = written();
    EXPECT_TRUE(holds(file, "<first>") && holds(file, "<resumed>")) << file;
    EXPECT_FALSE(holds(file, "<paused>")) << file;

    send("<cleared>");
    set(TTraceLogState::tlClear);
    // Clear also leaves the state on, while dropping <cleared> from the record.
    EXPECT_EQ(state(), TTraceLogState::tlOn);
    send("<last>");
    set(TTraceLogState::tlAppend);
    // Append writes the rest and ends the record, so the state falls to off.
    EXPECT_EQ(state(), TTraceLogState::tlOff);
    file = written();
    EXPECT_TRUE(holds(file, "<first>") && holds(file, "<resumed>") && holds(file, "<last>"))
        << file;
    EXPECT_FALSE(holds(file, "<paused>") || holds(file, "<cleared>")) << file;

    EXPECT_EQ((port.*other.state)(), TTraceLogState::tlOff);
    EXPECT_FALSE(std::filesystem::exists((port.*other.file)()));
    port.SetOpen(false);
  }
}

TEST_F(ComPortTest, FailedOpensSayWhyAndLeaveThePortClosed) {
  struct Case {
    const char* name;
    uint16_t number;
    bool prompt;
    int promptAnswer;
    TTapiMode tapi;
    int32_t code;
  };
  // Each case fails at its own stage: a mapped number whose path is missing, an unmapped number,
  // no number with prompting off, a prompt answering 0, and telephony forced on.
  const Case cases[] = {
      {"device_missing", 9, true, 0, TTapiMode::tmAuto, -2001},
      {"number_not_mapped", 12, true, 0, TTapiMode::tmAuto, -2001},
      {"no_number_and_no_prompt", 0, false, 7, TTapiMode::tmAuto, -2011},
      {"prompt_cancelled", 0, true, 0, TTapiMode::tmAuto, -2011},
      {"telephony_cannot_open", 7, true, 0, TTapiMode::tmOn, -2012},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    port.SetComNumber(c.number);
    port.SetPromptForPort(c.prompt);
    // The prompt captures c by reference. That is valid because it runs inside SetOpen within this
    // same iteration.
    port.SetPortPrompt([&c] { return c.promptAnswer; });
    port.SetTapiMode(c.tapi);
    try {
      port.SetOpen(true);
      ADD_FAILURE() << "opened";
    } catch (const EZlException& error) {
      EXPECT_EQ(error.ErrorCode(), c.code);
    }
    // Whatever stage failed, the port ends closed with no dispatcher.
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.PortState(), 0);
    EXPECT_EQ(port.Dispatcher(), nullptr);
  }

  port.SetTapiMode(TTapiMode::tmAuto);
  {
    // A child process holds COM7's device for this block, so the open must raise EAlreadyOpen.
    testsupport::PortHolder holder(pty.slavePath(), testsupport::PortHolder::Holder::ChildProcess);
    port.SetComNumber(7);
    try {
      port.SetOpen(true);
      ADD_FAILURE() << "opened a port another program holds";
    } catch (const EAlreadyOpen& error) {
      EXPECT_STREQ(error.what(), "ie_Open - device already open");
    }
  }

  // The prompt's choice becomes the number, and the port opens.
  port.SetComNumber(0);
  // Number 0 with prompting still on from the last case, so the prompt's answer of 8 is stored as
  // the port number.
  port.SetPortPrompt([] { return 8; });
  port.SetOpen(true);
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(port.ComNumber(), 8);
}

TEST_F(ComPortTest, ADeviceWithoutPermissionNamesTheGroup) {
  // Root may open any device, so the refusal comes from a device in memory.
  port.SetDispatcherFactory([](TZlDispatcherOwner& owner) {
    auto device = std::make_unique<testsupport::FakeDeviceDispatcher>(owner);
    device->openResult = -1;
    device->systemError = 13;
    return device;
  });
  try {
    port.SetOpen(true);
    ADD_FAILURE() << "opened";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 13);
    // The code passes through unchanged, and the message names the port, its device path and the
    // group.
    EXPECT_NE(std::string(error.what()).find("COM7 (" + pty.slavePath() + "): "), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("dialout"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(port.Open());
}

TEST_F(ComPortTest, AVanishedDeviceClosesThePortAndSaysWhy) {
  std::string failure;
  int closes = 0;
  port.SetOnPortFailed(
      [&](TZlCustomComPort&, int32_t, const std::string& text) { failure = text; });
  port.SetOnPortClose([&](TZlCustomComPort&) { ++closes; });
  port.SetOpen(true);
  // Closing the master makes the device vanish under the open port, which must notice this while
  // the executor runs.
  pty.closeMaster();
  ASSERT_TRUE(executor.RunUntil([&] { return !failure.empty(); }, kArrives));
  EXPECT_FALSE(port.Open());
  // OnPortClose fires exactly once for the close the failure caused.
  EXPECT_EQ(closes, 1);
  // rfind with position 0 checks that the text starts with the port's name and device path.
  EXPECT_EQ(failure.rfind("COM7 (" + pty.slavePath() + "): ", 0), 0u) << failure;
}

TEST_F(ComPortTest, UsersHearOfOpeningAndClosingLastFirst) {
  std::vector<std::string> log;
  UserWindow first(executor, log, "first");
  UserObject kept{&log, "kept"}, dropped{&log, "dropped"};
  UserWindow last(executor, log, "last");
  port.RegisterUserWindow(&first);
  port.RegisterUserMethod(TZlPortNotifyMethod::Of<&UserObject::PortChanged>(&kept));
  port.RegisterUserMethod(TZlPortNotifyMethod::Of<&UserObject::PortChanged>(&dropped));
  port.RegisterUserWindow(&last);
  // The same method of another object stays registered.
  port.DeregisterUserMethod(TZlPortNotifyMethod::Of<&UserObject::PortChanged>(&dropped));
  port.SetOnPortOpen([&](TZlCustomComPort&) { log.push_back("OnPortOpen"); });
  port.SetOnPortClose([&](TZlCustomComPort&) { log.push_back("OnPortClose"); });

  port.SetOpen(true);
  port.SetOpen(false);
  // Users are told in reverse registration order. On open, every user hears opened, then
  // OnPortOpen runs. On close, only windows hear closing, then every user hears closed, then
  // OnPortClose runs.
  EXPECT_EQ(log,
            (std::vector<std::string>{"last opened", "kept opened", "first opened", "OnPortOpen",
                                      "last closing", "first closing", "last closed", "kept closed",
                                      "first closed", "OnPortClose"}));
}

TEST_F(ComPortTest, AssignCopiesSettingsUsersEventsAndTriggersButNotTheOpenState) {
  std::vector<std::string> log;
  UserWindow user(executor, log, "window");
  port.RegisterUserWindow(&user);
  port.SetBaud(9600);
  port.SetTag(5);
  port.SetUseEventWord(false);
  int opens = 0;
  port.SetOnPortOpen([&](TZlCustomComPort&) { ++opens; });
  port.SetOpen(true);
  int32_t timer = port.NewTimerTrigger();

  TZlComPort copy(executor);
  copy.Assign(port);
  EXPECT_FALSE(copy.Open());
  EXPECT_EQ(copy.ComNumber(), 7);
  EXPECT_EQ(copy.Baud(), 9600u);
  EXPECT_EQ(copy.Tag(), 5);
  EXPECT_EQ(copy.TraceName(), port.TraceName());
  EXPECT_TRUE(copy.UseEventWord()) << "not copied";

  port.SetOpen(false);
  // The copy opens the same COM7 after port released it. opens reaches 2 because the OnPortOpen
  // handler was copied, and the window registered on port hears the copy's open.
  copy.SetOpen(true);
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"window opened", "window closing", "window closed",
                                           "window opened"}));
  // The timer created on port's dispatcher appears in the copy's dispatcher with the same handle.
  auto triggers = copy.Dispatcher()->SaveTriggerState();
  ASSERT_EQ(triggers.Timers.size(), 1u);
  EXPECT_EQ(triggers.Timers[0].Handle, timer);
  copy.SetOpen(false);
  port.DeregisterUserWindow(&user);
}

TEST_F(ComPortTest, APortMarkedOpenWhileLoadingOpensWhenLoaded) {
  port.BeginLoading();
  port.SetOpen(true);
  // While loading, SetOpen only records the request; Loaded performs the open.
  EXPECT_EQ(port.Dispatcher(), nullptr);
  port.Loaded();
  EXPECT_TRUE(port.Open());
  EXPECT_NE(port.Dispatcher(), nullptr);

  TZlComPort missing(executor);
  missing.BeginLoading();
  missing.SetComNumber(9);
  missing.SetOpen(true);
  // Opening the missing device at load time raises EBadId, and the port stays closed.
  EXPECT_THROW(missing.Loaded(), EBadId);
  EXPECT_FALSE(missing.Open());
}

TEST(ComPortSettings, DefaultsClampsAndFlowThresholds) {
  testsupport::QueueExecutor executor;
  TZlComPort port(executor);
  EXPECT_EQ(port.Baud(), 19200u);
  EXPECT_EQ(port.InSize(), 4096);
  EXPECT_TRUE(port.DTR() && port.RTS() && port.AutoOpen() && port.PromptForPort());
  EXPECT_EQ(port.TraceName(), "ZOLT.TRC");
  EXPECT_EQ(port.LogName(), "ZOLT.LOG");
  EXPECT_EQ(port.Version(), "v4.07");

  port.SetHWFlowOptions(hwfUseDTR);
  // 3686 is nine tenths of 4096 rounded down, and 409 is a tenth of 4096.
  EXPECT_EQ(port.BufferFull(), 3686) << "nine tenths of the input size";
  EXPECT_EQ(port.BufferResume(), 409);
  port.SetBufferFull(5000);
  EXPECT_EQ(port.BufferFull(), 3686) << "a mark above the input size stays inside it";
  port.SetBufferResume(4000);
  // A resume mark of 4000 lies above the full mark and lands at 368, below it.
  EXPECT_EQ(port.BufferResume(), 368);
  port.SetBufferFull(100);
  // Lowering the full mark below the resume mark pulls the resume mark down with it.
  EXPECT_LE(port.BufferResume(), port.BufferFull());

  port.SetHWFlowOptions(hwfUseRTS | hwfRequireCTS | hwfUseDTR);
  port.SetRS485Mode(true);
  // RS-485 mode drops the RTS and CTS flow options, keeping DTR, and turns RTS off. Choosing CTS
  // flow again turns RS-485 mode off.
  EXPECT_EQ(port.HWFlowOptions(), hwfUseDTR);
  EXPECT_FALSE(port.RTS());
  port.SetHWFlowOptions(hwfRequireCTS);
  EXPECT_FALSE(port.RS485Mode());

  port.SetTraceSize(0);
  // Trace size is clamped to at least 10000 and at most 4,000,000, and log size to at most
  // 16,000,000.
  EXPECT_EQ(port.TraceSize(), 10000) << "a trace needs room";
  port.SetTraceSize(5'000'000);
  EXPECT_EQ(port.TraceSize(), 4'000'000);
  port.SetLogSize(20'000'000);
  EXPECT_EQ(port.LogSize(), 16'000'000);

  // Closed, only on and off are kept.
  port.SetTracing(TTraceLogState::tlPause);
  EXPECT_EQ(port.Tracing(), TTraceLogState::tlOff);
  // A device layer other than dlWin32 falls back to dlWin32.
  port.SetDeviceLayer(TDeviceLayer::dlWinsock);
  EXPECT_EQ(port.DeviceLayer(), TDeviceLayer::dlWin32);
}

TEST(ComPortFirstTerminal, IsKeptUntilThatTerminalGoesOrLeaves) {
  testsupport::QueueExecutor executor;
  TZlComPort port(executor);
  EXPECT_EQ(port.FirstTerminal(), nullptr);
  auto first = std::make_unique<TZlBaseWinControl>();
  TZlBaseWinControl second;
  port.SetFirstTerminal(first.get());
  EXPECT_EQ(port.FirstTerminal(), first.get());
  // Destroying the marked terminal clears the port's mark.
  first.reset();
  EXPECT_EQ(port.FirstTerminal(), nullptr) << "the terminal that went takes its mark along";

  port.SetFirstTerminal(&second);
  port.SetFirstTerminal(nullptr);
  EXPECT_EQ(port.FirstTerminal(), nullptr);
  {
    // A terminal that outlives the port is not told of a mark it no longer has.
    TZlComPort other(executor);
    // other is destroyed while still marking second. The later SetFirstTerminal shows that second
    // stays usable afterwards.
    other.SetFirstTerminal(&second);
  }
  port.SetFirstTerminal(&second);
  EXPECT_EQ(port.FirstTerminal(), &second);
}

}  // namespace
}  // namespace portlib
