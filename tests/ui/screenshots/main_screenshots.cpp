// The main window in both modes with its menus opened, the about box, and the boxes the start
// can end with.
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

#include <memory>

#include "program_sandbox.h"
#include "screenshots.h"
#include "scripted_target.h"
#include "ui/dialogs/about_form.h"
#include "ui/main/main_texts.h"
#include "ui/main/tool_icons.h"
#include "ui/widgets/message_box.h"

namespace {

void SaveMenus(uitest::ScreenshotSink& sink, ui::TMainForm& window, const QString& prefix) {
  window.UpdateActions();
  const ui::MainActions& actions = window.Actions();
  for (QMenu* menu : {actions.file, actions.communication, actions.tools, actions.help}) {
    if (!menu->menuAction()->isVisible()) continue;
    sink.Save(menu, prefix + menu->objectName());
    menu->hide();
  }
}

// A mode that runs every command, with a unit selected: the menus as a user mostly sees them.
void RunEverything(uitest::ScriptedTarget& target, uitest::ProgramSandbox& sandbox) {
  for (int c = 0; c <= static_cast<int>(ui::Command::OpenFile); ++c)
    target.runs.insert(static_cast<ui::Command>(c));
  target.selected = ui::NodeKind::Unit;
  sandbox.Options.installMode = [&target](ui::TMainForm& window, ui::ProgramServices&) {
    window.SetCommandTarget(&target);
    window.SetTerminalOpener([](int) {});
  };
}

}  // namespace

K762_SCREENSHOTS(main) {
  {
    // The program in system mode as it starts: a new system.
    uitest::ProgramSandbox sandbox;
    ui::StartResult system = sandbox.Start({});
    sink.Save(&system.program->Window(), "main_system_empty");
  }
  {
    uitest::ProgramSandbox sandbox;
    uitest::ScriptedTarget target;
    RunEverything(target, sandbox);
    sandbox.WriteRecentFiles({"/srv/plant/north.762S", "/srv/plant/south & east.762S"});
    ui::StartResult system = sandbox.Start({});
    sink.Save(&system.program->Window(), "main_system");
    SaveMenus(sink, system.program->Window(), "main_system_menu_");

    ui::TForm_About about(system.program->Ini());
    sink.Save(&about, "about");
  }
  {
    uitest::ProgramSandbox sandbox;
    uitest::ScriptedTarget target;
    RunEverything(target, sandbox);
    ui::StartResult single = sandbox.Start({"/single"});
    sink.Save(&single.program->Window(), "main_single");
    SaveMenus(sink, single.program->Window(), "main_single_menu_");
  }

  // The tool bar's drawn icons, large, as shown and greyed.
  QWidget icons;
  auto* grid = new QGridLayout(&icons);
  for (int i = 0; i <= static_cast<int>(ui::ToolIcon::Advanced); ++i) {
    const QIcon icon = ui::DrawnToolIcon(static_cast<ui::ToolIcon>(i));
    for (int row = 0; row < 2; ++row) {
      auto* label = new QLabel(&icons);
      label->setPixmap(icon.pixmap(QSize(48, 48), row == 0 ? QIcon::Normal : QIcon::Disabled));
      grid->addWidget(label, row, i);
    }
  }
  sink.Save(&icons, "tool_icons");

  using model::MessageButtons;
  using model::MessageKind;
  std::unique_ptr<QMessageBox> usage(ui::CreateMessageBox(
      nullptr, MessageKind::Information, MessageButtons::Ok, ui::MainTexts::kUsage));
  sink.Save(usage.get(), "start_usage");
  std::unique_ptr<QMessageBox> running(
      ui::CreateMessageBox(nullptr, MessageKind::Warning, MessageButtons::OkCancel,
                           ui::MainTexts::AlreadyRunning("762RM Configuration System Utility")));
  sink.Save(running.get(), "start_already_running");
}
