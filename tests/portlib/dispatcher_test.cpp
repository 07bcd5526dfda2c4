// The dispatcher's core over a device in memory: rings, line settings, triggers and deliveries,
// with the test playing the worker threads.
#include <gtest/gtest.h>

#include <chrono>

#include "fake_device_dispatcher.h"
#include "wait_until.h"

namespace portlib {
namespace {

using testsupport::FakeDeviceDispatcher;
using testsupport::RecordingHandler;
using testsupport::RecordingOwner;

// The owner is declared before the port, so it is built first and outlives the port, which keeps a
// reference to it. Every test starts with the port opened at 19200 baud with 4096-byte rings.
class DispatcherTest : public ::testing::Test {
 protected:
  // ASSERT here stops the test before its body if the open fails, so no test runs against a closed
  // port.
  void SetUp() override { ASSERT_EQ(port.Open(), 0); }

  // Reads exactly count bytes through ReadBlock. A short or failed read is recorded as a failure,
  // and the string is still returned with its zero fill.
  std::string Read(int32_t count) {
    std::string out(static_cast<size_t>(count), '\0');
    EXPECT_EQ(port.ReadBlock(reinterpret_cast<uint8_t*>(out.data()), count), count);
    return out;
  }

  RecordingOwner owner;
  FakeDeviceDispatcher port{owner};
};

// The first open starts with an empty applied list, yet it records exactly one settings block. The
// later call checks that the settings are not written a second time when nothing differs.
TEST(DispatcherOpen, AlwaysAppliesTheFullSettings) {
  RecordingOwner owner;
  FakeDeviceDispatcher port(owner);
  ASSERT_EQ(port.Open(19200), 0);
  ASSERT_EQ(port.applied.size(), 1u) << "applied even though nothing differs from the device";
  const TZlDcb& dcb = port.applied[0];
  EXPECT_EQ(dcb.BaudRate, 19200u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.StopBits, TZlDcb::kOneStopBit);
  EXPECT_TRUE(dcb.Binary);
  EXPECT_FALSE(dcb.ParityCheck);
  EXPECT_EQ(dcb.DtrControl, TZlDcb::kDtrEnable);

  // The fake's GetDeviceState returns applied.back(), so this call sees 19200 already set. The
  // keep constants change nothing, and any new entry in applied would mean it was written anyway.
  EXPECT_EQ(port.SetLineParams(19200, kKeepParity, kKeepStopBits, kKeepDataBits), 0);
  EXPECT_EQ(port.applied.size(), 1u) << "unchanged settings are not applied again";
}

// The expected codes show the mapping. A failed open with no system error gives -2001. A system
// error comes back negated (2 gives -2, 5 gives -5). An open result of -8 passes through as it is.
// In every case the device handle stays -1.
TEST(DispatcherOpen, FailuresKeepTheirCauseAndNeverReadAsSuccess) {
  struct Case {
    const char* name;
    int openResult;
    int32_t systemError;
    int32_t expected;
  };
  const Case cases[] = {
      {"no_cause_given", -1, 0, -2001},
      {"not_present", -1, 2, -2},
      {"busy", -1, 5, -5},
      {"out_of_memory", -8, 0, -8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOwner owner;
    FakeDeviceDispatcher port(owner);
    port.openResult = c.openResult;
    port.systemError = c.systemError;
    EXPECT_EQ(port.Open(), c.expected);
    EXPECT_EQ(port.DeviceHandle(), -1);
  }
}

// The cases run in order on one port, so keep_values depends on the case before it. That case left
// 4800 baud, 8 data bits and no parity, and the keep constants carry them forward. Two stop bits
// with 5 data bits become one and a half, and zero stop bits become one. The test expects the baud
// values 0xFF18 and 0xFEFF to become 19200 and 115200.
TEST_F(DispatcherTest, LineParametersMapStopBitsAndRateIndices) {
  struct Case {
    const char* name;
    uint32_t baud;
    int parity, stopBits, dataBits;
    uint32_t wantBaud;
    uint8_t wantStop, wantBits, wantParity;
  };
  const Case cases[] = {
      {"two_stop_bits", 9600, 2, 2, 7, 9600, TZlDcb::kTwoStopBits, 7, 2},
      {"five_bits_take_one_and_a_half", 9600, 0, 2, 5, 9600, TZlDcb::kOne5StopBits, 5, 0},
      {"zero_stop_bits_are_one", 4800, 0, 0, 8, 4800, TZlDcb::kOneStopBit, 8, 0},
      {"keep_values", 0, kKeepParity, kKeepStopBits, kKeepDataBits, 4800, TZlDcb::kOneStopBit, 8, 0},
      {"rate_index", 0xFF18, 0, 1, 8, 19200, TZlDcb::kOneStopBit, 8, 0},
      {"rate_index_115200", 0xFEFF, 0, 1, 8, 115200, TZlDcb::kOneStopBit, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(port.SetLineParams(c.baud, c.parity, c.stopBits, c.dataBits), 0);
    const TZlDcb& dcb = port.applied.back();
    EXPECT_EQ(dcb.BaudRate, c.wantBaud);
    EXPECT_EQ(dcb.StopBits, c.wantStop);
    EXPECT_EQ(dcb.ByteSize, c.wantBits);
    EXPECT_EQ(dcb.Parity, c.wantParity);
  }
}

// Each rejected call returns -1002 and adds nothing to applied. In the first, the resume level of
// 200 is above the full level of 100. In the next two, the full level of 5000 is beyond the
// 4096-byte input size.
TEST_F(DispatcherTest, FlowLimitsOutOfRangeChangeNothing) {
  size_t applied = port.applied.size();
  EXPECT_EQ(port.SetHardwareFlow(100, 200, kHwRequireCts), -1002) << "resume above full";
  EXPECT_EQ(port.SetHardwareFlow(5000, 100, kHwRequireCts), -1002) << "full above the input size";
  EXPECT_EQ(port.SetSoftwareFlow(5000, 100, kSwReceive), -1002);
  EXPECT_EQ(port.applied.size(), applied);

  // With the 4096-byte input ring, a full level of 3686 is stored as the room left, XoffLim = 4096
  // - 3686 = 410. The resume level of 409 goes straight into XonLim.
  ASSERT_EQ(port.SetHardwareFlow(3686, 409, kHwUseRts | kHwRequireCts), 0);
  EXPECT_EQ(port.applied.back().XoffLim, 4096 - 3686);
  EXPECT_EQ(port.applied.back().XonLim, 409);
  EXPECT_EQ(port.SetRTS(false), 1) << "RTS is under flow control";
  uint32_t hw, sw;
  uint8_t xon, xoff;
  port.GetFlowSettings(hw, sw, xon, xoff);
  EXPECT_EQ(hw, kHwUseRts | kHwRequireCts);
  EXPECT_EQ(sw, 0u);
}

// Asking for 6 of the 5 buffered bytes fails with -3007 instead of returning the 5. The following
// exact-count read succeeds and empties the ring.
TEST_F(DispatcherTest, ReadBlockTakesAllOrNothing) {
  port.Receive("hello");
  port.DispatchAll();
  ASSERT_EQ(port.InputCount(), 5);
  uint8_t buffer[8];
  EXPECT_EQ(port.ReadBlock(buffer, 6), -3007);
  EXPECT_EQ(port.InputCount(), 5) << "a failed read moves nothing";
  EXPECT_EQ(Read(5), "hello");
  EXPECT_EQ(port.InputCount(), 0);
}

// Receive splits the 9000 bytes into 35 buffers of 256 and one of 40. The input ring stops at 8192
// bytes (32 whole buffers), so even 100 passes leave four buffers queued. Once the test reads the
// 8192 bytes, DispatchAll moves the remaining 808.
TEST_F(DispatcherTest, FullRingLeavesTheRestQueued) {
  std::string flood(9000, 'z');
  port.Receive(flood);
  for (int pass = 0; pass < 100; ++pass) port.DispatchPass();
  EXPECT_EQ(port.InputCount(), 8192);
  EXPECT_GT(port.QueuedItems(), 0u);
  EXPECT_EQ(Read(8192), std::string(8192, 'z'));
  port.DispatchAll();
  EXPECT_EQ(port.InputCount(), 9000 - 8192);
}

// The 4096-byte block exactly fills the default 4096-byte output ring, so one more byte fails with
// -3006. TakeOutput empties the ring, after which a short write succeeds again.
TEST_F(DispatcherTest, WriteBlockFillsTheRingExactly) {
  std::string block(4096, 'w');
  EXPECT_EQ(port.WriteBlock(reinterpret_cast<const uint8_t*>(block.data()), 4096), 0);
  EXPECT_EQ(port.OutputFree(), 0);
  EXPECT_EQ(port.WriteByte('x'), -3006);
  EXPECT_EQ(port.TakeOutput(), block);
  EXPECT_EQ(port.WriteBlock(reinterpret_cast<const uint8_t*>("ab"), 2), 0);
  EXPECT_EQ(port.TakeOutput(), "ab");
}

// The handler reads at most 3 bytes per availability message, and a threshold of 1 lets any unread
// byte count. The first message announces all 6 bytes in wParam and carries the port handle in the
// high 16 bits of lParam.
TEST_F(DispatcherTest, AvailAnnouncesUnreadBytesUntilTaken) {
  RecordingHandler partial(port, 3);
  port.AddMethodHandler(partial.Method());
  port.SetAvailThreshold(1);

  port.Receive("abcdef");
  port.DispatchAll();
  ASSERT_EQ(partial.deliveries.size(), 1u);
  EXPECT_EQ(partial.deliveries[0].message, kMsgTriggerAvail);
  EXPECT_EQ(partial.deliveries[0].wParam, 6u);
  EXPECT_EQ(partial.deliveries[0].lParam >> 16, port.Handle());
  EXPECT_EQ(partial.deliveries[0].read, "abc");

  port.DispatchAll();
  EXPECT_EQ(partial.deliveries.size(), 1u) << "no new announcement without new data";

  // One new byte brings a message whose count covers the 3 bytes left from before plus the new
  // one, not just the new byte.
  port.Receive("g");
  port.DispatchAll();
  ASSERT_EQ(partial.deliveries.size(), 2u);
  EXPECT_EQ(partial.deliveries[1].wParam, 4u) << "every unread byte is announced";
  EXPECT_EQ(partial.deliveries[1].read, "def");
}

// A reader short of room asks for the rest once it has room (the terminal's full queue): the
// next pass announces what is unread though nothing new arrived, and only that.
TEST_F(DispatcherTest, AReaderThatAsksAgainHearsOfTheUnreadRestWithoutNewData) {
  RecordingHandler partial(port, 3);
  port.AddMethodHandler(partial.Method());
  port.SetAvailThreshold(1);
  port.Receive("abcdef");
  port.DispatchAll();
  port.DispatchAll();
  ASSERT_EQ(partial.deliveries.size(), 1u);

  // No new data arrives, yet the next pass announces the 3 unread bytes. It does so once, and the
  // pass after it stays silent.
  port.AnnounceUnreadAgain();
  port.DispatchAll();
  ASSERT_EQ(partial.deliveries.size(), 2u);
  EXPECT_EQ(partial.deliveries[1].wParam, 3u);
  EXPECT_EQ(partial.deliveries[1].read, "def");
  port.DispatchAll();
  EXPECT_EQ(partial.deliveries.size(), 2u) << "announced again once";
}

// Both handlers read from the same starting point, the 3-byte reader getting "012" and the 7-byte
// reader "0123456". After the delivery the ring drops 7 bytes, the most any reader took, which
// leaves "789".
TEST_F(DispatcherTest, PeekReadersShareTheBytesAndTheRingMovesByTheLargest) {
  RecordingHandler three(port, 3), seven(port, 7);
  port.AddMethodHandler(three.Method());
  port.AddMethodHandler(seven.Method());
  port.SetAvailThreshold(1);
  port.Receive("0123456789");
  port.DispatchAll();
  ASSERT_EQ(three.deliveries.size(), 1u);
  EXPECT_EQ(three.deliveries[0].read, "012");
  EXPECT_EQ(seven.deliveries[0].read, "0123456");
  EXPECT_EQ(port.InputCount(), 3);
  EXPECT_EQ(Read(3), "789");
}

// The reader first takes "abcd". Its second request inside the same delivery fails with -3007 and
// does not return the shorter remainder.
TEST_F(DispatcherTest, PeekNeverReadsPastTheHead) {
  int32_t second = 0;
  RecordingHandler reader(port, 4);
  reader.onDelivery = [&] {
    uint8_t more[4];
    second = port.ReadBlock(more, 4);  // only 2 bytes are left for this reader
  };
  port.AddMethodHandler(reader.Method());
  port.SetAvailThreshold(1);
  port.Receive("abcdef");
  port.DispatchAll();
  EXPECT_EQ(reader.deliveries.at(0).read, "abcd");
  EXPECT_EQ(second, -3007);
}

// Bytes dispatched while no handler is registered stay in the ring. The first handler added is
// told about them on the next pass.
TEST_F(DispatcherTest, BytesBeforeTheFirstHandlerAreAnnouncedToIt) {
  port.SetAvailThreshold(1);
  port.Receive("BANNER");
  port.DispatchAll();  // nobody listens yet

  RecordingHandler late(port);
  port.AddMethodHandler(late.Method());
  port.DispatchPass();  // no new data arrives
  ASSERT_EQ(late.deliveries.size(), 1u);
  EXPECT_EQ(late.deliveries[0].read, "BANNER");
}

// The three triggers fire from different sources. The modem trigger fires on the RLSD event, when
// the fake reports DCD. The line trigger fires on the error event, through ReadErrors. The
// output-sent trigger fires on the timer pass after a byte is written.
TEST_F(DispatcherTest, StatusTriggersCarryTheirParameters) {
  RecordingHandler handler(port);
  port.AddMethodHandler(handler.Method());

  int32_t modem = port.NewStatusTrigger(kStatusModem);
  int32_t line = port.NewStatusTrigger(kStatusLine);
  int32_t sent = port.NewStatusTrigger(kStatusOutSent);
  ASSERT_EQ(port.ArmStatusTrigger(modem, kModemDcd, true), 0);
  ASSERT_EQ(port.ArmStatusTrigger(line, 4, true), 0);  // framing
  ASSERT_EQ(port.ArmStatusTrigger(sent, 0, true), 0);

  port.modemLines = kModemDcd;
  port.Event(kEventRlsd);
  port.DispatchAll();
  // The fake's ReadErrors hands back pendingErrors and clears it, so the error reaches the
  // dispatcher exactly once.
  port.pendingErrors = kLineFraming;
  port.Event(kEventError);
  port.DispatchAll();
  port.WriteByte('x');
  port.TimerPass();

  ASSERT_EQ(handler.deliveries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(handler.deliveries[i].message, kMsgTriggerStatus);
    // Status messages carry the trigger handle in wParam and the port handle in the high 16 bits
    // of lParam. Their low 16 bits are zero.
    EXPECT_EQ(handler.deliveries[i].lParam, port.Handle() << 16);
  }
  EXPECT_EQ(handler.deliveries[0].wParam, static_cast<uint32_t>(modem));
  EXPECT_EQ(handler.deliveries[1].wParam, static_cast<uint32_t>(line));
  EXPECT_EQ(handler.deliveries[2].wParam, static_cast<uint32_t>(sent));
  EXPECT_TRUE(port.IsDCD());
  // The stored line error is handed over once, and the next call returns 0.
  EXPECT_EQ(port.TakeLineError(), 4);
  EXPECT_EQ(port.TakeLineError(), 0);
}

// The triggers are armed with 1000 bytes already in the 4096-byte output ring. Neither fires until
// TakeOutput empties the ring. After that, the used trigger reports 0 and the free trigger reports
// 4096 in the low 16 bits of lParam.
TEST_F(DispatcherTest, OutputCountsReachStatusTriggers) {
  RecordingHandler handler(port);
  port.AddMethodHandler(handler.Method());
  int32_t used = port.NewStatusTrigger(kStatusOutBuffUsed);
  int32_t free = port.NewStatusTrigger(kStatusOutBuffFree);
  std::string block(1000, 'o');
  port.WriteBlock(reinterpret_cast<const uint8_t*>(block.data()), 1000);
  ASSERT_EQ(port.ArmStatusTrigger(used, 10, true), 0);
  ASSERT_EQ(port.ArmStatusTrigger(free, 4000, true), 0);
  port.TimerPass();
  EXPECT_TRUE(handler.deliveries.empty()) << "1000 used, 3096 free";
  port.TakeOutput();
  port.TimerPass();
  ASSERT_EQ(handler.deliveries.size(), 2u);
  EXPECT_EQ(handler.deliveries[0].wParam, static_cast<uint32_t>(used));
  EXPECT_EQ(handler.deliveries[0].lParam & 0xFFFF, 0);
  EXPECT_EQ(handler.deliveries[1].wParam, static_cast<uint32_t>(free));
  EXPECT_EQ(handler.deliveries[1].lParam & 0xFFFF, 4096);
}

// A one-tick timer is polled every 5 ms for up to 20 s. It must not fire sooner than 55 ms, the
// length of one tick.
TEST_F(DispatcherTest, TimerTriggerFiresAfterItsTicks) {
  RecordingHandler handler(port);
  port.AddMethodHandler(handler.Method());
  int32_t timer = port.NewTimerTrigger();
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(port.ArmTimerTrigger(timer, 1, true), 0);
  ASSERT_TRUE(testsupport::WaitUntil(
      [&] {
        port.TimerPass();
        return !handler.deliveries.empty();
      },
      std::chrono::seconds(20), std::chrono::milliseconds(5)));
  ASSERT_EQ(handler.deliveries.size(), 1u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(55));
  EXPECT_EQ(handler.deliveries[0].message, kMsgTriggerTimer);
  EXPECT_EQ(handler.deliveries[0].wParam, static_cast<uint32_t>(timer));
  // Deleting removes the handle, so a second delete of the same handle fails with -5003.
  EXPECT_EQ(port.DeleteTrigger(timer), 0);
  EXPECT_EQ(port.DeleteTrigger(timer), -5003);
}

// The handler reads nothing, so the first availability message counts the 5 bytes before the
// pattern, "AT\r\r\n". The data trigger message then carries its handle in wParam and the pattern
// length, 3, in the low 16 bits of lParam.
TEST_F(DispatcherTest, DataTriggerAnnouncesTheBytesBeforeThePattern) {
  RecordingHandler handler(port, 0);
  port.AddMethodHandler(handler.Method());
  port.SetAvailThreshold(1);
  int32_t ok = port.NewDataTrigger("OK\r", false);
  port.Receive("AT\r\r\nOK\r\nmore");
  port.DispatchAll();
  ASSERT_GE(handler.deliveries.size(), 2u);
  EXPECT_EQ(handler.deliveries[0].message, kMsgTriggerAvail);
  EXPECT_EQ(handler.deliveries[0].wParam, 5u);
  EXPECT_EQ(handler.deliveries[1].message, kMsgTriggerData);
  EXPECT_EQ(handler.deliveries[1].wParam, static_cast<uint32_t>(ok));
  EXPECT_EQ(handler.deliveries[1].lParam & 0xFFFF, 3);
}

// Removing second during first's delivery drops it before its turn, and it stays removed for the
// following dispatch.
TEST_F(DispatcherTest, HandlerRemovedInsideADeliveryIsDroppedAfterIt) {
  RecordingHandler second(port);
  RecordingHandler first(port);
  first.onDelivery = [&] { port.RemoveMethodHandler(second.Method()); };
  port.AddMethodHandler(first.Method());
  port.AddMethodHandler(second.Method());
  port.SetAvailThreshold(1);
  port.Receive("x");
  port.DispatchAll();
  EXPECT_EQ(first.deliveries.size(), 1u);
  EXPECT_TRUE(second.deliveries.empty()) << "marked removed before its turn";
  port.Receive("y");
  port.DispatchAll();
  EXPECT_EQ(first.deliveries.size(), 2u);
  EXPECT_TRUE(second.deliveries.empty());
}

// Handlers are compared with their object, so removing a's method leaves b's method, of the same
// class, registered.
TEST_F(DispatcherTest, MethodsOfTwoObjectsAreTwoHandlers) {
  RecordingHandler a(port), b(port);
  port.AddMethodHandler(a.Method());
  port.AddMethodHandler(b.Method());
  port.RemoveMethodHandler(a.Method());
  port.SetAvailThreshold(1);
  port.Receive("x");
  port.DispatchAll();
  EXPECT_TRUE(a.deliveries.empty());
  EXPECT_EQ(b.deliveries.size(), 1u);
}

// A ClosePort call inside a delivery only marks the close as pending and skips the handlers after
// it. The device stays open until ClosePort is called again outside any delivery, which closes it
// and clears the pending flag.
TEST_F(DispatcherTest, CloseInsideADeliveryEndsItAndIsFinishedByTheOwner) {
  RecordingHandler later(port);
  RecordingHandler closer(port);
  closer.onDelivery = [&] { port.ClosePort(); };
  port.AddMethodHandler(closer.Method());
  port.AddMethodHandler(later.Method());
  port.SetAvailThreshold(1);
  port.Receive("bye");
  port.DispatchPass();
  EXPECT_TRUE(port.ClosePending());
  EXPECT_TRUE(later.deliveries.empty()) << "the handlers after the close are skipped";
  EXPECT_GE(port.DeviceHandle(), 0) << "the device stays open until the owner finishes";
  port.ClosePort();
  EXPECT_EQ(port.DeviceHandle(), -1);
  EXPECT_FALSE(port.ClosePending());
}

// The saved state carries the availability threshold and the timer trigger across a close and a
// reopen. After the reopen the tables are empty, and the handle only becomes valid again once the
// state is restored.
TEST_F(DispatcherTest, TriggersSurviveASaveAndRestore) {
  port.SetAvailThreshold(7);
  int32_t timer = port.NewTimerTrigger();
  TZlTriggerState saved = port.SaveTriggerState();
  port.ClosePort();
  ASSERT_EQ(port.Open(), 0);
  EXPECT_EQ(port.DeleteTrigger(timer), -5003) << "an open starts with empty tables";
  port.RestoreTriggerState(saved);
  EXPECT_EQ(port.DeleteTrigger(timer), 0);
}

}  // namespace
}  // namespace portlib
