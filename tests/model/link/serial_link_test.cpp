#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/serial_device.h"
#include "serial_link_fixture.h"

namespace {

using model::ECommsError;
using model::EOpeningLogFileError;
using model::EOpeningPortError;
using model::TVVComm2;
using serialtest::SerialLinkTest;

// The message of the exception Open raised, prefixed by its class; empty when Open succeeded.
std::string OpenFailure(TVVComm2& link) {
  try {
    link.Open();
    return "";
  } catch (const ECommsError& e) {
    return std::string("ECommsError: ") + e.what();
  } catch (const EOpeningPortError& e) {
    return std::string("EOpeningPortError: ") + e.what();
  } catch (const EOpeningLogFileError& e) {
    return std::string("EOpeningLogFileError: ") + e.what();
  }
}

// The messages of the log lines, after checking each line's "date  time - " form and CR LF end.
std::vector<std::string> LogMessages(const std::string& content) {
  static const std::regex line(R"(^(\S+)  (\S+) - ([^]*)$)");
  std::vector<std::string> messages;
  std::string_view rest = content;
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    EXPECT_NE(end, std::string_view::npos) << "the log does not end in CR LF";
    const std::string text(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    std::smatch match;
    if (!std::regex_match(text, match, line)) {
      ADD_FAILURE() << "not a log line: " << text;
      continue;
    }
    messages.push_back(match[3]);
  }
  return messages;
}

TEST_F(SerialLinkTest, TheLogRecordsEveryStepInOrder) {
  const auto logFile = dir_.path() / "comms.log";
  link_.CommsLogFileName = logFile.string();
  ASSERT_TRUE(link_.Open());
  EXPECT_TRUE(link_.Open());  // already open: nothing changes, nothing logged
  ASSERT_TRUE(link_.Write("ATI\r"));
  feed("OK");
  link_.SetTimeouts(0, 0, 50, 0, 0);
  EXPECT_EQ(link_.Read(10), 2);
  link_.Close();
  link_.Close();

  // Every step of an open has its line, in one order whatever the port: the handle, the port's
  // settings read and the stored time-outs set, then the line settings and the state written. A
  // log sent in from a failed open is read by that order: its last line names the step that
  // failed (OpenFailuresGiveTheFixedTextsAndTheNextOpenWorks).
  const std::string device = pty_.slavePath() + " (COM7)";
  const std::vector<std::string> expected = {
      "Preparing to open port : " + device,
      device + " : Creating comms file handle.",
      device + " : Getting comm state.",
      device + " : Getting comm properties.",
      device + " : Getting comm mask.",
      device + " : Getting comm timeouts.",
      device + " : Setting comm timeouts.",
      device + " : Setting data bits = 8",
      device + " : Setting baud rate = 9600",
      device + " : Setting parity = 0 (0=none, 1=odd, 2=even, 3=mark, 4=space).",
      device + " : Setting stop bits = 0 (0=1sb, 1=1.5sb, 2=2sb).",
      device + " : Setting com state",
      device + " : Opening Port",
      "Writing to communications port - ATI\r",
      "Data received from read thread : OK",
      "Closing the communications port.",
  };
  EXPECT_EQ(LogMessages(dir_.read("comms.log")), expected);

  // Each open replaces the log.
  ASSERT_TRUE(link_.Open());
  link_.Close();
  EXPECT_EQ(LogMessages(dir_.read("comms.log")).size(), 14u);
}

TEST_F(SerialLinkTest, OpenAppliesTheLineSettingsAndTimeouts) {
  link_.BaudRate = model::TBaudRate::__31250;
  link_.StopBits = model::TStopBits::_2;
  link_.SetDefaultTimeouts(20, 0, 4000, 0, 0);
  ASSERT_TRUE(link_.Open());
  termios now{};
  ASSERT_EQ(::tcgetattr(pty_.keeperFd(), &now), 0);
  EXPECT_TRUE(now.c_cflag & CSTOPB);
  platform::CommTimeouts timeouts;
  link_.GetTimeouts(timeouts);
  EXPECT_EQ(timeouts, (platform::CommTimeouts{20, 0, 4000, 0, 0}));
  link_.SetTimeouts(1, 1, 1, 1, 1);
  link_.ApplyDefaultTimeouts();
  link_.GetTimeouts(timeouts);
  EXPECT_EQ(timeouts, (platform::CommTimeouts{20, 0, 4000, 0, 0}));
  // Raw mode: a CR from the modem stays a CR.
  feed("\r");
  std::string got;
  EXPECT_EQ(link_.Read(1, &got), 1);
  EXPECT_EQ(got, "\r");
}

TEST_F(SerialLinkTest, OpenFailuresGiveTheFixedTextsAndTheNextOpenWorks) {
  const std::string inUse = "EOpeningPortError: COM%- This port may be already in use or not present.";
  const auto text = [&](int port) {
    std::string t = inUse;
    t.replace(t.find('%'), 1, std::to_string(port));
    return t;
  };
  const auto logFile = dir_.path() / "comms.log";
  link_.CommsLogFileName = logFile.string();

  struct Case {
    std::string_view name;
    int port;
    model::TDataBits dataBits;
    std::string failure;
  };
  const Case cases[] = {
      {"unmapped_number", 12, model::TDataBits::_8, text(12)},
      {"mapped_but_absent", 9, model::TDataBits::_8, text(9)},
      {"not_a_serial_device", 8, model::TDataBits::_8,
       "ECommsError: COM8- Handle is not a communications port handle."},
      {"settings_refused", 7, model::TDataBits::_4,
       "ECommsError: COM7- The line settings could not be applied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link_.CommPort = c.port;
    link_.DataBits = c.dataBits;
    const std::string failure = OpenFailure(link_);
    EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure) << failure;
    EXPECT_FALSE(link_.IsOpen());
    // The device and the log were released: the next open of a good port works at once.
    configure(link_, 7);
    EXPECT_EQ(OpenFailure(link_), "");
    link_.Close();
  }
  link_.CommPort = 8;
  OpenFailure(link_);
  const std::vector<std::string> logged = LogMessages(dir_.read("comms.log"));
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back(), "/dev/null (COM8) : Handle returned does not point a a comms file.");

