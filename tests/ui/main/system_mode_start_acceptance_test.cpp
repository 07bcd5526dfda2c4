// System mode started with a system file named on the command line: the file is opened into the
// tree and kept in the recent files with its whole path, so the File menu opens it again from any
// folder.
#include <QAction>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modal_script.h"
#include "program_sandbox.h"
#include "ui/main/main_form.h"
#include "ui/main/program_start.h"
#include "ui/system/system_tree.h"
#include "ui_test_support.h"

namespace {

using uitest::ModalScript;

// A run of the program that saves a system of two units as the file, and leaves no recent file.
void SaveSystemOfTwoUnits(uitest::ProgramSandbox& sandbox, const std::filesystem::path& file) {
  {
    ui::StartResult first = sandbox.Start({});
    ASSERT_NE(first.program, nullptr);
    auto* tree = first.program->Window().findChild<ui::TFrame_Connections*>();
    for (int i = 0; i < 2; ++i) tree->AddUnitNode();
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    ASSERT_TRUE(tree->SaveSystemFileAs());
    ASSERT_TRUE(script.Finished());
  }
  sandbox.WriteRecentFiles({});
}

// A system file named on the command line is opened at the start, into the tree, and becomes
// the first recent file.
TEST(SystemModeStart, OpensTheCommandLineFile) {
  uitest::ProgramSandbox sandbox;
  const std::filesystem::path file = sandbox.Folder() / "plant.762S";
  ASSERT_NO_FATAL_FAILURE(SaveSystemOfTwoUnits(sandbox, file));
  ui::StartResult started = sandbox.Start({file.string()});
  ASSERT_NE(started.program, nullptr);
  auto* tree = started.program->Window().findChild<ui::TFrame_Connections*>();
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree->UnitCount() == 2; }));
  EXPECT_EQ(started.program->Window().windowTitle().toStdString(), "762RM " + file.string());
  EXPECT_EQ(started.program->RecentFiles().RecentFiles, (std::vector<std::string>{file.string()}));
  EXPECT_TRUE(tree->IsSaved());
}

// The current folder changed for the life of the object.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() { std::filesystem::current_path(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// A file named on the command line relative to the folder the program started in is kept in
// the recent files with its whole path: started from elsewhere later, the File menu still
// opens it.
TEST(SystemModeStart, ARelativeCommandLineFileIsRecentWithItsWholePath) {
  uitest::ProgramSandbox sandbox;
  const std::filesystem::path folder = sandbox.Folder() / "work";
  const std::filesystem::path file = folder / "plant.762S";
  std::filesystem::create_directories(folder);
  ASSERT_NO_FATAL_FAILURE(SaveSystemOfTwoUnits(sandbox, file));
  const CurrentFolder startedIn(folder);
  ui::StartResult started = sandbox.Start({"plant.762S"});
  ASSERT_NE(started.program, nullptr);
  auto* tree = started.program->Window().findChild<ui::TFrame_Connections*>();
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return tree->UnitCount() == 2; }));
  EXPECT_EQ(started.program->RecentFiles().RecentFiles, (std::vector<std::string>{file.string()}));

  const CurrentFolder elsewhere(sandbox.Folder());
  ASSERT_TRUE(tree->NewSystem());
  ASSERT_EQ(tree->UnitCount(), 0);
  QAction* recent = started.program->Window().findChild<QAction*>("MenuFileName1");
  ASSERT_NE(recent, nullptr);
  ASSERT_TRUE(recent->isVisible());
  ModalScript script;  // no message: the file is found
  recent->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree->UnitCount(), 2);
  EXPECT_EQ(tree->GetSystemFileName(), file.string());
}

}  // namespace
