// The status-light controller on a com port whose device lives in memory: the test plays the
// device's threads and the port's window thread.
#include "portlib/status_lights.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fake_device_dispatcher.h"
#include "wait_until.h"

namespace portlib {
namespace {

using namespace std::chrono_literals;
using testsupport::FakeDeviceDispatcher;

constexpr auto kArrives = 20s;

class TestLight : public TZlLight {
 public:
  // The destructor sends free notifications, which a later test relies on for the controller
  // dropping the light.
  ~TestLight() override { SendFreeNotifications(); }
  bool Lit() const override { return lit; }
  void SetLit(bool value) override { lit = value; }
  bool lit = false;
};

class StatusLightsTest : public ::testing::Test {
 protected:
  // The factory keeps a raw pointer to the fake device, so device stays null until the port calls
  // the factory. Loaded runs after the port is set up.
  StatusLightsTest() {
    port.SetComNumber(1);
    port.SetDispatcherFactory([this](TZlDispatcherOwner& owner) {
      auto made = std::make_unique<FakeDeviceDispatcher>(owner);
      device = made.get();
      return made;
    });
    controller.Loaded();
  }

  // Dispatcher work runs on a thread of its own: a delivery waits for the window thread, which
  // the test thread plays meanwhile.
  template <class Work>
  void Deliver(Work work) {
    // The worker plays the device's thread while the test thread runs the executor as the window
    // thread. Join comes after RunUntil whatever its result, so the worker never outlives the
    // captured flag.
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    executor.RunUntil([&] { return done.load(); }, kArrives);
    worker.join();
  }
  void Receive(std::string_view bytes) {
    device->Receive(bytes);
    Deliver([this] { device->DispatchAll(); });
  }
  void Event(uint32_t word) {
    device->Event(word);
    Deliver([this] { device->DispatchAll(); });
  }
  // Passes over the timers (which count real 55 ms ticks) until the condition holds.
  template <class Condition>
  bool TimersUntil(Condition done) {
    // Each check runs one timer pass on a worker, with 2 ms between checks, until the condition
    // holds or kArrives passes.
    return testsupport::WaitUntil(
        [&] {
          Deliver([this] { device->TimerPass(); });
          return done();
        },
        kArrives, 2ms);
  }
  // The fake device's saved trigger state shows how many timer and status triggers the controller
  // left installed.
  size_t InstalledTriggers() {
    auto state = device->SaveTriggerState();
    return state.Timers.size() + state.Statuses.size();
  }
  // The port's own handlers, which the controller must keep calling.
  void RecordPortHandlers(bool readData) {
    // With readData false the bytes stay unread, which keeps the received-data light on.
    port.SetOnTriggerAvail([this, readData](TZlCustomComPort& p, uint32_t count) {
      passedOn.push_back("avail " + std::to_string(count));
      std::string bytes(count, '\0');
      if (readData)
        p.Dispatcher()->ReadBlock(reinterpret_cast<uint8_t*>(bytes.data()),
                                  static_cast<int32_t>(count));
    });
    port.SetOnTriggerStatus([this](TZlCustomComPort&, uint32_t h) {
      passedOn.push_back("status " + std::to_string(h));
    });
    port.SetOnTriggerTimer([this](TZlCustomComPort&, uint32_t h) {
      passedOn.push_back("timer " + std::to_string(h));
    });
  }
  bool PassedOn(const std::string& what) {
    return std::find(passedOn.begin(), passedOn.end(), what) != passedOn.end();
  }

