// The serial dispatcher with its threads on a pseudo-terminal pair: the master side plays the
// far end of the cable.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "fake_device_dispatcher.h"
#include "port_holder.h"
#include "portlib/serial_dispatcher.h"
#include "pty_io.h"
#include "pty_pair.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace portlib {
namespace {

using namespace std::chrono_literals;
using testsupport::PtyPair;
using testsupport::RecordingOwner;

constexpr auto kArrives = 20s;  // generous: the suite runs under sanitizers on a busy machine

// Collects what 0x7E01 announces, read whole, and every other delivery; thread-safe.
class Sink {
 public:
  // The reference is used inside Handle to read the announced bytes back from the same port, so a
  // Sink must be destroyed before its port; the fixture declares the sink after the port for that
  // reason.
  explicit Sink(TZlBaseDispatcher& port) : port_(port) {}
  // The rate test removes its handler with a second call to Method(), relying on two calls for the
  // same Sink naming the same handler.
  TZlTriggerMethod Method() { return TZlTriggerMethod::Of<&Sink::Handle>(this); }

  // Only an availability message makes Handle read from the port, and it reads the whole announced
  // count at once; every other message is recorded as an event that adds no bytes.
  void Handle(uint32_t message, uint32_t wParam, int32_t lParam) {
    std::string bytes;
    if (message == kMsgTriggerAvail) {
      // The buffer is sized to the announced count before reading, so after "hello" with wParam 5
      // exactly five bytes are read. A failed read leaves a marker in place of the data, so a
      // later comparison of Received() fails instead of matching zeros.
      bytes.resize(wParam);
      if (port_.ReadBlock(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(wParam)) < 0)
        bytes = "<read failed>";
    }
    // The port read is done before taking the lock, so a slow ReadBlock never holds up the test
    // thread's getters.
    std::lock_guard guard(lock_);
    received_ += bytes;
    // The per-byte steps and the start value match HashOf, so Hash() equals HashOf of the
    // concatenated received stream; the 8 MiB test compares streams this way.
    for (unsigned char c : bytes) hash_ = (hash_ ^ c) * 1099511628211ull;
    // This counts bytes, not deliveries; tests wait on it because one reply can arrive split over
    // several deliveries.
    count_ += bytes.size();
    // Every delivery is logged with its message and parameters, including the availability ones;
    // the fourth member is left empty.
    events_.push_back({message, wParam, lParam, {}});
  }

  // Each getter copies under the lock, so the test thread can inspect a snapshot while workers
  // keep delivering.
  std::string Received() {
    std::lock_guard guard(lock_);
    return received_;
  }
  std::vector<testsupport::Delivery> Events() {
    std::lock_guard guard(lock_);
    return events_;
  }
  size_t Count() {
    std::lock_guard guard(lock_);
    return count_;
  }
  uint64_t Hash() {
    std::lock_guard guard(lock_);
    return hash_;
  }

 private:
  TZlBaseDispatcher& port_;
  std::mutex lock_;
  std::string received_;
  std::vector<testsupport::Delivery> events_;
  size_t count_ = 0;
  uint64_t hash_ = 14695981039346656037ull;
};

// The pattern of a stream: xorshift bytes, the same for a given seed.
std::string Pattern(size_t size, uint32_t seed) {
  // The seed is taken by value, so the caller's seed is untouched. The state advances before each
  // byte and only its low 8 bits are kept. For seed 1 the three steps give 8193, 8193 and 270369,
  // so the first byte is 0x21. A seed of 0 stays 0 and yields all zero bytes; the tests pass
  // nonzero seeds.
  std::string out(size, '\0');
  for (auto& c : out) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    c = static_cast<char>(seed);
  }
  return out;
}

