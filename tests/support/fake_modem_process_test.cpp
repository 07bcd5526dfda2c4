// The fake_modem executable driven as a child process: options at start, control commands on its
// standard input, its transcript file, and a clean stop.

#include "fake_modem_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "raw_port.h"

namespace testsupport {
namespace {

// Writes a command and reads up to its result line.
std::string exchange(RawPort& port, std::string_view command) {
  // Each result line comes back in one readUntil() call, and the reply keeps every line read
  // before it, including the echo.
  port.write(command);
  std::string reply;
  while (true) {
    std::string line = port.readUntil("\r\n");
    reply += line;
    // A line ending ">OK" also counts as a result, for the prefixed results of a session such as
    // "<12>OK". An empty read also ends the loop, so a fake that stops answering cannot keep it
    // spinning.
    if (line.empty() || line == "OK\r\n" || line == "ERROR\r\n" || line.ends_with(">OK\r\n")) {
      return reply;
    }
  }
}

// Signal 0 only checks that the process exists: ESRCH means the pid is no longer there, not even
// as an unreaped child.
bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

TEST(FakeModemProcess, ServesChangesAndRecords) {
  FakeModemProcess fake(K762_FAKE_MODEM_EXECUTABLE,
                        {"--com", "9", "--serial", "555", "--status", "S31=5"});
  EXPECT_EQ(fake.comNumber(), 9);
  EXPECT_EQ(fake.portsEntry(), "9=" + fake.slavePath());
  RawPort port(fake.slavePath());

  // COM 9 and S31=5 come from the options. The S7 value of 5 below is the unit's default.
  EXPECT_EQ(exchange(port, "ATI\r"), "ATI\r\nKARVO K762R-M V3.10\r\nOK\r\n");
  EXPECT_EQ(exchange(port, "ATS31?S7?\r"), "ATS31?S7?\r\n005\r\n005\r\nOK\r\n");
  fake.change("set S7=9");
  fake.change("status S31=6");
  EXPECT_EQ(exchange(port, "ATS31?S7?\r"), "ATS31?S7?\r\n006\r\n009\r\nOK\r\n");
  EXPECT_EQ(fake.control("set &M99"), "error: set: the unit refuses the items '&M99'");
  EXPECT_THROW(fake.change("bogus"), std::runtime_error);

  EXPECT_EQ(fake.commandLines(), (std::vector<std::string>{"ATI\r", "ATS31?S7?\r", "ATS31?S7?\r"}));
  EXPECT_EQ(fake.count("ATS31?S7?\r"), 2);
  EXPECT_EQ(fake.received(), "ATI\rATS31?S7?\rATS31?S7?\r");
  // Sent bytes are recorded only after they went out, so this waits for the last answer before
  // sent() is read.
  ASSERT_TRUE(fake.waitForSent("ATS31?S7?\r\n006\r\n009\r\nOK\r\n"));
  EXPECT_TRUE(fake.sent().starts_with("ATI\r\nKARVO K762R-M V3.10\r\nOK\r\nATS31?S7?\r\n005"));

  fake.markTranscript();
  EXPECT_TRUE(fake.commandLines().empty());
  // The command goes out in two writes: it is recorded as one line only once its CR arrives, hence
  // the wait.
  port.write("AT");
  port.write("\r");
  EXPECT_TRUE(fake.waitForCommands(1));
  EXPECT_EQ(fake.commandLines(), (std::vector<std::string>{"AT\r"}));
}

// A window test can make the adapter vanish while the program has the port open.
TEST(FakeModemProcess, UnplugsOnCommand) {
  FakeModemProcess fake(K762_FAKE_MODEM_EXECUTABLE, {});
  RawPort port(fake.slavePath());
  EXPECT_EQ(exchange(port, "AT\r"), "AT\r\nOK\r\n");
  fake.change("unplug");
  std::string bytes;
  EXPECT_TRUE(port.readUntilGone(bytes));
}

TEST(FakeModemProcess, StopLeavesNoChild) {
  pid_t pid = -1;
  {
    FakeModemProcess fake(K762_FAKE_MODEM_EXECUTABLE, {});
    pid = fake.pid();
    EXPECT_FALSE(processGone(pid));
  }
  // The scope's end ran the destructor's stop(), which waits for the child, so the pid is gone by
  // now.
  EXPECT_TRUE(processGone(pid));

  FakeModemProcess fake(K762_FAKE_MODEM_EXECUTABLE, {});
  pid = fake.pid();
  EXPECT_EQ(fake.stop(), 0);  // SIGTERM is the fake's ordinary stop
  EXPECT_TRUE(processGone(pid));
  // A second stop() finds no child and returns -1. Control commands then have no channel and
  // throw.
  EXPECT_EQ(fake.stop(), -1);
  EXPECT_THROW(fake.control("silence 1"), std::runtime_error);
}

TEST(FakeModemProcess, RefusedOptionEndsTheStart) {
  EXPECT_THROW(FakeModemProcess(K762_FAKE_MODEM_EXECUTABLE, {"--bogus"}), std::runtime_error);
  EXPECT_THROW(FakeModemProcess("/nonexistent/fake_modem", {}), std::runtime_error);
}

// Started by someone else, the fake ends with its input only when asked.
TEST(FakeModemProcess, EndsWithItsInputOnlyWhenAsked) {
  std::string fake = K762_FAKE_MODEM_EXECUTABLE;
  EXPECT_EQ(std::system(("timeout 10 " + fake + " --exit-on-eof </dev/null >/dev/null").c_str()),
            0);
  // Without --exit-on-eof the fake keeps running on an empty input, so timeout has to end it and
  // the status is non-zero.
  EXPECT_NE(std::system(("timeout 0.5 " + fake + " </dev/null >/dev/null").c_str()), 0);
}

TEST(FakeModemProcess, PortsEntryMergesWithOtherFakes) {
  FakeModemProcess fake(K762_FAKE_MODEM_EXECUTABLE, {"--com", "4"});
  const std::string mine = "4=" + fake.slavePath();
  // An older entry for COM 4 is replaced, empty entries are dropped, and this fake's entry always
  // comes last.
  const std::pair<const char*, std::string> cases[] = {
      {nullptr, mine},
      {"", mine},
      {"3=/dev/pts/90", "3=/dev/pts/90;" + mine},
      {"4=/dev/pts/91;3=/dev/pts/90", "3=/dev/pts/90;" + mine},
      {";3=/dev/pts/90;;14=/dev/ttyUSB0;", "3=/dev/pts/90;14=/dev/ttyUSB0;" + mine},
  };
  for (const auto& [current, merged] : cases) {
    SCOPED_TRACE(current ? current : "unset");
    EXPECT_EQ(fake.mergedPorts(current), merged);
  }
}

}  // namespace
}  // namespace testsupport