  // Members are destroyed in reverse order, so the lights go before the controller and their free
  // notifications reach a live controller.
  testsupport::QueueExecutor executor;
  TZlComPort port{executor};
  FakeDeviceDispatcher* device = nullptr;
  TZlSLController controller{&port};
  TestLight cts, dsr, dcd, ring, rxd, error;
  std::vector<std::string> passedOn;
};

TEST_F(StatusLightsTest, WithoutLightsEveryEventReachesThePortsOwnHandlers) {
  RecordPortHandlers(true);
  port.SetOpen(true);
  controller.SetMonitoring(true);
  EXPECT_TRUE(controller.Monitoring());
  // With no lights assigned the controller installs no triggers.
  EXPECT_EQ(InstalledTriggers(), 0u);

  Receive("abc");
  int32_t timer = port.NewTimerTrigger();
  port.ArmTimerTrigger(timer, 1, true);
  ASSERT_TRUE(TimersUntil([&] { return PassedOn("timer " + std::to_string(timer)); }));
  int32_t sent = port.NewStatusTrigger(kStatusOutSent);
  port.ArmStatusTrigger(sent, 0, true);
  port.SendString("x");
  // One timer pass after SendString delivers the sent-status trigger to the port's handler.
  Deliver([this] { device->TimerPass(); });
  EXPECT_EQ(passedOn, (std::vector<std::string>{"avail 3", "timer " + std::to_string(timer),
                                                "status " + std::to_string(sent)}));

  // Switched off, the port has its own handlers back.
  controller.SetMonitoring(false);
  passedOn.clear();
  Receive("d");
  EXPECT_EQ(passedOn, (std::vector<std::string>{"avail 1"}));
}

TEST_F(StatusLightsTest, SwitchingOnWithoutAPortRaises) {
  TZlSLController lone;
  try {
    lone.SetMonitoring(true);
    ADD_FAILURE() << "no exception";
  } catch (const EPortNotAssigned& e) {
    // A controller with no port raises EPortNotAssigned with -1005 and stays off.
    EXPECT_EQ(e.ErrorCode(), -1005);
  }
  EXPECT_FALSE(lone.Monitoring());
}

TEST_F(StatusLightsTest, MonitoringWaitsForTheOpenAndComesBackAfterEveryClose) {
  controller.Lights().SetLight(TLightPlace::CTSLight, &cts);
  controller.Lights().SetLight(TLightPlace::RXDLight, &rxd);
  controller.SetMonitoring(true);
  // The port is still closed, so switching on only leaves monitoring pending.
  EXPECT_FALSE(controller.Monitoring());
  EXPECT_TRUE(controller.MonitorPending());

  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    port.SetOpen(true);
    EXPECT_TRUE(controller.Monitoring());
    EXPECT_FALSE(controller.MonitorPending());
    EXPECT_EQ(InstalledTriggers(), 2u)
        << "a modem-status trigger and the received-data timer, none left over";
    port.SetOpen(false);
    EXPECT_FALSE(controller.Monitoring());
    EXPECT_TRUE(controller.MonitorPending()) << "the close keeps monitoring pending";
  }