uint64_t HashOf(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// The result of OpenPort is returned unchanged, and 0 means success in every test. The fourth
// argument is outSize, which the 8 MiB and settings tests raise so that large blocks fit.
int OpenOn(TZlBaseDispatcher& port, const PtyPair& pty, uint32_t baud = 19200, int32_t outSize = 4096) {
  return port.OpenPort(pty.slavePath(), baud, kOpenDtr | kOpenRts, outSize, 4096, 1, 8, 0);
}

// The status of WriteBlock comes back as is: 0 on success, and the 8 MiB test retries on -3006.
// The view's size must fit in int32_t.
int32_t Write(TZlBaseDispatcher& port, std::string_view bytes) {
  return port.WriteBlock(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

// The far end sends bytes; the port's read thread takes them as they come.
void SendFromFarEnd(const PtyPair& pty, std::string_view bytes) {
  // A write to the master may take only part of the bytes, so the loop goes on from what is left.
  // Interrupted writes are retried.
  while (!bytes.empty()) {
    ssize_t n = ::write(pty.masterFd(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 also fails this assertion, so a master that takes nothing cannot spin here
    // forever. The failed assertion ends only this helper.
    ASSERT_GT(n, 0) << std::strerror(errno);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Both counts taken on one directory include the iterator's own open directory, so a count made
// before and one made after compare like with like.
size_t CountEntries(const char* folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                           std::filesystem::directory_iterator()));
}

// Members are built in the order pty, owner, port, sink and destroyed in reverse. Each member
// refers only to ones declared before it: the port to the owner, the sink to the port.
class SerialDispatcherTest : public ::testing::Test {
 protected:
  // The workers stop before the sink they deliver to goes away.
  void TearDown() override { port.ClosePort(); }

  // The handler is added before the threshold is set. Even with threshold 1, one delivery can
  // carry several bytes: after "hello" the first event has wParam 5.
  void Listen() {
    port.AddMethodHandler(sink.Method());
    port.SetAvailThreshold(1);
  }

  PtyPair pty;
  RecordingOwner owner;
  TZlWin32Dispatcher port{owner};
  Sink sink{port};
};

TEST_F(SerialDispatcherTest, ExchangesBytesExactlyBothWaysAtSeveralRates) {
  std::string everyByte;
  // The 256 bytes 0 to 255 include CR and the flow-control characters, so any translation by the
  // line discipline shows up in the comparison.
  for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
  const uint32_t rates[] = {1200, 4000, 9600, 38400, 115200, 250000};
  for (uint32_t rate : rates) {
    SCOPED_TRACE(rate);
    // A fresh Sink per rate starts its count at zero. It is removed only after ClosePort has
    // stopped the workers, and before it goes out of scope at the end of the iteration.
    Sink local(port);
    port.AddMethodHandler(local.Method());
    ASSERT_EQ(OpenOn(port, pty, rate), 0);
    port.SetAvailThreshold(1);
    termios tio{};
    // The line settings are read through keeperFd after the open, so the expectations check what
    // the port left on the line.
    ASSERT_EQ(::tcgetattr(pty.keeperFd(), &tio), 0);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO)) << "raw, whatever the line had before";
    EXPECT_FALSE(tio.c_iflag & (ICRNL | IXON));

    std::string command = "AT\r" + everyByte;
    ASSERT_EQ(Write(port, command), 0);
    EXPECT_EQ(testsupport::readMaster(pty, command.size()), command);

    std::string reply = "\r\nOK\r\n" + everyByte;
    SendFromFarEnd(pty, reply);
    // The wait uses >= on the count because the reply may arrive in several deliveries.
    ASSERT_TRUE(owner.executor.RunUntil([&] { return local.Count() >= reply.size(); }, kArrives));
    EXPECT_EQ(local.Received(), reply);
    port.ClosePort();
    port.RemoveMethodHandler(local.Method());
  }
  EXPECT_TRUE(owner.failures.empty());
}

TEST_F(SerialDispatcherTest, TriggersArriveWithTheirParameters) {
  ASSERT_EQ(OpenOn(port, pty), 0);
  Listen();
  SendFromFarEnd(pty, "hello");
  // Waiting for exactly 5 bytes settles "hello" before the triggers are made, so the first
  // recorded event must be that availability message.
  ASSERT_TRUE(owner.executor.RunUntil([&] { return sink.Count() == 5; }, kArrives));

  int32_t timer = port.NewTimerTrigger();
  int32_t used = port.NewStatusTrigger(kStatusOutBuffUsed);
  int32_t sent = port.NewStatusTrigger(kStatusOutSent);
  // A byte is written before the output status triggers are armed, so they have output to report
  // on.
  ASSERT_EQ(Write(port, "x"), 0);
  ASSERT_EQ(port.ArmStatusTrigger(used, 0, true), 0);
  ASSERT_EQ(port.ArmStatusTrigger(sent, 0, true), 0);
  ASSERT_EQ(port.ArmTimerTrigger(timer, 1, true), 0);
  // A trigger message carries its trigger's handle in wParam, so the message and the handle
  // together identify which trigger fired.
  auto fired = [&](uint32_t message, int32_t handle) {
    for (const auto& e : sink.Events())
      if (e.message == message && e.wParam == static_cast<uint32_t>(handle)) return true;
    return false;
  };
  ASSERT_TRUE(owner.executor.RunUntil(
      [&] { return fired(kMsgTriggerTimer, timer) && fired(kMsgTriggerStatus, used) && fired(kMsgTriggerStatus, sent); },
      kArrives));

  auto events = sink.Events();
  // At least four events are needed: the availability message plus the timer and the two status
  // triggers.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0].message, kMsgTriggerAvail);
  EXPECT_EQ(events[0].wParam, 5u);
  for (const auto& e : events) {
    // For every event the upper 16 bits of lParam hold the port's handle. For handle 3 with
    // nothing left to send, lParam is 0x30000.
    EXPECT_EQ(e.lParam >> 16, port.Handle());
    if (e.message != kMsgTriggerAvail) {
      EXPECT_EQ(e.lParam & 0xFFFF, 0) << "no bytes are left unsent";
    }
  }
}

TEST_F(SerialDispatcherTest, PseudoTerminalHasNoLineEventsAndNoErrors) {
  ASSERT_EQ(OpenOn(port, pty), 0);
  Listen();
  int32_t modem = port.NewStatusTrigger(kStatusModem);
  // A pseudo-terminal has no modem lines, so this trigger, armed on CTS, DSR and DCD, must never
  // fire. The line calls still report success, and the modem status is 0.
  ASSERT_EQ(port.ArmStatusTrigger(modem, kModemCts | kModemDsr | kModemDcd, true), 0);
  EXPECT_EQ(port.SetDTR(false), 0);
  EXPECT_EQ(port.SetRTS(true), 0);
  EXPECT_EQ(port.ModemStatus(0), 0);
  SendFromFarEnd(pty, "ping");
  // Waiting for "ping" gives the workers time to report a line event, had one happened.
  ASSERT_TRUE(owner.executor.RunUntil([&] { return sink.Count() == 4; }, kArrives));
  for (const auto& e : sink.Events()) EXPECT_NE(e.message, kMsgTriggerStatus);
  EXPECT_EQ(port.TakeLineError(), 0);
  EXPECT_TRUE(owner.failures.empty());
}

TEST_F(SerialDispatcherTest, EightMebibytesEachWayArriveWhole) {
  // 8u << 20 is 8388608 bytes in each direction.
  constexpr size_t kSize = 8u << 20;
  const std::string inbound = Pattern(kSize, 7);
  const std::string outbound = Pattern(kSize, 11);
  ASSERT_EQ(OpenOn(port, pty, 115200, 16384), 0);
  Listen();

  // Reading and writing at once on one thread keeps either direction's buffers from filling and
  // stalling the other.
  std::thread farEnd([&] {
    // Writes the inbound stream and reads the outbound one at the same time, as a modem would.
    size_t written = 0;
    std::string got;
    got.reserve(kSize);
    // The thread has its own deadline, so it always ends and join returns even if the port stalls;
    // the expectations then report the shortfall.
    auto deadline = std::chrono::steady_clock::now() + 120s;
    while ((written < kSize || got.size() < kSize) && std::chrono::steady_clock::now() < deadline) {
      // POLLOUT is asked for only while inbound bytes remain. Otherwise poll would return at once
      // on every round after the writing is done.
      pollfd fd{pty.masterFd(), static_cast<short>(POLLIN | (written < kSize ? POLLOUT : 0)), 0};
      if (::poll(&fd, 1, 100) <= 0) continue;
      if (fd.revents & POLLIN) {
        char buffer[65536];
        ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
        if (n > 0) got.append(buffer, static_cast<size_t>(n));
      }
      if ((fd.revents & POLLOUT) && written < kSize) {
        // Each round writes at most 64 KiB, and a partial write advances written by what was
        // taken.
        ssize_t n = ::write(pty.masterFd(), inbound.data() + written, std::min<size_t>(kSize - written, 65536));
        if (n > 0) written += static_cast<size_t>(n);
      }
    }
    EXPECT_EQ(got.size(), kSize);
    EXPECT_EQ(HashOf(got), HashOf(outbound));
  });

  // Blocks of changing sizes, some exactly the room that is left.
  size_t offset = 0;
  // The first step turns seed 3 into 3310558080. Then (3310558080 >> 8) % 9000 is 7867, so the
  // first block is 7868 bytes; the remainder mod 7 is 4, so that block is not resized.
  uint32_t seed = 3;
  while (offset < kSize) {
    seed = seed * 1103515245 + 12345;
    int32_t size = static_cast<int32_t>(std::min<size_t>(1 + (seed >> 8) % 9000, kSize - offset));
    int32_t room = port.OutputFree();
    // When the seed is a multiple of 7 and there is room, the block is set to exactly the free
    // output space, which fills the buffer to its last byte.
    if (seed % 7 == 0 && room > 0) size = static_cast<int32_t>(std::min<size_t>(room, kSize - offset));
    int32_t result = Write(port, std::string_view(outbound).substr(offset, static_cast<size_t>(size)));
    // The loop treats -3006 as a cue to retry the same block. The offset stays put, posted
    // deliveries run so inbound data keeps being read, and the thread yields to the workers.
    if (result == -3006) {
      owner.executor.RunPending();
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(result, 0);
    offset += static_cast<size_t>(size);
  }
  ASSERT_TRUE(owner.executor.RunUntil([&] { return sink.Count() >= kSize; }, 120s));
  // Joining before checking ensures the far end's expectations about the outbound stream have been
  // recorded.
  farEnd.join();
  EXPECT_EQ(sink.Count(), kSize);
  EXPECT_EQ(sink.Hash(), HashOf(inbound));
  EXPECT_TRUE(owner.failures.empty());
}

// Writes from the far end until the port stops taking bytes for a while; true when it did stop.
// The far end does not block, so a port that stopped reading cannot hang the test.
bool FillUntilStalled(const PtyPair& pty) {
  ::fcntl(pty.masterFd(), F_SETFL, ::fcntl(pty.masterFd(), F_GETFL) | O_NONBLOCK);
  const std::string chunk(4096, 'x');
  // The loop is capped at 10000 rounds of 4096 bytes. Three polls in a row that each wait 200 ms
  // without room count as a stall, and any successful poll resets the count. EINTR and EAGAIN
  // simply go round again.
  for (int stalls = 0, rounds = 0; rounds < 10000; ++rounds) {
    pollfd fd{pty.masterFd(), POLLOUT, 0};
    if (::poll(&fd, 1, 200) <= 0) {
      if (++stalls == 3) return true;
      continue;
    }
    stalls = 0;
    if (::write(pty.masterFd(), chunk.data(), chunk.size()) < 0 && errno != EINTR &&
        errno != EAGAIN)
      return false;
  }
  return false;
}

// Writes from the far end, giving up when the port takes nothing for the time-out.
bool SendWithin(const PtyPair& pty, std::string_view bytes, std::chrono::milliseconds timeout) {
  while (!bytes.empty()) {
    pollfd fd{pty.masterFd(), POLLOUT, 0};
    // Each poll waits up to the whole time-out, so one full time-out without room returns false;
    // 5s becomes 5000 ms.
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    ssize_t n = ::write(pty.masterFd(), bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

TEST_F(SerialDispatcherTest, ReceivingGoesOnAfterAPurgeOfAFullInput) {
  ASSERT_EQ(OpenOn(port, pty), 0);
  // Nobody reads: the dispatch ring fills, then the input queue, and the read thread stops.
  ASSERT_TRUE(FillUntilStalled(pty));
  // The purge comes before Listen, so the handler sees only what was sent after it.
  ASSERT_EQ(port.FlushInBuffer(), 0);
  Listen();
  ASSERT_TRUE(SendWithin(pty, "after the purge", 5s)) << "the read thread never read again";
  // find is used rather than equality, so earlier bytes delivered ahead of the text do not fail
  // the check.
  ASSERT_TRUE(owner.executor.RunUntil(
      [&] { return sink.Received().find("after the purge") != std::string::npos; }, kArrives));
  EXPECT_TRUE(owner.failures.empty());
}

TEST_F(SerialDispatcherTest, FarEndVanishingMidStreamIsReportedAsALostDevice) {
  ASSERT_EQ(OpenOn(port, pty), 0);
  Listen();
  SendFromFarEnd(pty, Pattern(3000, 5));
  // Some data must have arrived first, so the master is closed while the stream is under way.
  ASSERT_TRUE(owner.executor.RunUntil([&] { return sink.Count() > 0; }, kArrives));
  pty.closeMaster();
  ASSERT_TRUE(owner.executor.RunUntil([&] { return !owner.failures.empty(); }, kArrives));
  // The owner must record exactly one failure, -161, not one per worker.
  EXPECT_EQ(owner.failures, std::vector<int32_t>{-161});
  // The workers stop by themselves after the loss, before ClosePort is called.
  EXPECT_TRUE(owner.executor.RunUntil([&] { return !port.WorkersRunning(); }, kArrives));
  port.ClosePort();
  EXPECT_EQ(port.DeviceHandle(), -1);
}

// Sees whether everything written has left the port (ring, write thread and driver).
class DrainWatch : public TZlWin32Dispatcher {
 public:
  using TZlWin32Dispatcher::TZlWin32Dispatcher;
  using TZlWin32Dispatcher::OutputDrained;
};

TEST(SerialDispatcherSettings, AChangeOfSettingsWaitsForTheOutputToLeave) {
  constexpr size_t kSize = 64 * 1024;  // more than the pseudo-terminal takes at once
  PtyPair pty;
  RecordingOwner owner;
  DrainWatch port(owner);
  ASSERT_EQ(OpenOn(port, pty, 115200, static_cast<int32_t>(kSize)), 0);
  // 64 KiB is more than the pseudo-terminal takes at once, so output is still pending when
  // SetLineParams is called.
  ASSERT_EQ(Write(port, Pattern(kSize, 9)), 0);
  std::atomic<size_t> taken{0};
  // Reading on a separate thread lets the output drain while the test thread is inside
  // SetLineParams.
  std::thread farEnd([&] {
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + kArrives;
    while (taken < kSize && std::chrono::steady_clock::now() < deadline) {
      pollfd fd{pty.masterFd(), POLLIN, 0};
      if (::poll(&fd, 1, 10) <= 0) continue;
      ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
      if (n > 0) taken += static_cast<size_t>(n);
    }
  });
  // The kKeep values leave parity, stop bits and data bits as they are, so only the rate changes.
  ASSERT_EQ(port.SetLineParams(9600, kKeepParity, kKeepStopBits, kKeepDataBits), 0);
  EXPECT_TRUE(port.OutputDrained()) << "the new rate came before the last bytes had left";
  farEnd.join();
  EXPECT_EQ(taken, kSize);
}

TEST_F(SerialDispatcherTest, CloseFromInsideAHandlerIsFinishedByTheOwner) {
  ASSERT_EQ(OpenOn(port, pty), 0);
  struct Closer {
    TZlBaseDispatcher* port;
    void Handle(uint32_t, uint32_t, int32_t) { port->ClosePort(); }
  } closer{&port};
  port.AddMethodHandler(TZlTriggerMethod::Of<&Closer::Handle>(&closer));
  port.SetAvailThreshold(1);
  SendFromFarEnd(pty, "bye");
  ASSERT_TRUE(owner.executor.RunUntil([&] { return owner.closeReady == 1; }, kArrives));
  EXPECT_EQ(port.DeviceHandle(), -1);
  EXPECT_FALSE(port.WorkersRunning());
  // The same pty opens again straight away, so nothing from the old open still holds the device.
  EXPECT_EQ(OpenOn(port, pty), 0) << "the port opens again at once";
}

TEST_F(SerialDispatcherTest, RemovingAHandlerFromAnotherThreadWaitsUntilItHasReturned) {
  // The terminal removes its handler and may be freed right after: the handler must be done.
  struct Slow {
    std::atomic<bool> running{false}, removerStarted{false};
    std::atomic<int> calls{0};
    // The handler stays inside until the remover has started, then yields for a while, so
    // RemoveMethodHandler is called while Handle is still running.
    void Handle(uint32_t, uint32_t, int32_t) {
      running = true;
      ++calls;
      EXPECT_TRUE(testsupport::WaitUntil([this] { return removerStarted.load(); }, kArrives));
      for (int i = 0; i < 1000; ++i) std::this_thread::yield();
      running = false;
    }
  } slow;
  ASSERT_EQ(OpenOn(port, pty), 0);
  auto method = TZlTriggerMethod::Of<&Slow::Handle>(&slow);
  port.AddMethodHandler(method);
  port.SetAvailThreshold(1);
  SendFromFarEnd(pty, "a");
  // A plain WaitUntil is used, not the executor: the handler is entered without the test thread
  // running posted work.
  ASSERT_TRUE(testsupport::WaitUntil([&slow] { return slow.running.load(); }, kArrives));
  slow.removerStarted = true;
  port.RemoveMethodHandler(method);
  // Checked right after the remove returns: the handler must already have finished.
  EXPECT_FALSE(slow.running);
  int calls = slow.calls;
  // The sink is added only to prove that deliveries go on. "b" reaching it while the call count
  // stays put shows the removed handler was skipped.
  Listen();
  SendFromFarEnd(pty, "b");
  ASSERT_TRUE(owner.executor.RunUntil([&] { return sink.Count() >= 1; }, kArrives));
  EXPECT_EQ(slow.calls, calls) << "a removed handler is never called again";
}

TEST_F(SerialDispatcherTest, WindowHandlersRunOnTheirOwnThread) {
  struct Window : TZlWindow {
    Window(TZlExecutor& e, TZlBaseDispatcher& p) : TZlWindow(e), port(p) {}
    // The thread is recorded for every message, and only availability messages read bytes.
    void HandleTriggerMessage(uint32_t message, uint32_t wParam, int32_t) override {
      thread = std::this_thread::get_id();
      if (message != kMsgTriggerAvail) return;
      std::string bytes(wParam, '\0');
      port.ReadBlock(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(wParam));
      got += bytes;
    }
    TZlBaseDispatcher& port;
    std::thread::id thread;
    std::string got;
  } window(owner.executor, port);

  ASSERT_EQ(OpenOn(port, pty), 0);
  port.AddWindowHandler(&window);
  port.UpdateHandlerFlags(1);
  port.SetAvailThreshold(1);
  SendFromFarEnd(pty, "to the window");
  ASSERT_TRUE(owner.executor.RunUntil([&] { return window.got.size() == 13; }, kArrives));
  EXPECT_EQ(window.got, "to the window");
  // The handler ran on the test thread, which is the one running the executor given to the window.
  EXPECT_EQ(window.thread, std::this_thread::get_id());
  // The window read everything, so no input is left on the port.
  EXPECT_EQ(port.InputCount(), 0);
}

TEST_F(SerialDispatcherTest, AWindowThatDoesNotAnswerMissesTheDeliveryAndNeverRunsLate) {
  testsupport::QueueExecutor stalled;  // its thread never gets round to the work
  struct Window : TZlWindow {
    using TZlWindow::TZlWindow;
    void HandleTriggerMessage(uint32_t, uint32_t, int32_t) override { ++calls; }
    int calls = 0;
  } window(stalled);
  // The time-out bounds how long a delivery waits for the window's thread before giving up.
  port.SetSendTimeout(50ms);
  ASSERT_EQ(OpenOn(port, pty), 0);
  port.AddWindowHandler(&window);
  port.UpdateHandlerFlags(1);
  int32_t timer = port.NewTimerTrigger();
  // The armed timer keeps deliveries being attempted while the window's thread never answers.
  ASSERT_EQ(port.ArmTimerTrigger(timer, 1, true), 0);
  SendFromFarEnd(pty, "ignored");
  // "ignored" is 7 bytes, and nothing reads them because the window never runs.
  ASSERT_TRUE(owner.executor.RunUntil([&] { return port.InputCount() == 7; }, kArrives));
  port.ClosePort();
  // Running the stalled queue after the close is what would expose a send that was given up but
  // stayed queued.
  stalled.RunPending();
  EXPECT_EQ(window.calls, 0) << "a send given up never runs later";
}

TEST(SerialDispatcherOpen, RefusesPortsThatAreHeldOrMissing) {
  PtyPair pty;
  RecordingOwner owner;
  {
    // The child process holds the slave, so both dispatchers of this process are refused with -5.
    testsupport::PortHolder holder(pty.slavePath(), testsupport::PortHolder::Holder::ChildProcess);
    TZlWin32Dispatcher port(owner);
    EXPECT_EQ(OpenOn(port, pty), -5) << "the component reports it as -2008, already open";
    TZlWin32Dispatcher second(owner);
    EXPECT_EQ(OpenOn(second, pty), -5);
  }
  TZlWin32Dispatcher port(owner);
  // A path with no device behind it gives -2.
  EXPECT_EQ(port.OpenPort("/dev/k762-no-such-port", 19200, 0, 4096, 4096, 1, 8, 0), -2);
  // The variable maps COM7 to the pty's slave while it is in scope. COM8 has no mapping, so its
  // open gives -2.
  testsupport::ScopedEnv ports("K762_PORTS", "7=" + pty.slavePath());
  EXPECT_EQ(port.OpenPort("COM8", 19200, 0, 4096, 4096, 1, 8, 0), -2) << "not mapped";
  EXPECT_EQ(port.OpenPort("COM7", 19200, 0, 4096, 4096, 1, 8, 0), 0);
  TZlWin32Dispatcher again(owner);
  // The port opened as COM7 now holds the slave, so another dispatcher is refused with -5.
  EXPECT_EQ(OpenOn(again, pty), -5) << "held by this process";
  TZlTAPI32Dispatcher telephony(owner);
  // The telephony dispatcher refuses the open with -2007.
  EXPECT_EQ(telephony.OpenPort("", 19200, 0, 4096, 4096, 1, 8, 0), -2007);
}

// The device operations as the dispatcher calls them.
class DeviceCalls : public TZlWin32Dispatcher {
 public:
  using TZlWin32Dispatcher::TZlWin32Dispatcher;
  using TZlWin32Dispatcher::EscapeFunction;
  using TZlWin32Dispatcher::LastSystemError;
  using TZlWin32Dispatcher::PurgeQueues;
  using TZlWin32Dispatcher::SetDeviceState;
};

// Every failure of the device gives minus its cause and keeps that cause, whichever operation met
// it: settings the device refuses, and a device whose far end went away.
TEST(SerialDispatcherFailures, GiveMinusTheCauseTheyKeep) {
  PtyPair pty;
  RecordingOwner owner;
  DeviceCalls port(owner);
  ASSERT_EQ(OpenOn(port, pty), 0);
  // The fields of TZlDcb are left as default-constructed apart from ByteSize. The device refuses 4
  // data bits, and the call gives -EINVAL while keeping EINVAL.
  TZlDcb fourBits;
  fourBits.ByteSize = 4;
  EXPECT_EQ(port.SetDeviceState(fourBits), -EINVAL);
  EXPECT_EQ(port.LastSystemError(), EINVAL);

  pty.closeMaster();  // the device is hung up: every request to it fails with EIO
  struct Case {
    const char* name;
    std::function<int32_t()> call;
  };
  // The three cases use different device operations, and each must follow the same rule: it
  // returns -EIO and keeps EIO.
  const Case cases[] = {
      {"raise_dtr", [&] { return port.EscapeFunction(TZlEscape::SetDtr); }},
      {"purge_input", [&] { return port.PurgeQueues(TZlQueue::Input); }},
      {"line_settings", [&] { return port.SetDeviceState(TZlDcb{}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), -EIO);
    EXPECT_EQ(port.LastSystemError(), EIO);
  }
  port.ClosePort();  // the workers stop before the layer they run in goes away
}

TEST(SerialDispatcherCycles, OpenAndCloseLeaveNoDescriptorsOrThreadsBehind) {
  PtyPair pty;
  RecordingOwner owner;
  {
    // One cycle first: a sanitizer starts a thread of its own once the process has threads.
    TZlWin32Dispatcher warmUp(owner);
    ASSERT_EQ(OpenOn(warmUp, pty), 0);
  }
  // The baselines are taken after the warm-up cycle, so the sanitizer's extra thread is already
  // counted.
  const size_t fds = CountEntries("/proc/self/fd");
  const size_t threads = CountEntries("/proc/self/task");
  for (int cycle = 0; cycle < 2000; ++cycle) {
    TZlWin32Dispatcher port(owner);
    ASSERT_EQ(OpenOn(port, pty), 0) << "cycle " << cycle;
    Sink sink(port);
    port.AddMethodHandler(sink.Method());
    port.SetAvailThreshold(1);
    // Cycles 0, 10, and so on up to 1990 (200 in all) close with traffic in both directions.
    if (cycle % 10 == 0) {
      // Some cycles close while traffic flows both ways.
      ASSERT_EQ(Write(port, "out"), 0);
      SendFromFarEnd(pty, "in");
    }
    port.ClosePort();
    // Work that the close left queued runs while this cycle's port and sink still exist.
    owner.executor.RunPending();
  }
  // The master is drained of the bytes the cycles wrote, without waiting.
  testsupport::readMaster(pty, 1u << 20, 0ms);
  EXPECT_EQ(CountEntries("/proc/self/fd"), fds);
  // A joined thread can linger in the task list for a moment while the kernel reaps it.
  EXPECT_TRUE(testsupport::WaitUntil(
      [threads] { return CountEntries("/proc/self/task") <= threads; }, kArrives));
  // The count is checked again after the wait, so a thread count that ended up above the baseline
  // still fails.
  EXPECT_EQ(CountEntries("/proc/self/task"), threads);
  EXPECT_TRUE(owner.failures.empty());
}

}  // namespace
}  // namespace portlib
