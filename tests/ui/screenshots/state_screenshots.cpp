// The main window in the states users bring it to, in both modes: every operating mode with
// Advanced Mode off and on, on the local page and on the remote page reached over the radio; in
// system mode also a unit with a very long name, and the splitter dragged so that the tree shows
// more of it. The pictures show one state of each kind; the layout check walks them all.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>

#include <string>

#include "fake_modem.h"
#include "fake_system.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "program_sandbox.h"
#include "scoped_env.h"
#include "screenshots.h"
#include "single_mode_radio.h"
#include "splitter_drag.h"
#include "ui/main/main_form.h"
#include "ui/pages/system_settings_page.h"
#include "ui/pages/modem_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_tree.h"
#include "ui_test_support.h"

namespace {

constexpr int kPort = uitest::SingleModeRadio::kPort;
constexpr int kRemote = 12;
// The units' system address, which a system takes from its first unit.
constexpr int kSystemAddress = 18 * 256 + 52;

using model::MessageAnswer;

QAbstractButton* ModeButton(ui::TFrame_Modem& page, const char* name) {
  return page.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// Every operating mode of the page in turn, with Advanced Mode off and then on; the page is left
// in "Auto Online" with Advanced Mode on, the state whose broadcast settings make it largest.
void WalkModes(uitest::ScreenshotSink& sink, ui::TMainForm& window, ui::TFrame_Modem& page,
               const QString& prefix) {
  auto* modes = page.findChild<QButtonGroup*>(QStringLiteral("ButtonGroup_OperatingMode"));
  for (bool advanced : {false, true}) {
    window.RunCommand(ui::Command::AdvancedMode, ui::CommandArgs::State(advanced));
    for (QAbstractButton* button : modes->buttons()) {
      button->click();
      sink.Check(&window, prefix + (advanced ? QStringLiteral("_advanced_")
                                              : QStringLiteral("_")) + button->objectName());
    }
  }
  ModeButton(page, "RadioButton_UnAckAutoConnect")->click();
}

// A remote unit to dial, both units on the system address.
testsupport::RadioNetwork Network() {
  testsupport::RadioNetwork network;
  testsupport::AddRemoteInSystem(network, kRemote, kSystemAddress);
  return network;
}

}  // namespace

K762_SCREENSHOTS(single_states) {
  uitest::SingleModeRadio single(Network());
  ui::TMainForm& window = single.Window();
  ui::TFrame_Modem& local = single.Local();
  sink.Check(&window, "single_states_start");
  local.ReadUnit(false);
  WalkModes(sink, window, local, "single_states_local");
  sink.Save(&window, "single_auto_online_advanced");

  single.Dial(kRemote);
  ui::TFrame_Modem& remote = single.Remote();
  remote.ReadUnit(false);
  WalkModes(sink, window, remote, "single_states_remote");
  sink.Save(&window, "single_remote_auto_online_advanced");
  remote.Unit().Disconnect();
}

K762_SCREENSHOTS(system_states) {
  testsupport::FakeModem modem(Network());
  testsupport::ScopedEnv ports("K762_PORTS", modem.portsEntry(kPort));
  uitest::ProgramSandbox sandbox;
  ui::StartResult started = sandbox.Start({});
  ui::TMainForm& window = started.program->Window();
  auto* tree = window.findChild<ui::TFrame_Connections*>();
  tree->SystemPage().findChild<QSpinBox*>("SpinEdit_SystemAddr")->setValue(kSystemAddress);
  QTreeWidgetItem* unit1 = tree->AddUnitNode();
  QTreeWidgetItem* unit2 = tree->AddUnitNode();
  tree->UnitFrameOfNode(unit1)->SetComPort(kPort);
  tree->UnitFrameOfNode(unit2)->Unit().Edited.Configuration.UnitAddress = kRemote;
  tree->UnitFrameOfNode(unit2)->RefreshControls();
  tree->SelectNode(unit1);
  sink.Check(&window, "system_states_start");
  window.RunCommand(ui::Command::ReadUnit);
  WalkModes(sink, window, *tree->UnitFrameOfNode(unit1), "system_states_local");
  sink.Save(&window, "system_auto_online_advanced");

  {
    uitest::ModalScript script;
    script.Dialog("Form_ConnectionAndAssociation", [](QWidget* dialog) {
      auto* list = dialog->findChild<QTreeWidget*>("ListView_Units");
      const QList<QTreeWidgetItem*> rows = list->findItems("Unit_2", Qt::MatchExactly);
      if (!rows.isEmpty()) list->setCurrentItem(rows.front());
      uitest::ClickButton(dialog, "OK");
    });
    tree->Connections().AddConnection(unit1);
    script.WaitDone();
  }
  if (unit1->childCount() == 1) {
    tree->SelectNode(unit1->child(0));
    uitest::ModalScript script;
    script.Message("Connected to remote unit", MessageAnswer::Ok);
    window.RunCommand(ui::Command::ConfigureOverRadio);
    script.WaitDone();
    if (tree->Connections().Session().Active()) {
      window.RunCommand(ui::Command::ReadUnit);
      WalkModes(sink, window, *tree->UnitFrameOfNode(unit2), "system_states_remote");
      sink.Save(&window, "system_remote_auto_online_advanced");
      tree->Connections().Session().Disconnect(false);
    }
  }

  // A name as long as a user may type: elided where the page shows it, scrolled in the tree.
  tree->RenameUnit(unit1, std::string(300, 'N'));
  tree->SelectNode(unit1);
  sink.Save(&window, "system_long_name");
  uitest::DragSplitter(window.findChild<QSplitter*>("Splitter1"), 400);
  sink.Save(&window, "system_long_name_splitter_dragged");
  tree->RenameUnit(unit1, std::string(32767, 'W'));
  sink.Check(&window, "system_longest_name");
}
