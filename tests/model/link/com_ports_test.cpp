#include "model/link/com_ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "scoped_env.h"
#include "temp_dir.h"

namespace {

TEST(EnumerateComPorts, PresentNumbersAscendingWithoutDuplicates) {
  testsupport::TempDir dir;
  const std::string a = dir.write("a", "").string();
  const std::string b = dir.write("b", "").string();
  // K762_PORTS also names LPT1 (not a port number) and COM4, whose device is not there.
  testsupport::ScopedEnv ports(
      "K762_PORTS", "10=" + a + ";3=" + b + ";3=" + a + ";LPT1=" + b + ";4=" + a + ".absent");
  std::vector<int> found{99};
  model::EnumerateComPorts(found);
  EXPECT_EQ(found, (std::vector<int>{3, 10}));
}

}  // namespace
