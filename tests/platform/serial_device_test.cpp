/*
 * Exercises SerialDevice on pseudo-terminal pairs. Each test opens the slave side through
 * SerialDevice and checks the result from elsewhere: the pair's keeper descriptor, the master
 * side, or a forked child. Exclusive access is checked both through the terminal's exclusive flag
 * and by opening again from this process and from other processes. Line settings are read back
 * with tcgetattr or termios2 on a second descriptor of the same terminal, so only what actually
 * reached the kernel counts. Two helpers turn an expected open failure into its ErrorKind and run
 * a callable in a forked child to learn its exit status.
 */
#include "platform/serial_device.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/system_error.h"
#include "pty_io.h"
#include "pty_pair.h"
#include "temp_dir.h"
#include "termios2_probe.h"

namespace {

using platform::ErrorKind;
using platform::LineSettings;
using platform::Parity;
using platform::SerialDevice;
using platform::StopBits;
using platform::SystemError;
using testsupport::PtyPair;

// Returns the kind of the SystemError that open throws for path. If open succeeds instead, the
// returned device is discarded, the test is marked failed, and Other is returned so the caller's
// comparison fails too unless it expected Other.
ErrorKind openFailure(const std::string& path) {
  try {
    SerialDevice::open(path);
  } catch (const SystemError& error) {
    return error.kind();
  }
  ADD_FAILURE() << path << " opened";
  return ErrorKind::Other;
}

// Asks the kernel through TIOCGEXCL on the keeper descriptor, so the flag is seen apart from any
// SerialDevice. If the ioctl fails, that is reported, and the zero start value then reads as not
// exclusive.
bool exclusiveFlag(const PtyPair& pty) {
  int exclusive = 0;
  EXPECT_EQ(::ioctl(pty.keeperFd(), TIOCGEXCL, &exclusive), 0);
  return exclusive != 0;
}

// Runs the body in a child process and returns its exit status.
template <typename Body>
int inChild(Body body) {
  // The child runs only body and leaves with _exit, so it never returns into the test runner or
  // runs the parent's destructors and atexit handlers. Only the low 8 bits of body's result
  // survive as the exit status, so bodies return small codes.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal yields -1, which no exit status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SerialDevice, OpenIsExclusiveWithinThisProcessAndUntilClosed) {
  PtyPair pty;
  {
    // first holds the port for this whole block, so the flag, the second open and the child's open
    // are all checked while it is open.
    SerialDevice first = SerialDevice::open(pty.slavePath());
    EXPECT_TRUE(exclusiveFlag(pty));
    EXPECT_EQ(openFailure(pty.slavePath()), ErrorKind::Busy);
    // A child process is kept out as well, root included.
    const int childResult = inChild([&] {
      try {
        SerialDevice::open(pty.slavePath());
        return 0;
      } catch (const SystemError& error) {
        // Exit codes: 0 means the child opened the port, 1 means it was refused as Busy, 2 means
        // it was refused for another reason; only 1 passes.
        return error.kind() == ErrorKind::Busy ? 1 : 2;
      }
    });
    EXPECT_EQ(childResult, 1);
  }
  // Closing clears the terminal's exclusive flag, so the next open works for every user.
  EXPECT_FALSE(exclusiveFlag(pty));
  EXPECT_TRUE(SerialDevice::open(pty.slavePath()).isOpen());
}

TEST(SerialDevice, APortHeldByAnotherProcessIsBusy) {
  PtyPair pty;
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  // The child opens and holds the port. toParent carries one byte, 'y' once the port is held or
  // 'n' on any failure. toChild releases the child. The parent blocks on that byte, so the Busy
  // check cannot run before the child's open.
  const pid_t child = ::fork();
  if (child == 0) {
    char held = 'n';
    try {
      const SerialDevice device = SerialDevice::open(pty.slavePath());
      held = 'y';
      (void)!::write(toParent[1], &held, 1);
      (void)!::read(toChild[0], &held, 1);  // hold the port until the parent is done
    } catch (...) {
      (void)!::write(toParent[1], &held, 1);
    }
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(toParent[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  // Here Busy comes from another process holding the port, not from this process's own earlier
  // open.
  EXPECT_EQ(openFailure(pty.slavePath()), ErrorKind::Busy);
  (void)!::write(toChild[1], "x", 1);
  ::waitpid(child, nullptr, 0);
  // waitpid lets the child exit before this open, so the child's descriptor is gone and the open
  // must succeed again.
  EXPECT_TRUE(SerialDevice::open(pty.slavePath()).isOpen());
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

TEST(SerialDevice, OpenFailuresSayWhatWentWrong) {
  testsupport::TempDir dir;
  const auto file = dir.write("plain.txt", "text");
  struct Case {
    std::string_view name;
    std::string path;
    ErrorKind kind;
  };
  // Each path fails for its own reason: a name in a fresh temp folder does not exist, /dev/null is
  // a device but not a terminal, and a regular file and a folder are no devices at all. Only the
  // first is NotPresent.
  const Case cases[] = {
      {"missing", (dir.path() / "ttyUSB9").string(), ErrorKind::NotPresent},
      {"not_a_terminal", "/dev/null", ErrorKind::NotSerialDevice},
      {"plain_file", file.string(), ErrorKind::NotSerialDevice},
      {"folder", dir.path().string(), ErrorKind::NotSerialDevice},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(openFailure(c.path), c.kind);
  }
}

TEST(SerialDevice, ConfigureSetsRawModeWhateverTheLineHadBefore) {
  PtyPair pty;
  // Leave the line cooked, as a terminal is after boot: echo, CR to LF, LF to CR LF.
  termios cooked{};
  ASSERT_EQ(::tcgetattr(pty.keeperFd(), &cooked), 0);
  cooked.c_iflag |= ICRNL | IXON;
  cooked.c_oflag |= OPOST | ONLCR;
  cooked.c_lflag |= ECHO | ICANON | ISIG;
  ASSERT_EQ(::tcsetattr(pty.keeperFd(), TCSANOW, &cooked), 0);

  // Opened only after the line was cooked, so anything raw afterwards is configure's own doing.
  SerialDevice device = SerialDevice::open(pty.slavePath());
  device.configure(LineSettings{});
  // The bytes include CR, LF, the usual interrupt character and XON. Raw input must pass all six
  // through untranslated and unswallowed.
  testsupport::feedSlave(pty, "A\rB\n\x03\x11");
  char received[16] = {};
  EXPECT_EQ(::read(device.fd(), received, sizeof received), 6);
  EXPECT_EQ(std::string(received, 6), "A\rB\n\x03\x11");
  ASSERT_EQ(::write(device.fd(), "x\ny\r", 4), 4);
  // Nothing echoed, nothing translated.
  EXPECT_EQ(testsupport::readMaster(pty, 4), "x\ny\r");

  termios now{};
  ASSERT_EQ(::tcgetattr(pty.keeperFd(), &now), 0);
  // VMIN and VTIME both zero make read return at once with whatever is queued, possibly nothing.
  EXPECT_EQ(now.c_cc[VMIN], 0);
  EXPECT_EQ(now.c_cc[VTIME], 0);
  // CLOCAL ignores the modem control lines and CREAD enables the receiver. Both are needed for
  // reads on a line with no carrier.
  EXPECT_TRUE(now.c_cflag & CLOCAL);
  EXPECT_TRUE(now.c_cflag & CREAD);
}

TEST(SerialDevice, EveryRateIsReallyApplied) {
  PtyPair pty;
  SerialDevice device = SerialDevice::open(pty.slavePath());
  // The list includes rates with no standard Bnnn constant, such as 31250 and 4000. outputRate
  // reads c_ospeed through termios2, so every rate shows as its plain number. The custom flag is
  // filled but not checked here.
  for (int rate : {1200, 9600, 14400, 28800, 31250, 76800, 115200, 4000}) {
    SCOPED_TRACE(rate);
    LineSettings settings;
    settings.baudRate = rate;
    device.configure(settings);
    bool custom = false;
    // Read back from another descriptor of the same terminal.
    EXPECT_EQ(platformtest::outputRate(pty.keeperFd(), custom), rate);
  }
}

TEST(SerialDevice, CharacterFramingAndFlowReachTheLine) {
  struct Case {
    std::string_view name;
    Parity parity;
    StopBits stopBits;
    bool rtsCts;
    tcflag_t expectedSet;    // c_cflag bits that must be set
    tcflag_t expectedClear;  // c_cflag bits that must be clear
  };
  // Pseudo-terminals force 8 bits without parity enable, so only the other bits can be seen.
  const Case cases[] = {
      {"none", Parity::None, StopBits::One, false, 0, PARODD | CMSPAR | CSTOPB | CRTSCTS},
      {"odd", Parity::Odd, StopBits::One, false, PARODD, CMSPAR},
      {"even", Parity::Even, StopBits::Two, false, CSTOPB, PARODD | CMSPAR},
      {"mark", Parity::Mark, StopBits::OneAndHalf, false, PARODD | CMSPAR | CSTOPB, 0},
      {"space", Parity::Space, StopBits::One, true, CMSPAR | CRTSCTS, PARODD | CSTOPB},
  };
  PtyPair pty;
  SerialDevice device = SerialDevice::open(pty.slavePath());
  // One device is reconfigured case after case, so each case also shows that configure clears bits
  // the case before set. For example, 'space' follows 'mark' and expects PARODD and CSTOPB gone
  // again. In 'mark', OneAndHalf is expected to show as CSTOPB.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LineSettings settings;
    settings.parity = c.parity;
    settings.stopBits = c.stopBits;
    settings.rtsCtsFlow = c.rtsCts;
    device.configure(settings);
    termios now{};
    ASSERT_EQ(::tcgetattr(pty.keeperFd(), &now), 0);
    EXPECT_EQ(now.c_cflag & c.expectedSet, c.expectedSet);
    EXPECT_EQ(now.c_cflag & c.expectedClear, 0u);
  }
  // XON/XOFF is checked apart from the table because those flags live in c_iflag, not c_cflag.
  LineSettings xonXoff;
  xonXoff.xonXoffOutput = true;
  xonXoff.xonXoffInput = true;
  device.configure(xonXoff);
  termios now{};
  ASSERT_EQ(::tcgetattr(pty.keeperFd(), &now), 0);
  EXPECT_EQ(now.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
}

TEST(SerialDevice, SettingsLinuxCannotTakeAreRefused) {
  PtyPair pty;
  SerialDevice device = SerialDevice::open(pty.slavePath());
  // Four and nine data bits lie outside the CS5 to CS8 sizes termios can express, and rate 0 is
  // refused too. Each must raise Unsupported rather than be taken silently.
  for (auto [dataBits, rate] : {std::pair{4, 9600}, std::pair{9, 9600}, std::pair{8, 0}}) {
    LineSettings settings;
    settings.dataBits = dataBits;
    settings.baudRate = rate;
    try {
      device.configure(settings);
      ADD_FAILURE() << dataBits << " bits at " << rate << " were taken";
    } catch (const SystemError& error) {
      EXPECT_EQ(error.kind(), ErrorKind::Unsupported) << error.what();
    }
  }
}

TEST(SerialDevice, ModemLinesAreToleratedOnPseudoTerminalsAndPurgeDropsInput) {
  PtyPair pty;
  SerialDevice device = SerialDevice::open(pty.slavePath());
  device.configure(LineSettings{});
  // A pseudo-terminal has no modem lines, so setModemLines reports false instead of throwing.
  EXPECT_FALSE(device.setModemLines(false, false));
  testsupport::feedSlave(pty, "stale reply");
  // purgeInput must discard what the far end queued, checked through slavePending. purgeOutput is
  // only required not to throw.
  device.purgeInput();
  EXPECT_EQ(testsupport::slavePending(pty), 0);
  device.purgeOutput();
}

}  // namespace
