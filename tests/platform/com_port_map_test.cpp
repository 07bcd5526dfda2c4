/*
 * Tests how COM numbers are given to serial devices, in a temporary tree that stands for /dev,
 * /sys and the user's config folder. The fixture builds that tree and passes its paths to
 * ComPortMap through ComPortSources; each test then checks ports(), devicePath(), presentPorts()
 * and problems(). Three sources are tried: a default rule over the devices found, a user map saved
 * in the user store under "Ports", and an override string that replaces both. The last test checks
 * that currentSources() reads the override and the store's path from the environment.
 */
#include "platform/com_port_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/user_store.h"
#include "scoped_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::ComPort;
using platform::ComPortMap;
using platform::ComPortSources;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// A fake /dev and /sys tree with the serial devices of a typical machine.
class ComPortMapTest : public ::testing::Test {
 protected:
  ComPortMapTest() {
    // ttyUSB10 is made before ttyUSB1 and ttyUSB0, so the expected order shows that the ports are
    // sorted, not taken in the order made; ttyUSBx, tty0 and null are never listed.
    for (const char* device :
         {"ttyS0", "ttyS1", "ttyS2", "ttyS31", "ttyS32", "ttyUSB10", "ttyUSB1", "ttyUSB0",
          "ttyACM0", "ttyUSBx", "tty0", "null"})
      dir_.write(fs::path("dev") / device, "");
    // A ttyS device is listed only when its type file holds a non-zero value.
    dir_.write("sys/class/tty/ttyS0/type", "4\n");   // a 16550A
    dir_.write("sys/class/tty/ttyS1/type", "0\n");   // a phantom line with no UART
    dir_.write("sys/class/tty/ttyS31/type", "4\n");
    // ttyS n would be COM n+1, so ttyS31 is COM32 and ttyS32 would be COM33.
    dir_.write("sys/class/tty/ttyS32/type", "4\n");  // past COM32: not a default port
    // ttyS2 has no type at all: not listed either.
  }

  ComPortSources sources() const {
    ComPortSources s;
    // writeUserMap saves to this same file, so the map a test writes is the one ComPortMap reads.
    s.userStoreFile = dir_.path() / "config" / "k762config.ini";
    s.devRoot = dir_.path() / "dev";
    s.sysRoot = dir_.path() / "sys";
    return s;
  }

  std::string dev(const std::string& name) const { return (dir_.path() / "dev" / name).string(); }

  void writeUserMap(const std::vector<std::pair<std::string, std::string>>& entries) const {
    platform::UserStore store(sources().userStoreFile);
    for (const auto& [key, path] : entries) store.setValue("Ports", key, path);
    store.save();
  }

  TempDir dir_;
};

TEST_F(ComPortMapTest, DefaultRuleListsRealUartsThenUsbAdaptersFromCom33) {
  const ComPortMap map(sources());
  // ttyS0 and ttyS31 become COM1 and COM32; the USB and ACM adapters then count up from 33:
  // ttyUSB0, ttyUSB1, ttyUSB10, ttyACM0 give 33 to 36.
  EXPECT_EQ(map.ports(), (std::vector<ComPort>{{1, dev("ttyS0")},
                                               {32, dev("ttyS31")},
                                               {33, dev("ttyUSB0")},
                                               {34, dev("ttyUSB1")},
                                               {35, dev("ttyUSB10")},
                                               {36, dev("ttyACM0")}}));
  EXPECT_EQ(map.devicePath(34), dev("ttyUSB1"));
  // COM2 is empty because ttyS1 reports type 0.
  EXPECT_EQ(map.devicePath(2), std::nullopt);
  EXPECT_EQ(map.devicePath(0), std::nullopt);
  EXPECT_TRUE(map.problems().empty());
}

TEST_F(ComPortMapTest, UserMapPinsNumbersAndTakesThemFromTheDefaults) {
  fs::create_directories(dir_.path() / "dev" / "serial" / "by-id");
  fs::create_symlink(dev("ttyUSB1"), dev("serial/by-id/usb-FTDI_A1"));
  writeUserMap({{"COM5", dev("serial/by-id/usb-FTDI_A1")},  // ttyUSB1 gets no second number
                {"com33", dev("serial/by-id/usb-absent")},  // USB numbering skips 33
                {"COM1", dev("ttyUSB10")},                  // ttyS0 loses COM1
                {"COMx", "/dev/ttyS9"},
                {"COM0", "/dev/ttyS9"},
                {"COM6", ""}});
  const ComPortMap map(sources());
  // COM33 is pinned, so the adapters start at 34: ttyUSB0 gets 34, ttyUSB1 and ttyUSB10 already
  // have numbers, and ttyACM0 gets 35.
  EXPECT_EQ(map.ports(), (std::vector<ComPort>{{1, dev("ttyUSB10")},
                                               {5, dev("serial/by-id/usb-FTDI_A1")},
                                               {32, dev("ttyS31")},
                                               {33, dev("serial/by-id/usb-absent")},
                                               {34, dev("ttyUSB0")},
                                               {35, dev("ttyACM0")}}));
  // The key "com33" is accepted despite its lower case; the three problems match the three entries
  // that give no port: COMx, COM0 and COM6.
  EXPECT_EQ(map.problems().size(), 3u);
  // Present ports leave out a mapped device that is not there.
  std::vector<int> present;
  for (const ComPort& port : map.presentPorts()) present.push_back(port.number);
  // COM33 drops out because its by-id link does not exist.
  EXPECT_EQ(present, (std::vector<int>{1, 5, 32, 34, 35}));
}

TEST_F(ComPortMapTest, OverrideIsTheWholeMap) {
  writeUserMap({{"COM5", dev("ttyUSB0")}});
  ComPortSources s = sources();
  // Entries are split at ';' and trimmed; the five problems come from LPT1, 0, the second 3,
  // garbage and the empty 9. The first 3 is kept.
  s.override = " 7=" + dev("ttyUSB1") + " ;3=" + dev("ttyACM0") +
               ";;LPT1=/dev/lp0;0=/dev/ttyS0;3=/dev/ttyS1;garbage;9=";
  const ComPortMap map(s);
  EXPECT_EQ(map.ports(), (std::vector<ComPort>{{3, dev("ttyACM0")}, {7, dev("ttyUSB1")}}));
  ASSERT_EQ(map.problems().size(), 5u);
  EXPECT_NE(map.problems()[0].find("LPT1=/dev/lp0"), std::string::npos) << map.problems()[0];

  s.override = "  ";  // set but empty: the other sources hold
  EXPECT_EQ(ComPortMap(s).devicePath(5), dev("ttyUSB0"));
}

TEST_F(ComPortMapTest, CurrentSourcesComeFromTheEnvironment) {
  ScopedEnv config("XDG_CONFIG_HOME", (dir_.path() / "config").string());
  {
    ScopedEnv ports("K762_PORTS", "4=" + dev("ttyUSB0"));
    const ComPortSources s = ComPortMap::currentSources();
    EXPECT_EQ(s.override, "4=" + dev("ttyUSB0"));
    // Without an override path, the store file sits in a k762config folder below XDG_CONFIG_HOME.
    EXPECT_EQ(s.userStoreFile, dir_.path() / "config" / "k762config" / "k762config.ini");
    EXPECT_EQ(ComPortMap::current().ports(), (std::vector<ComPort>{{4, dev("ttyUSB0")}}));
  }
  ScopedEnv noPorts("K762_PORTS", std::nullopt);
  // An unset variable gives no override at all, unlike the blank one above.
  EXPECT_EQ(ComPortMap::currentSources().override, std::nullopt);
}

}  // namespace
