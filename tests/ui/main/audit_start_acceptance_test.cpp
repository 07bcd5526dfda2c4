// The program's start while another copy holds the single-instance lock: asking for the usage
// only shows it, and never the warning about a second copy, nor a window.
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "modal_script.h"
#include "platform/named_mutex.h"
#include "port_holder.h"
#include "program_fixture.h"
#include "ui/main/program_start.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;

const char kMutexID[] = "KARVO_762RM_Configuration_Utility";

TEST(StartBesideAnotherCopy, TheUsageIsShownWithoutTakingTheLock) {
  uitest::ProgramFixture fixture;
  const std::filesystem::path lock = platform::NamedMutex::lockFileFor(kMutexID);
  std::ofstream(lock).flush();
  testsupport::PortHolder another(lock.string(), testsupport::PortHolder::Holder::ChildProcess);
  for (const char* argument : {"/?", "/h"}) {
    SCOPED_TRACE(argument);
    uitest::ModalScript script;  // the usage box alone: a warning would be unexpected
    script.Message("A path/file name may be specified on the command line.", MessageAnswer::Ok,
                   MessageKind::Information);
    const ui::StartResult result = fixture.Start({argument});
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result.program, nullptr);
    EXPECT_EQ(result.exitCode, 0);
  }
}

}  // namespace
