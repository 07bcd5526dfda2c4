#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include "scoped_env.h"
#include "temp_dir.h"

namespace {

using platform::NamedMutex;

TEST(NamedMutex, TellsWhetherTheNameIsHeldUntilItsHolderEnds) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
  EXPECT_EQ(NamedMutex::lockFileFor("Global\\K762 Config"),
            dir.path() / "k762config-Global_K762_Config.lock");
  {
    const NamedMutex first("K762");
    EXPECT_FALSE(first.alreadyExists());
    const NamedMutex second("K762");
    EXPECT_TRUE(second.alreadyExists());
    EXPECT_FALSE(NamedMutex("Other").alreadyExists());
  }
  EXPECT_FALSE(NamedMutex("K762").alreadyExists());
}

}  // namespace
