#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "recording_host.h"
#include "scoped_env.h"
#include "wait_until.h"

namespace modeltest {

// Waits for silence cut to a quarter (about a second per line), for tests in which a silent or
// faulty unit makes the model wait them out; an answering unit still has ample time.
inline model::ProtocolTimings ShortTimings() {
  return model::ProtocolTimings::Production().Scaled(4);
}
// Waits cut to a twentieth, for tests in which nothing is to arrive in time at all.
inline model::ProtocolTimings SilenceTimings() {
  return model::ProtocolTimings::Production().Scaled(20);
}

// The remote unit of the fake's radio network, the repeater on the way and the path along which
// the local unit dials it.
inline constexpr int kRemoteAddress = 12;
inline constexpr int kRepeaterAddress = 3;
inline constexpr const char* kDialPath = "3,12";
// The serial numbers the fake's local and remote unit report.
inline constexpr std::int64_t kLocalSerial = 1234567890;
inline constexpr std::int64_t kRemoteSerial = 10000000012;

// Unit models against a fake modem on COM7: `local` on its cable, and `remote`, the unit with
// address 12 reached through it over the radio by way of the repeater 3. The link is opened the
// way the wrappers of the unit operations open it; a radio session is set up on the fake and in
// the models the way a dial leaves it.
class UnitOnFakeModem : public ::testing::Test {
 protected:
  UnitOnFakeModem() {
    local.OwnLink->CommPort = 7;
    modem.edit([](testsupport::RadioNetwork& network) {
      network.addRemote(kRepeaterAddress);
      network.addRemote(kRemoteAddress);
    });
  }

  void openLocal(const model::ProtocolTimings& timings = model::ProtocolTimings::Production(),
                 model::TConnectionChannel channel = model::TConnectionChannel::ConfigPort) {
    local.Timings = timings;
    local.ConnectionChannel = channel;
    ASSERT_TRUE(local.OpenPort(channel));
    ASSERT_TRUE(local.Link->Open());
    ASSERT_TRUE(local.CheckDestination());
  }

  void openRemote(const model::ProtocolTimings& timings = model::ProtocolTimings::Production()) {
    ASSERT_NO_FATAL_FAILURE(joinRemoteSession(timings));
    ASSERT_TRUE(remote.OpenPort(model::TConnectionChannel::OverRadio));
    ASSERT_TRUE(remote.Link->Open());
    ASSERT_TRUE(remote.CheckDestination());
  }

  // `local` as the unit operations find it: closed, on its channel, its configuration belonging
  // to the fake's local unit (serial number and radio board), so the wrappers open it themselves.
  void useLocal(const model::ProtocolTimings& timings = model::ProtocolTimings::Production(),
                model::TConnectionChannel channel = model::TConnectionChannel::ConfigPort) {
    local.Timings = timings;
    local.ConnectionChannel = channel;
    local.StoredIdentity.SerialNumber = kLocalSerial;
    local.StoredIdentity.RadioBoardType = 0;  // "Q310W"
    local.StoredIdentity.RadioVariant = 1;
  }

  // `remote` as the unit operations find it after a dial: the fake in a session with it, the
  // local unit's dial path set, the link closed.
  void useRemote(const model::ProtocolTimings& timings = model::ProtocolTimings::Production()) {
    ASSERT_NO_FATAL_FAILURE(joinRemoteSession(timings));
    remote.StoredIdentity.SerialNumber = kRemoteSerial;
  }

  // The fake in a session with the remote unit, reached over the radio through `local`.
  void joinRemoteSession(const model::ProtocolTimings& timings) {
    modem.startSession(kRemoteAddress);
    ASSERT_TRUE(local.DialPath.SetText(kDialPath));
    local.ConnectedAddress = kRemoteAddress;
    remote.ViaUnit = &local;
    remote.ConnectionChannel = model::TConnectionChannel::OverRadio;
    remote.Timings = timings;
  }

  // What the program sent, once the fake has taken all of it in: a last byte written without
  // awaiting an answer (an ESC, the CR that ends a stream) may still be on its way.
  std::string received() const {
    EXPECT_TRUE(modem.waitUntilHandled());
    return modem.transcript().received();
  }
  std::vector<std::string> commands() const {
    EXPECT_TRUE(modem.waitUntilHandled());
    return modem.transcript().commandLines();
  }

  // Reads and drops what the unit still sends until it falls silent, so that what is left of an
  // answer nobody awaited is no answer to the next command.
  static void drain(model::TK762Runit& unit) {
    constexpr int kMaxChunk = 1120;
    constexpr std::chrono::milliseconds kSilence{100};
    constexpr std::chrono::milliseconds kMaxChunkTime{5000};
    const int silence = static_cast<int>(kSilence.count());
    std::string rest;
    while (unit.Link->ReadWithTimeouts(rest, kMaxChunk, silence, silence,
                                       static_cast<int>(kMaxChunkTime.count())) > 0) {
    }
  }

  // Waits until the fake has sent the tail and it waits unread at the program's end of the line,
  // as the answer to a command sent without waiting for it does.
  void waitForUnreadAnswer(const std::string& tail) {
    const auto waiting = [&] {
      return modem.transcript().sent().ends_with(tail) && modem.unread() >= tail.size();
    };
    ASSERT_TRUE(testsupport::WaitUntil(waiting))
        << "sent: " << modem.transcript().sent() << "\nunread: " << modem.unread() << " bytes";
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(7)};
  RecordingHost host;
  model::TK762Runit local{host};
  model::TK762Runit remote{host};
};

}  // namespace modeltest