  // Settings the device refuses: the log ends where the open stopped, before "Opening Port".
  link_.CommPort = 7;
  link_.DataBits = model::TDataBits::_4;
  OpenFailure(link_);
  const std::vector<std::string> refused = LogMessages(dir_.read("comms.log"));
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.back(), pty_.slavePath() + " (COM7) : Setting com state");
}

TEST_F(SerialLinkTest, ABusyPortIsInUseWhoeverHoldsIt) {
  const std::string inUse = "EOpeningPortError: COM7- This port may be already in use or not present.";
  {
    // Another link of this process.
    TVVComm2 other(host_);
    configure(other, 7);
    ASSERT_TRUE(other.Open());
    EXPECT_EQ(OpenFailure(link_), inUse);
  }
  EXPECT_EQ(OpenFailure(link_), "");
  link_.Close();

  // Another process.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    char c = 'n';
    try {
      const auto held = platform::SerialDevice::open(pty_.slavePath());
      c = 'y';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(release[0], &c, 1);
    } catch (...) {
      (void)!::write(ready[1], &c, 1);
    }
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(OpenFailure(link_), inUse);
  (void)!::write(release[1], "x", 1);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(OpenFailure(link_), "");
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST_F(SerialLinkTest, NoPermissionSaysSoOnASecondLine) {
  // Root may open anything, so the open is tried by a child process that has dropped to an
  // ordinary user; a non-root run takes the permissions away from the device instead.
  const bool root = ::geteuid() == 0;
  if (!root) {
    ASSERT_EQ(::chmod(pty_.slavePath().c_str(), 0), 0);
  }
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(1);
    const std::string failure = OpenFailure(link_);
    (void)!::write(result[1], failure.data(), failure.size());
    ::_exit(0);
  }
  ::close(result[1]);
  std::string failure;
  char buffer[512];
  for (ssize_t n; (n = ::read(result[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, n);
  ::close(result[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!root) ::chmod(pty_.slavePath().c_str(), 0620);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not drop root";
  EXPECT_EQ(failure.substr(0, failure.find("\r\n")),
            "EOpeningPortError: COM7- This port may be already in use or not present.");
  EXPECT_NE(failure.find("\r\n" + pty_.slavePath() + ": Permission denied"), std::string::npos)
      << failure;
  EXPECT_NE(failure.find("dialout"), std::string::npos) << failure;
}

TEST_F(SerialLinkTest, ALogFileThatCannotBeCreatedStopsTheOpen) {
  link_.CommsLogFileName = dir_.path().string();  // a folder
  const std::string failure = OpenFailure(link_);
  EXPECT_EQ(failure.substr(0, failure.find("\r\n")),
            "EOpeningLogFileError: Unable to open log file " + dir_.path().string());
  EXPECT_FALSE(link_.IsOpen());
  link_.CommsLogFileName.clear();
  EXPECT_EQ(OpenFailure(link_), "");
}

// Records how often the monitor told its observer.
class CountingObserver : public model::LineMonitorObserver {
 public:
  void monitorChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(SerialLinkTest, TheMonitorMirrorsReceivedTextWithinItsLineLimit) {
  model::LineMonitor monitor;
  CountingObserver observer;
  monitor.setObserver(&observer);
  link_.AttachMonitor(&monitor, 5, true, 0);  // max 0 means 20
  ASSERT_TRUE(link_.Open());
  link_.SetTimeouts(0, 0, 50, 0, 0);
  feed("RSSI -87\r\nRSSI -90\nab\rX");
  std::string all;
  EXPECT_TRUE(link_.ReadAll(all, 100, 60000));
  // Normalising keeps every line break and drops a lone CR on its own.
  EXPECT_EQ(monitor.lines(), (std::vector<std::string>{"RSSI -87", "RSSI -90", "abX"}));
  EXPECT_EQ(monitor.column(), 3);
  EXPECT_GT(observer.changes, 0);

  // More than 20 lines: the oldest go until 5 are left.
  std::string many;
  for (int i = 0; i < 18; ++i) many += "line " + std::to_string(i) + "\n";
  link_.AppendToMonitor(many);
  EXPECT_EQ(monitor.lines().size(), 5u);
  EXPECT_EQ(monitor.lines()[3], "line 17");
  EXPECT_EQ(monitor.lines()[4], "");

  link_.ClearMonitor();
  EXPECT_TRUE(monitor.lines().empty());
  EXPECT_EQ(monitor.column(), 0);

  // A link that never opens still feeds its monitor (a display borrows one for its text).
  TVVComm2 display(host_);
  model::LineMonitor shown;
  display.AttachMonitor(&shown, 100, true, 200);
  display.AppendToMonitor("BER 0\r\n");
  EXPECT_EQ(shown.text(), "BER 0\r\n");
}

}  // namespace
