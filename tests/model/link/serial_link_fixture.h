#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "model/link/serial_link.h"
#include "model/unit/unit_host.h"
#include "pty_io.h"
#include "pty_pair.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace serialtest {

// A host that counts its pumps and can act on each one (as a user's click would).
class ScriptedHost : public model::NullUnitHost {
 public:
  void pumpEvents() override {
    ++pumps;
    if (onPump) onPump(pumps);
  }
  int pumps = 0;
  std::function<void(int)> onPump;
};

// A link on COM7, which K762_PORTS maps to the slave side of a pty pair; the master side is the
// modem. The link is set up as the unit model does it: 9600 8N1.
class SerialLinkTest : public ::testing::Test {
 protected:
  SerialLinkTest()
      : ports_("K762_PORTS", "7=" + pty_.slavePath() + ";8=/dev/null;9=" +
                                 (dir_.path() / "absent").string()),
        link_(host_) {
    configure(link_, 7);
  }

  static void configure(model::TVVComm2& link, int port) {
    link.CommPort = port;
    link.BaudRate = model::TBaudRate::___9600;
    link.Parity = model::TParity::None;
    link.DataBits = model::TDataBits::_8;
    link.StopBits = model::TStopBits::_1;
  }

  void feed(std::string_view bytes) { testsupport::feedSlave(pty_, bytes); }

  // Writes one byte of the text to the modem side on each pump, as a slow modem would send.
  void trickleOnPumps(std::string text) {
    host_.onPump = [this, text](int pump) {
      const char c = text[static_cast<std::size_t>(pump - 1) % text.size()];
      (void)!::write(pty_.masterFd(), &c, 1);
    };
  }

  template <typename Call>
  static std::chrono::steady_clock::duration timed(Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::steady_clock::now() - start;
  }

  testsupport::TempDir dir_;
  testsupport::PtyPair pty_;
  testsupport::ScopedEnv ports_;
  ScriptedHost host_;
  model::TVVComm2 link_;
};

}  // namespace serialtest