  // Switching off while pending withdraws it.
  controller.SetMonitoring(false);
  EXPECT_FALSE(controller.MonitorPending());
  port.SetOpen(true);
  EXPECT_FALSE(controller.Monitoring());
  EXPECT_EQ(InstalledTriggers(), 0u);
}

TEST_F(StatusLightsTest, ReceivedDataLightStaysOnUntilTheInputIsRead) {
  RecordPortHandlers(false);
  controller.Lights().SetLight(TLightPlace::RXDLight, &rxd);
  port.SetOpen(true);
  controller.SetMonitoring(true);

  Receive("abc");
  EXPECT_TRUE(rxd.lit);
  EXPECT_TRUE(PassedOn("avail 3"));
  size_t timers = 0;
  // The wait lasts for two timer deliveries while the three bytes stay unread.
  ASSERT_TRUE(TimersUntil([&] {
    timers = static_cast<size_t>(
        std::count_if(passedOn.begin(), passedOn.end(),
                      [](const std::string& s) { return s.starts_with("timer"); }));
    return timers >= 2;
  }));
  EXPECT_TRUE(rxd.lit) << "unread data keeps it on";

  uint8_t bytes[3];
  // Reading all three bytes empties the input, and the light goes out at a later timer pass.
  ASSERT_EQ(port.Dispatcher()->ReadBlock(bytes, 3), 3);
  EXPECT_TRUE(TimersUntil([&] { return !rxd.lit; }));
}

TEST_F(StatusLightsTest, ModemLinesFollowThePortAndRingGoesOutAfterItsTime) {
  for (auto [place, light] : {std::pair{TLightPlace::CTSLight, &cts},
                              {TLightPlace::DSRLight, &dsr},
                              {TLightPlace::DCDLight, &dcd},
                              {TLightPlace::RINGLight, &ring}})
    controller.Lights().SetLight(place, light);
  controller.SetRingOffTimeout(1);
  port.SetOpen(true);
  // The lines are set before monitoring starts, so the initial state is taken from them.
  device->modemLines = kModemDsr;
  controller.SetMonitoring(true);
  EXPECT_TRUE(dsr.lit) << "lights take the lines' state when monitoring starts";
  EXPECT_FALSE(cts.lit || dcd.lit || ring.lit);

  device->modemLines = kModemCts | kModemDcd;
  // The lights follow the device's lines when the event comes: DSR is no longer set, so its light
  // goes out.
  Event(kEventCts | kEventDsr | kEventRlsd);
  EXPECT_TRUE(cts.lit);
  EXPECT_TRUE(dcd.lit);
  EXPECT_FALSE(dsr.lit);

  Event(kEventRingTrailing);
  EXPECT_TRUE(ring.lit);
  // Only the ring light goes out after its time-out; CTS stays lit.
  EXPECT_TRUE(TimersUntil([&] { return !ring.lit; }));
  EXPECT_TRUE(cts.lit);
}

TEST_F(StatusLightsTest, ALineErrorLightsTheErrorLightForItsTime) {
  controller.Lights().SetLight(TLightPlace::ERRORLight, &error);
  controller.SetErrorOffTimeout(1);
  port.SetOpen(true);
  controller.SetMonitoring(true);
  // The pending error is reported by the event, and the controller takes it, leaving the port's
  // error state at 0.
  device->pendingErrors = kLineParity;
  Event(kEventError);
  EXPECT_TRUE(error.lit);
  EXPECT_EQ(port.LineErrorState(), 0) << "the controller took the error";
  EXPECT_TRUE(TimersUntil([&] { return !error.lit; }));

  // Armed again: the next error lights it again.
  device->pendingErrors = kLineFraming;
  Event(kEventError);
  EXPECT_TRUE(error.lit);
}

TEST_F(StatusLightsTest, LightsAndPortsThatGoAwayAreLeftAlone) {
  auto gone = std::make_unique<TestLight>();
  controller.Lights().SetLight(TLightPlace::RXDLight, gone.get());
  controller.Lights().SetLight(TLightPlace::CTSLight, &cts);
  port.SetOpen(true);
  controller.SetMonitoring(true);
  gone.reset();
  EXPECT_EQ(controller.Lights().Light(TLightPlace::RXDLight), nullptr);
  Receive("x");  // the controller no longer touches the light (the sanitizer would see it)

  auto other = std::make_unique<TZlComPort>(executor);
  other->SetComNumber(1);
  other->SetDispatcherFactory(
      [](TZlDispatcherOwner& owner) { return std::make_unique<FakeDeviceDispatcher>(owner); });
  // The new port is closed, so monitoring becomes pending until it opens.
  controller.SetComPort(other.get());
  EXPECT_EQ(controller.ComPort(), other.get());
  EXPECT_FALSE(controller.Monitoring()) << "the new port is closed";
  EXPECT_TRUE(controller.MonitorPending());
  other->SetOpen(true);
  EXPECT_TRUE(controller.Monitoring());
  // Destroying the port clears the controller's pointer and stops monitoring.
  other.reset();
  EXPECT_EQ(controller.ComPort(), nullptr);
  EXPECT_FALSE(controller.Monitoring());
}

}  // namespace
}  // namespace portlib
