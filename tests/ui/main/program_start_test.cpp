// The program's start as main() runs it, on a copy of the built INI set: the stops of broken INI
// files, the command line, the single-instance warning, and the file named on the command line.
#include "ui/main/program_start.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/unit/unit_model.h"
#include "portlib/socket_library.h"
#include "modal_script.h"
#include "port_holder.h"
#include "program_sandbox.h"
#include "scoped_env.h"
#include "scripted_target.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;

const char kTitle[] = "762RM Configuration System Utility";
const char kMutexID[] = "KARVO_762RM_Configuration_Utility";
const char kAlreadyRunning[] =
    "The 762RM Configuration System Utility is already running!!!\n\nOpening the same "
    "configuration file twice may result in the LOSS OF DATA\nand is NOT RECOMMENDED\n\n"
    "Continue?";

bool AnyMainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QStringLiteral("MainForm")) return true;
  return false;
}

struct StopCase {
  const char* name;
  std::function<void(uitest::ProgramSandbox&)> breakIt;
  std::vector<std::string> arguments;
  const char* message;
};

const StopCase kStops[] = {
    {"mode2_removed",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "OPP_MODE", "MODE2", std::nullopt); },
     {}, "Application INI file is invalid or missing"},
    {"main_ini_missing", [](auto& f) { f.RemoveAppFile("k762cfg.INI"); }, {},
     "Application INI file is invalid or missing"},
    {"blank_title", [](auto& f) { f.SetIniValue("k762cfg.INI", "Application", "Title", "   "); },
     {}, "Application INI file is invalid or missing"},
    {"bad_config_tag",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "ProjectFile", "ConfigTag", "1bad"); },
     {}, "Invalid config XML root tag name"},
    {"missing_icon",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "Application", "IconFile", "missing.png"); },
     {}, "Icon file error"},
    {"icon_not_a_picture",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "Application", "IconFile", "k762cfg_WIN.INI"); },
     {}, "Icon file error"},
    {"empty_reg_prog",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "Application", "RegProg", ""); },
     {}, "Registry key error"},
    {"extension_without_dot",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "ProjectFile", "FileExtension", "762S"); },
     {}, "Invalid configured file extension"},
    {"empty_mutex_id_in_system_mode",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "Application", "MutextID", ""); },
     {}, "Application INI file is invalid or missing"},
    // The INI is read before the command line, so its stop comes before the usage box.
    {"usage_after_a_broken_ini",
     [](auto& f) { f.SetIniValue("k762cfg.INI", "Application", "RegKeyBase", " "); },
     {"/?"}, "Registry key error"},
};

TEST(ProgramStart, BrokenIniFilesStopWithOneErrorBox) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(c.name);
    uitest::ProgramSandbox sandbox;
    c.breakIt(sandbox);
    uitest::ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    const ui::StartResult result = sandbox.Start(c.arguments);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result.program, nullptr);
    EXPECT_EQ(result.stopMessage, c.message);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(AnyMainWindow());
    EXPECT_EQ(portlib::TZlSocketLibrary::StartupCount(), 0) << "a stopped start releases it";
  }
}

// The socket layer is started once with the program and released at its end, also when a
// second program runs in the same process for a while.
TEST(ProgramStart, TheSocketLayerRunsOnceWhileTheProgramRuns) {
  using portlib::TZlSocketLibrary;
  ASSERT_EQ(TZlSocketLibrary::StartupCount(), 0);
  uitest::ProgramSandbox sandbox;
  {
    const ui::StartResult first = sandbox.Start({"/single"});
    ASSERT_NE(first.program, nullptr);
    EXPECT_EQ(TZlSocketLibrary::StartupCount(), 1);
    EXPECT_NE(TZlSocketLibrary::Api(), nullptr);
    EXPECT_EQ(first.program->LinkedUnits().DeviceSocket().StartupResult(), 0);
    EXPECT_EQ(first.program->LinkedUnits().PacketManagers().Count(), 0u);
    {
      const ui::StartResult second = sandbox.Start({"/single"});
      ASSERT_NE(second.program, nullptr);
      EXPECT_EQ(TZlSocketLibrary::StartupCount(), 1);
      EXPECT_EQ(&second.program->LinkedUnits(), &first.program->LinkedUnits());
    }
    EXPECT_EQ(TZlSocketLibrary::StartupCount(), 1) << "still held by the first program";
    EXPECT_NE(TZlSocketLibrary::Api(), nullptr);
  }
  EXPECT_EQ(TZlSocketLibrary::StartupCount(), 0);
  EXPECT_EQ(TZlSocketLibrary::Api(), nullptr);
}

TEST(ProgramStart, EmptyMutexIdStopsOnlySystemMode) {
  uitest::ProgramSandbox sandbox;
  sandbox.SetIniValue("k762cfg.INI", "Application", "MutextID", "");
  uitest::ModalScript script;
  const ui::StartResult result = sandbox.Start({"/single"});
  EXPECT_TRUE(script.Finished());
  ASSERT_NE(result.program, nullptr);
  EXPECT_FALSE(result.program->Window().SystemMode());
}

