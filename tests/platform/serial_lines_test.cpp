#include <gtest/gtest.h>

#include "platform/serial_device.h"
#include "platform/serial_lines.h"
#include "pty_pair.h"

namespace platform {
namespace {

// A pseudo-terminal has no modem lines, line counts or RS-485 mode: it reports "none", never
// an error, so a port on it simply sees no line events.
TEST(SerialLines, PseudoTerminalsHaveNoneOfThemAndSayNothingIsPending) {
  testsupport::PtyPair pty;
  SerialDevice device = SerialDevice::open(pty.slavePath());
  EXPECT_EQ(readModemInputs(device), std::nullopt);
  EXPECT_EQ(readLineCounters(device), std::nullopt);
  EXPECT_EQ(outputPending(device), 0);
  EXPECT_FALSE(setRs485(device, true));
}

}  // namespace
}  // namespace platform