TEST(ProgramStart, UsageBoxEndsTheProgram) {
  for (const char* argument : {"/?", "/h", "/H"}) {
    SCOPED_TRACE(argument);
    uitest::ProgramSandbox sandbox;
    uitest::ModalScript script;
    script.Message("A path/file name may be specified on the command line.", MessageAnswer::Ok,
                   MessageKind::Information);
    const ui::StartResult result = sandbox.Start({"north.762S", argument});
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result.program, nullptr);
    EXPECT_EQ(result.exitCode, 0);
  }
}

TEST(ProgramStart, ModesFromTheCommandLine) {
  uitest::ProgramSandbox sandbox;
  for (const auto& [arguments, system] :
       std::vector<std::pair<std::vector<std::string>, bool>>{
           {{}, true}, {{"/SINGLE"}, false}, {{"/Single"}, false}}) {
    const ui::StartResult result = sandbox.Start(arguments);
    ASSERT_NE(result.program, nullptr);
    ui::TMainForm& window = result.program->Window();
    EXPECT_EQ(window.SystemMode(), system);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Actions().tools->menuAction()->isVisible(), system);
    EXPECT_EQ(window.minimumSize() == window.maximumSize(), !system);
    EXPECT_EQ(window.windowTitle().toStdString(), kTitle);
  }
}

TEST(ProgramStart, EveryUnitModelGetsTheSandboxTimings) {
  uitest::ProgramSandbox sandbox;
  const ui::StartResult result = sandbox.Start({"/single"});
  ASSERT_NE(result.program, nullptr);
  const auto unit = result.program->Services().NewUnit();
  const model::ProtocolTimings shortened =
      model::ProtocolTimings::Production().Scaled(uitest::ProgramSandbox::kTimingDivisor);
  EXPECT_EQ(unit->Timings.For(0).firstLine, shortened.For(0).firstLine);
  EXPECT_LT(unit->Timings.For(0).firstLine, model::ProtocolTimings::Production().For(0).firstLine);
}

// The lock file of the single-instance check, held by another process as a second copy of the
// program would hold it.
class HeldInstanceLock {
 public:
  HeldInstanceLock() : path_(platform::NamedMutex::lockFileFor(kMutexID)) {
    std::ofstream touch(path_);
    holder_.emplace(path_.string(), testsupport::PortHolder::Holder::ChildProcess);
  }

 private:
  std::filesystem::path path_;
  std::optional<testsupport::PortHolder> holder_;
};

TEST(ProgramStart, SecondCopyInSystemModeWarns) {
  uitest::ProgramSandbox sandbox;
  HeldInstanceLock another;
  {
    uitest::ModalScript script;
    script.Message(kAlreadyRunning, MessageAnswer::Cancel, MessageKind::Warning);
    const ui::StartResult result = sandbox.Start({});
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result.program, nullptr);
    EXPECT_FALSE(AnyMainWindow());
  }
  {
    uitest::ModalScript script;
    script.Message(kAlreadyRunning, MessageAnswer::Ok, MessageKind::Warning);
    const ui::StartResult result = sandbox.Start({});
    EXPECT_TRUE(script.Finished());
    ASSERT_NE(result.program, nullptr);
    EXPECT_TRUE(result.program->Window().SystemMode());
  }
  uitest::ModalScript script;
  const ui::StartResult single = sandbox.Start({"/single"});
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(single.program, nullptr);
}

// Asking for the usage while another copy holds the lock only shows the usage: never the
// warning about a second copy, nor a window.
TEST(ProgramStart, TheUsageBesideAnotherCopyIsShownWithoutTakingTheLock) {
  uitest::ProgramSandbox sandbox;
  HeldInstanceLock another;
  for (const char* argument : {"/?", "/h"}) {
    SCOPED_TRACE(argument);
    uitest::ModalScript script;  // the usage box alone: a warning would be unexpected
    script.Message("A path/file name may be specified on the command line.", MessageAnswer::Ok,
                   MessageKind::Information);
    const ui::StartResult result = sandbox.Start({argument});
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result.program, nullptr);
    EXPECT_EQ(result.exitCode, 0);
  }
}

TEST(ProgramStart, FirstCopyHoldsTheLockForItsLife) {
  uitest::ProgramSandbox sandbox;
  const ui::StartResult first = sandbox.Start({});
  ASSERT_NE(first.program, nullptr);
  uitest::ModalScript script;
  script.Message(kAlreadyRunning, MessageAnswer::Cancel, MessageKind::Warning);
  EXPECT_EQ(sandbox.Start({}).program, nullptr);
  EXPECT_TRUE(script.Finished());
}

// A lock that cannot be taken says nothing about another copy: the start says what failed, and
// the program starts.
TEST(ProgramStart, ALockThatCannotBeTakenSaysWhyAndStarts) {
  uitest::ProgramSandbox sandbox;
  // No runtime folder, and a file where the lock's other folder, the store's, would be.
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  const std::filesystem::path storeFolder = sandbox.ConfigFolder() / "k762config";
  std::ofstream(storeFolder) << "not a folder";
  uitest::ModalScript script;
  script.Message(std::string("The ") + kTitle +
                     " cannot check whether another copy of it is running: Cannot create " +
                     storeFolder.string() +
                     ": File exists\r\n\r\nThe program starts without this check.",
                 MessageAnswer::Ok, MessageKind::Warning);
  const ui::StartResult result = sandbox.Start({});
  EXPECT_TRUE(script.Finished());
  ASSERT_NE(result.program, nullptr);
  EXPECT_TRUE(result.program->Window().SystemMode());
}

// A per-user store that is no small regular file (a link to /dev/zero, a pipe) is neither read
// nor written over: the program starts on its defaults and says so on its error stream, once;
// the recent files it would keep there are not kept.
TEST(ProgramStart, AStoreThatIsNoSmallRegularFileLeavesTheDefaults) {
  const auto pipe = [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); };
  const struct {
    const char* name;
    const char* store;
    std::function<void(const std::filesystem::path&)> make;
    bool holdsRecentFiles;
  } cases[] = {
      {"port_map_is_a_link_to_dev_zero", "k762config.ini",
       [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); }, false},
      {"port_map_is_a_pipe", "k762config.ini", pipe, false},
      {"recent_files_are_a_pipe", "Software.KARVO.762RM Configuration.ini", pipe, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::ProgramSandbox sandbox;
    testsupport::ScopedEnv ports("K762_PORTS", std::nullopt);
    const std::filesystem::path store = sandbox.ConfigFolder() / "k762config" / c.store;
    std::filesystem::create_directories(store.parent_path());
    c.make(store);
    const auto kind = std::filesystem::symlink_status(store).type();
    testing::internal::CaptureStderr();
    const ui::StartResult result = sandbox.Start({});
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(result.program, nullptr);
    EXPECT_TRUE(result.program->Window().isVisible());
    EXPECT_NE(said.find(store.string()), std::string::npos) << said;
    EXPECT_EQ(said.find(store.string()), said.rfind(store.string())) << said;
    EXPECT_NE(said.find(c.holdsRecentFiles ? "starts with default settings"
                                           : "the ports it maps are not used"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("as it is"), std::string::npos) << said;
    result.program->RecentFiles().AddRecentFile("/srv/north.762S");
    EXPECT_EQ(result.program->RecentFiles().Save(), !c.holdsRecentFiles);
    EXPECT_EQ(std::filesystem::symlink_status(store).type(), kind);
  }
}

// The file named on the command line goes to the mode's OpenFile once, after the first show.
class CommandLineFileTest : public testing::Test {
 protected:
  ui::StartResult Start(const std::vector<std::string>& arguments) {
    target_.runs = {ui::Command::OpenFile};
    sandbox_.Options.installMode = [this](ui::TMainForm& window, ui::ProgramServices&) {
      window.SetCommandTarget(&target_);
    };
    return sandbox_.Start(arguments);
  }

  uitest::ProgramSandbox sandbox_;
  uitest::ScriptedTarget target_;
};

TEST_F(CommandLineFileTest, AbsolutePathIsLoadedAfterTheFirstShow) {
  const std::string file = (sandbox_.Folder() / "plant" / "north.762S").string();
  const ui::StartResult result = Start({file, "/tmp/second.762S"});
  ASSERT_NE(result.program, nullptr);
  EXPECT_TRUE(result.program->Window().SystemMode());
  EXPECT_TRUE(target_.ran.empty());
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return !target_.ran.empty(); }));
  // The second file is never loaded: a while later, the first is still the only one.
  QTest::qWait(50);
  ASSERT_EQ(target_.ran.size(), 1u);
  EXPECT_EQ(target_.ran[0].command, ui::Command::OpenFile);
  EXPECT_EQ(target_.ran[0].args.file, file);
}

TEST_F(CommandLineFileTest, SingleModeSwitchAfterTheFile) {
  const ui::StartResult result = Start({"x.762", "/Single"});
  ASSERT_NE(result.program, nullptr);
  EXPECT_FALSE(result.program->Window().SystemMode());
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return !target_.ran.empty(); }));
  EXPECT_EQ(target_.ran[0].args.file, "x.762");
}

TEST_F(CommandLineFileTest, FileThatFailsToLoadLeavesTheProgramRunning) {
  target_.result = false;
  const ui::StartResult result = Start({"/nowhere/north.762S"});
  ASSERT_NE(result.program, nullptr);
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return !target_.ran.empty(); }));
  EXPECT_TRUE(result.program->Window().isVisible());
  EXPECT_EQ(result.program->Window().windowTitle().toStdString(), kTitle);
}

// System mode loads the command line's file into its tree; one that is not there says so, and
// the program runs on with a new system.
TEST(ProgramStart, MissingCommandLineFileSaysSo) {
  uitest::ProgramSandbox sandbox;
  uitest::ModalScript script;
  script.Message("Error Opening File: /srv/north.762S: No such file or directory",
                 MessageAnswer::Ok, MessageKind::Error);
  const ui::StartResult result = sandbox.Start({"/srv/north.762S"});
  EXPECT_TRUE(script.Finished());
  ASSERT_NE(result.program, nullptr);
  EXPECT_TRUE(result.program->Window().isVisible());
}

}  // namespace
