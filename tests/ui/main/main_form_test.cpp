/*
 * Tests the program's main window: menus, tool bar, enabling rules, the command lock, save prompts
 * at close, New and drop, recent files, Advanced Mode, the terminal, and how the window sizes
 * itself around the splitter and its pages. The fixture starts the program in a sandbox and hooks
 * the window to a scripted target that records each command it is asked to run and reports
 * selection, session and file state back to the window. ModalScript answers the boxes and dialogs
 * a call raises while the call is still running. Start must come before Window, Find and the other
 * helpers, since they all go through program_.
 */
#include "ui/main/main_form.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "modal_script.h"
#include "program_sandbox.h"
#include "scripted_target.h"
#include "splitter_drag.h"
#include "ui/pages/modem_page.h"
#include "ui/widgets/message_box.h"
#include "ui_test_support.h"
#include "user_reach.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using ui::Command;
using ui::NodeKind;

// The exact prompt, with its \r\n pairs, that New and a dropped file raise when the system is
// unsaved; ModalScript matches the box by this whole text.
const char kSaveToFile[] =
    "The system configuration has not been saved to file\r\n\r\nSave to file?";
// The prompt raised by closing the window or by the Exit command, matched the same way.
const char kSaveBeforeExit[] =
    "The system configuration has not been saved to file\r\n\r\nSave configuration before exit?";

// The program started in a mode with a scripted target that runs every command of the menus.
class MainFormTest : public testing::Test {
 protected:
  // Marks each command value from 0 through OpenFile as run by the target, so no item is disabled
  // merely for lacking a runner. The installMode hook must be set before sandbox_.Start, because
  // the start calls it while it builds the mode.
  ui::TMainForm& Start(const std::vector<std::string>& arguments = {}) {
    for (int c = 0; c <= static_cast<int>(Command::OpenFile); ++c)
      target_.runs.insert(static_cast<Command>(c));
    // The start hands the window to this hook, so commands from menus, buttons and keys reach
    // target_ rather than the mode's own handlers.
    sandbox_.Options.installMode = [this](ui::TMainForm& window, ui::ProgramServices&) {
      window.SetCommandTarget(&target_);
    };
    // program_ owns the Program, so the window reference returned stays valid until the fixture is
    // destroyed.
    program_ = sandbox_.Start(arguments).program;
    EXPECT_TRUE(program_ != nullptr);
    return program_->Window();
  }
  ui::TMainForm& Window() { return program_->Window(); }

  // Defaults to QAction because most names looked up are actions. A missing child is a non-fatal
  // failure, and null is returned to the caller.
  template <class T = QAction>
  T* Find(const char* name) {
    T* found = Window().findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Opens the menu with a click on the menu bar, as the user does; its items are enabled then.
  void OpenMenu(QMenu* menu) {
    // Clicks the centre of the menu's title on the bar; the menu opens through events, hence the
    // wait until it is visible.
    QMenuBar* bar = Window().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(uitest::ProcessEventsUntil([menu] { return menu->isVisible(); }));
  }

  // Object names of the enabled items, in menu order with separators skipped, so expectations
  // compare both which items are enabled and their order.
  std::vector<std::string> EnabledItems(QMenu* menu) {
    std::vector<std::string> enabled;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->isEnabled())
        enabled.push_back(action->objectName().toStdString());
    return enabled;
  }

  uitest::ProgramSandbox sandbox_;
  uitest::ScriptedTarget target_;
  std::unique_ptr<ui::Program> program_;
};

// Captions in order, separators skipped. Actions without text still count, which is why the File
// menu's expectation holds four empty captions for the unused recent-file slots.
std::vector<std::string> Texts(const QList<QAction*>& actions) {
  std::vector<std::string> texts;
  for (QAction* action : actions)
    if (!action->isSeparator()) texts.push_back(action->text().toStdString());
  return texts;
}

TEST_F(MainFormTest, MenusAndToolBarCarryTheirCaptionsHintsAndNames) {
  ui::TMainForm& window = Start();
  EXPECT_EQ(window.objectName(), "MainForm");
  EXPECT_EQ(window.windowTitle(), "762RM Configuration System Utility");
  EXPECT_EQ(Texts(window.menuBar()->actions()),
            (std::vector<std::string>{"&File", "&Communication", "&Tools", "&Help"}));
  const ui::MainActions& actions = window.Actions();
  EXPECT_EQ(Texts(actions.file->actions()),
            (std::vector<std::string>{"&New", "&Open", "&Save", "Save &As", "", "", "", "",
                                      "E&xit"}));
  EXPECT_EQ(Texts(actions.communication->actions()),
            (std::vector<std::string>{
                "&Settings", "&Read Unit", "&Write Unit", "Write Unit (&All)", "Set &Defaults",
                "Read Radio &Statistics", "Read All Communication Statistics",
                "Read Communication Statistics", "R&SSI", "&BER Test", "Configure &Over Radio",
                "Disconnect", "Initialise Serial Number", "Initialise Hardware Revision",
                "Send hang up command", "Send Reset Command", "Open Terminal Window"}));
  EXPECT_EQ(Texts(actions.tools->actions()),
            (std::vector<std::string>{"&Advanced Mode", "&Find", "&Identify Connected Modem",
                                      "Modem Firmware &Versions"}));
  EXPECT_EQ(Texts(actions.help->actions()), (std::vector<std::string>{"&About"}));

  // Tool bar hints in button order. Each button widget must carry its action's object name, which
  // is what lets tests find buttons such as ToolButton_ReadUnit as QToolButton.
  std::vector<std::string> hints;
  for (QAction* action : actions.toolBar->actions()) {
    hints.push_back(action->toolTip().toStdString());
    EXPECT_EQ(actions.toolBar->widgetForAction(action)->objectName(), action->objectName());
  }
  EXPECT_EQ(hints, (std::vector<std::string>{
                       "New", "Open", "Save", "Read", "Write", "Defaults",
                       "Reload Radio Statisitcs", "Help", "Serial Communications Terminal",
                       "Reset Modem", "Advanced Mode (Ctrl+Shift+A)"}));
  // Find fails the test for each name absent from the window, so this loop checks that every
  // listed item exists.
  for (const char* name : {"Menu_New", "Menu_FileOpen", "Menu_FileSave", "Menu_FileSaveAs",
                           "Exit1", "Menu_Settings", "Menu_ReadUnit", "Menu_CommunicationReset",
                           "Menu_Terminal", "MenuAdvanced", "MenuFind", "MenuIdentify",
                           "MenuUnitVersion", "MenuItem_About", "MenuFileNameSep"})
    Find(name);
  Find<QMenu>("Communication1");
  Find<QMenu>("MenuTools");
  Find<QToolButton>("ToolButton_Stats");
  Find<QSplitter>("Splitter1");
  Find<QWidget>("Panel_Connections");
  Find<QScrollArea>("ScrollBox_ModemConfig");
  // Items no command reaches are not built.
  for (const char* dead : {"Menu_IdentifyUnit", "ToolButton_ComSettings", "ToolButton1",
                           "Menu_Options", "Advanced1", "Menu_AutoConfigSearch"})
    EXPECT_EQ(window.findChild<QObject*>(QString::fromLatin1(dead)), nullptr) << dead;
}

TEST_F(MainFormTest, RecentFilesShowTheirNamesAndOpenTheirNumber) {
  // Three files are written, so three of the recent slots are filled and the fourth stays hidden.
  sandbox_.WriteRecentFiles({"/x/a.762S", "/srv/b & c.762S", "/y/d.762S"});
  Start();
  const ui::MainActions& actions = Window().Actions();
  // An ampersand in a file name appears doubled in the caption so it shows literally instead of
  // becoming a mnemonic; LostAmpersands then reports any caption that lost one.
  const std::vector<std::string> captions = {"1: a.762S", "2: b && c.762S", "3: d.762S"};
  for (std::size_t i = 0; i < captions.size(); ++i) {
    EXPECT_TRUE(actions.recentFiles[i]->isVisible());
    EXPECT_EQ(actions.recentFiles[i]->text().toStdString(), captions[i]);
  }
  EXPECT_FALSE(actions.recentFiles[3]->isVisible());
  EXPECT_TRUE(actions.recentSeparator->isVisible());
  EXPECT_EQ(uitest::LostAmpersands(&Window()).join('\n').toStdString(), "");

  OpenMenu(actions.file);
  // The second entry is clicked; its argument is 2, the 1-based number shown in its caption, not
  // the list index 1.
  QTest::mouseClick(actions.file, Qt::LeftButton, {},
                    actions.file->actionGeometry(actions.recentFiles[1]).center());
  ASSERT_EQ(target_.ran.size(), 1u);
  EXPECT_EQ(target_.ran[0].command, Command::OpenRecent);
  EXPECT_EQ(target_.ran[0].args.recentFile, 2);
}

TEST_F(MainFormTest, SingleModeHidesToolsAndRecentFilesInAFixedWindow) {
  sandbox_.WriteRecentFiles({"/x/a.762S"});
  // Single mode has no tree, hence no splitter, and its minimum size equal to its maximum means
  // the user cannot resize it.
  ui::TMainForm& window = Start({"/single"});
  EXPECT_FALSE(window.Actions().tools->menuAction()->isVisible());
  for (QAction* item : window.Actions().recentFiles) EXPECT_FALSE(item->isVisible());
  EXPECT_FALSE(window.Actions().recentSeparator->isVisible());
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_EQ(window.findChild<QSplitter*>(), nullptr);
  EXPECT_FALSE(window.acceptDrops());
}

TEST_F(MainFormTest, CommandsNoOneRunsAreDisabled) {
  ui::TMainForm& window = Start();
  // With neither a target nor a terminal opener, the Communication menu has nothing enabled and
  // only Help stays on the tool bar; Exit and About need neither.
  window.SetCommandTarget(nullptr);
  window.SetTerminalOpener(nullptr);  // the program's start gives it the terminal window
  OpenMenu(window.Actions().communication);
  EXPECT_TRUE(EnabledItems(window.Actions().communication).empty());
  // The open menu is closed so that later checks do not run with a popup showing.
  window.Actions().communication->hide();
  std::vector<std::string> enabledButtons;
  for (QAction* action : window.Actions().toolBar->actions())
    if (action->isEnabled()) enabledButtons.push_back(action->objectName().toStdString());
  EXPECT_EQ(enabledButtons, std::vector<std::string>{"ToolButton_Help"});
  EXPECT_TRUE(Find("Exit1")->isEnabled());
  EXPECT_TRUE(Find("MenuItem_About")->isEnabled());

  // Giving an opener enables the terminal button straight away, without reopening any menu.
  window.SetTerminalOpener([](int) {});
  EXPECT_TRUE(Find("ToolButton_TerminalWindow")->isEnabled());
}

TEST_F(MainFormTest, CommunicationMenuFollowsTheSelectionAndTheSession) {
  ui::TMainForm& window = Start();
  window.SetTerminalOpener([](int) {});
  QMenu* menu = window.Actions().communication;

  // With nothing selected and no session, only Terminal is left, as the always rule allows;
  // Advanced Mode lives in the Tools menu instead.
  target_.selected = NodeKind::None;  // the tree's root
  OpenMenu(menu);
  EXPECT_EQ(EnabledItems(menu), std::vector<std::string>{"Menu_Terminal"});
  menu->hide();

  // A selected connection outside a session enables BER Test and Configure Over Radio, which need
  // a local connection, plus Terminal.
  target_.selected = NodeKind::Connection;
  OpenMenu(menu);
  EXPECT_EQ(EnabledItems(menu), (std::vector<std::string>{"Menu_BERTest",
                                                          "Menu_ConfigureOverRadio",
                                                          "Menu_Terminal"}));
  menu->hide();
  EXPECT_TRUE(window.Actions().file->menuAction()->isEnabled());

  // Still on a connection, a session swaps in the session-or-unit commands, Disconnect and Reset;
  // BER Test and Configure Over Radio drop out because they need the local state.
  target_.session = true;
  OpenMenu(menu);
  EXPECT_EQ(EnabledItems(menu),
            (std::vector<std::string>{
                "Menu_ReadUnit", "Menu_WriteUnit", "Menu_WriteUnitAll", "Menu_SetDefaults",
                "Menu_LoadRadioStatistics", "Menu_LoadAllCommsStats", "Menu_LoadCommsStats",
                "Menu_Disconnect", "Menu_CommunicationReset", "Menu_Terminal"}));
  menu->hide();
  // During a session the File menu and its tool buttons are shut; the others stay.
  EXPECT_FALSE(window.Actions().file->menuAction()->isEnabled());
  EXPECT_FALSE(Find("ToolButton_Open")->isEnabled());
  EXPECT_TRUE(Find("ToolButton_ReadUnit")->isEnabled());
}

TEST_F(MainFormTest, CommandLockCoversMenusToolBarAndPagesButNotTheWindow) {
  ui::TMainForm& window = Start();
  target_.selected = NodeKind::Unit;
  uitest::ModalScript script;
  script.Message("Unit 3 did not answer", MessageAnswer::Ok, MessageKind::Warning);
  bool checked = false;
  // The target calls this while the command runs, so these checks see the window mid-command with
  // the lock held.
  target_.during = [&](Command) {
    checked = true;
    EXPECT_TRUE(window.Lock().Held());
    EXPECT_FALSE(window.menuBar()->isEnabled());
    EXPECT_FALSE(window.Actions().toolBar->isEnabled());
    EXPECT_FALSE(window.centralWidget()->isEnabled());
    // The window itself stays enabled, so message boxes parented to it still work and its close
    // request still arrives to be refused.
    EXPECT_TRUE(window.isEnabled());
    // A box the command raises over the window is answered, and closing is refused meanwhile.
    EXPECT_EQ(ui::ShowMessage(&window, MessageKind::Warning, model::MessageButtons::Ok,
                              "Unit 3 did not answer"),
              MessageAnswer::Ok);
    // Closing is refused while a command holds the lock; the target's closing handler is never
    // reached, which is what the closings count of 0 below confirms.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
  };
  QTest::mouseClick(Find<QToolButton>("ToolButton_ReadUnit"), Qt::LeftButton);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window.Lock().Held());
  EXPECT_TRUE(window.menuBar()->isEnabled());
  EXPECT_TRUE(window.Actions().toolBar->isEnabled());
  EXPECT_TRUE(window.centralWidget()->isEnabled());
  EXPECT_EQ(target_.closings, 0);
}

TEST_F(MainFormTest, CommandLockIsReleasedWhenTheCommandThrows) {
  ui::TMainForm& window = Start();
  target_.selected = NodeKind::Unit;
  // The target throws with this text; RunCommand shows it in an error box and returns false.
  target_.throwing = "COM3 (/dev/ttyUSB0): permission denied";
  uitest::ModalScript script;
  // The lock state is checked from inside the box's callback, proving that the lock is released
  // before the error is shown, not after the box closes.
  script.Dialog("MessageBox", [&](QWidget* box) {
    // The error is shown once the lock is gone.
    EXPECT_FALSE(window.Lock().Held());
    EXPECT_TRUE(window.menuBar()->isEnabled());
    uitest::Answer(MessageAnswer::Ok)(box);
  });
  EXPECT_FALSE(window.RunCommand(Command::WriteUnit));
  EXPECT_TRUE(script.Finished());
  // Seen records each dialog as its object name and text, so exactly one error box was shown.
  EXPECT_EQ(script.Seen(),
            std::vector<std::string>{"MessageBox: COM3 (/dev/ttyUSB0): permission denied"});
  EXPECT_FALSE(window.Lock().Held());
  EXPECT_TRUE(window.centralWidget()->isEnabled());
}

// A dialog a page keeps for reuse lives inside the locked parts; it stays usable under the lock,
// while the page's own controls are shut.
TEST_F(MainFormTest, CommandLockLeavesTheDialogsOfAPageUsable) {
  ui::TMainForm& window = Start();
  auto* page = new QWidget(window.centralWidget());
  auto* control = new QToolButton(page);
  auto* dialog = new QDialog(page);
  // A second hold shows that the first release left the dialog enabled and the page's control shut
  // again under the new hold.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // The Hold releases its part of the lock when it leaves scope at the end of each run.
    const ui::CommandLock::Hold hold(window.Lock(), false);
    EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
  }
  EXPECT_TRUE(control->isEnabled());
  EXPECT_TRUE(dialog->isEnabled());
}

TEST_F(MainFormTest, CommandLockNests) {
  ui::TMainForm& window = Start();
  {
    ui::CommandLock::Hold outer(window.Lock(), true);
    {
      ui::CommandLock::Hold inner(window.Lock(), false);
      // Each live Hold counts once towards Depth.
      EXPECT_EQ(window.Lock().Depth(), 2);
    }
    // The inner hold is released here, but the outer one still keeps menus and pages shut; only
    // the last release re-enables them.
    EXPECT_FALSE(window.menuBar()->isEnabled());
    EXPECT_FALSE(window.centralWidget()->isEnabled());
  }
  EXPECT_TRUE(window.menuBar()->isEnabled());
  EXPECT_TRUE(window.centralWidget()->isEnabled());
}

TEST_F(MainFormTest, CloseAsksToSaveTheSystem) {
  ui::TMainForm& window = Start();
  // With this file state from the target the system counts as unsaved, so closing asks first.
  target_.systemFile = {true, false, false};
  {
    uitest::ModalScript script;
    // Cancel keeps the window open and never reaches the target's closing handler.
    script.Message(kSaveBeforeExit, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(target_.closings, 0);
  uitest::ModalScript script;
  script.Message(kSaveBeforeExit, MessageAnswer::Yes, MessageKind::Warning);
  // Exit goes through the same prompt as closing; Yes saves once and then closes, reaching the
  // target's closing handler once.
  EXPECT_TRUE(window.RunCommand(Command::Exit));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(target_.saves, 1);
  EXPECT_EQ(target_.closings, 1);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainFormTest, FailedHangUpAtCloseIsShownAndTheWindowCloses) {
  ui::TMainForm& window = Start();
  // The target throws while closing; the error is shown but the window closes all the same, so
  // close returns true.
  target_.closingThrows = "Unit 12 did not hang up";
  uitest::ModalScript script;
  script.Message("Unit 12 did not hang up", MessageAnswer::Ok, MessageKind::Error);
  EXPECT_TRUE(window.close());
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(MainFormTest, NewAsksToSaveTheSystemFirst) {
  ui::TMainForm& window = Start();
  target_.systemFile = {true, false, false};
  {
    uitest::ModalScript script;
    script.Message(kSaveToFile, MessageAnswer::Cancel, MessageKind::Warning);
    // Cancel aborts New: RunCommand returns false and the target runs nothing.
    EXPECT_FALSE(window.RunCommand(Command::New));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_TRUE(target_.ran.empty());
  uitest::ModalScript script;
  // No skips the save and runs New, so saves stays at 0.
  script.Message(kSaveToFile, MessageAnswer::No, MessageKind::Warning);
  QTest::mouseClick(Find<QToolButton>("ToolButton_New"), Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  ASSERT_EQ(target_.ran.size(), 1u);
  EXPECT_EQ(target_.ran[0].command, Command::New);
  EXPECT_EQ(target_.saves, 0);
}

TEST_F(MainFormTest, CaptionShowsTheFileOnceThereIsOne) {
  ui::TMainForm& window = Start();
  target_.fileTitle = "/srv/plant/north.762S";
  // Both loaded and saved rebuild the caption from the target's file title; an empty title falls
  // back to the program's name.
  window.FrameFileLoaded();
  EXPECT_EQ(window.windowTitle(), "762RM /srv/plant/north.762S");
  target_.fileTitle.clear();
  window.FrameFileSaved();
  EXPECT_EQ(window.windowTitle(), "762RM Configuration System Utility");
}

TEST_F(MainFormTest, AdvancedModeShowsTheStateTheTargetTook) {
  ui::TMainForm& window = Start();
  QAction* button = Find("ToolButton_Advanced");
  QAction* item = Find("MenuAdvanced");
  // The click asks for on; the checked state of both button and item follows what the target
  // accepted, not the click itself.
  QTest::mouseClick(Find<QToolButton>("ToolButton_Advanced"), Qt::LeftButton);
  ASSERT_EQ(target_.ran.size(), 1u);
  EXPECT_TRUE(target_.ran[0].args.on);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(item->isChecked());

  // The menu item switches it off again, the button with it.
  item->trigger();
  ASSERT_EQ(target_.ran.size(), 2u);
  EXPECT_FALSE(target_.ran[1].args.on);
  EXPECT_FALSE(button->isChecked());
  EXPECT_FALSE(item->isChecked());

  // Refused (a wrong password), the button springs back.
  target_.advancedAllowed = false;
  QTest::mouseClick(Find<QToolButton>("ToolButton_Advanced"), Qt::LeftButton);
  ASSERT_EQ(target_.ran.size(), 3u);
  EXPECT_TRUE(target_.ran[2].args.on);
  EXPECT_FALSE(button->isChecked());

  // The indicator set by the tree runs no command.
  window.SetAdvancedModeIndicator(true);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(item->isChecked());
  EXPECT_EQ(target_.ran.size(), 3u);
}

// Ctrl+Shift+A switches Advanced Mode in both modes, as the tool button's hint says: no other
// item of the window takes those keys, and the menu item shows them without competing for them.
void ExpectAdvancedModeFromTheKeys(ui::TMainForm& window, const uitest::ScriptedTarget& target) {
  const QKeySequence keys(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
  std::vector<std::string> taking;
  // Every action in the window whose shortcuts include Ctrl+Shift+A; exactly the menu item and the
  // tool button may hold them.
  for (const QAction* action : window.findChildren<QAction*>())
    if (action->shortcuts().contains(keys)) taking.push_back(action->objectName().toStdString());
  std::sort(taking.begin(), taking.end());
  EXPECT_EQ(taking, (std::vector<std::string>{"MenuAdvanced", "ToolButton_Advanced"}));
  // As a widget shortcut the menu item's keys act only while its menu has focus, so a key press on
  // the window is not ambiguous and reaches the tool button's action alone.
  EXPECT_EQ(window.findChild<QAction*>("MenuAdvanced")->shortcutContext(), Qt::WidgetShortcut);

  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Each press toggles: the first asks for on, the second for off.
  for (const bool on : {true, false}) {
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(target.ran.empty());
    EXPECT_EQ(target.ran.back().command, Command::AdvancedMode);
    EXPECT_EQ(target.ran.back().args.on, on);
    EXPECT_EQ(window.findChild<QAction*>("ToolButton_Advanced")->isChecked(), on);
  }
  // Exactly two runs, so no press triggered both actions.
  EXPECT_EQ(target.ran.size(), 2u);
}

TEST_F(MainFormTest, AdvancedModeFromTheKeysInSystemMode) {
  ExpectAdvancedModeFromTheKeys(Start(), target_);
}

TEST_F(MainFormTest, AdvancedModeFromTheKeysInSingleMode) {
  ExpectAdvancedModeFromTheKeys(Start({"/single"}), target_);
}

TEST_F(MainFormTest, TerminalOpensOnTheTargetsPortElseCom1) {
  ui::TMainForm& window = Start();
  std::vector<int> opened;
  window.SetTerminalOpener([&](int comNumber) { opened.push_back(comNumber); });
  // Before the target reports a port the opener is given COM1; after terminalPort becomes 7 it is
  // given 7, giving {1, 7}.
  QTest::mouseClick(Find<QToolButton>("ToolButton_TerminalWindow"), Qt::LeftButton);
  target_.terminalPort = 7;
  Find("Menu_Terminal")->trigger();
  EXPECT_EQ(opened, (std::vector<int>{1, 7}));
}

TEST_F(MainFormTest, DroppedSystemFileIsOfferedToSaveAndOpened) {
  ui::TMainForm& window = Start();
  target_.systemFile = {true, false, false};
  // The page the window shows once a system file has been opened.
  QWidget* page = new QWidget;
  window.SetSystemPage(page);
  auto drop = [&](const char* path) {
    return uitest::DropFile(&window, QString::fromLatin1(path), Qt::CopyAction | Qt::MoveAction);
  };
  // Only the last extension counts, so a backup file is refused and the drop returns false.
  EXPECT_FALSE(drop("/srv/plant/north.762S.bak"));

  // The extension in another letter case is a system file all the same.
  uitest::ModalScript script;
  script.Message(kSaveToFile, MessageAnswer::No, MessageKind::Warning);
  EXPECT_TRUE(drop("/srv/plant/north.762s"));
  EXPECT_TRUE(script.Finished());
  // OpenFile runs from the event loop after the drop has returned, hence the wait.
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return !target_.ran.empty(); }));
  EXPECT_EQ(target_.ran[0].command, Command::OpenFile);
  // The path is passed on exactly as dropped, letter case included.
  EXPECT_EQ(target_.ran[0].args.file, "/srv/plant/north.762s");
  EXPECT_TRUE(page->isVisible());
}

// Dragging the splitter makes the window narrower or wider with the tree, the page area keeping
// its width, but never wider than the screen: there the tree stops growing.
TEST_F(MainFormTest, MovingTheSplitterResizesTheWindowNotThePageArea) {
  ui::TMainForm& window = Start();
  auto* splitter = Find<QSplitter>("Splitter1");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The page area is the splitter's second pane; its width must survive every drag.
  const int pageWidth = splitter->sizes().value(1);
  const int start = window.width();
  // The widest client width the screen allows: the available width less the frame's borders,
  // measured as frame width minus client width.
  const int room = window.screen()->availableGeometry().width() -
                   (window.frameGeometry().width() - window.width());
  struct DragCase {
    const char* name;
    int distance;
    int width;  // the window's width afterwards
  };
  // Widths trace one after another: -40 gives start - 40, then +30 gives start - 10, then +2000 is
  // capped at room.
  const DragCase drags[] = {
      {"narrower_tree", -40, start - 40},
      {"wider_tree", 30, start - 10},
      {"tree_dragged_past_the_screen", 2000, room},
  };
  for (const DragCase& c : drags) {
    SCOPED_TRACE(c.name);
    uitest::DragSplitter(splitter, c.distance);
    // The window resizes through events, so the width is polled rather than read once.
    EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return window.width() == c.width; }))
        << window.width();
    EXPECT_TRUE(uitest::ProcessEventsUntil(
        [&] { return splitter->sizes().value(1) == pageWidth; }, std::chrono::seconds(2)));
  }

  // A narrower window narrows the tree; the page area keeps its width.
  window.resize(window.width() - 60, window.height());
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return window.width() == room - 60; }));
  EXPECT_EQ(splitter->sizes().value(1), pageWidth);
}

// The page area shows the whole of the largest page, the window growing to hold it within the
// screen; only a page larger than the screen scrolls.
TEST_F(MainFormTest, PageAreaShowsTheWholePageWithinTheScreen) {
  ui::TMainForm& window = Start();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* area = Find<QScrollArea>("ScrollBox_ModemConfig");
  const QSize screen = window.screen()->availableSize();
  struct PageCase {
    const char* name;
    QSize page;
    bool scrolls;
  };
  // A small page and one 200 pixels short of the screen each way both fit without scrolling; one
  // 100 pixels past the screen must scroll.
  const PageCase cases[] = {
      {"small_page", {300, 200}, false},
      {"page_nearly_the_screen", screen - QSize(200, 200), false},
      {"page_larger_than_the_screen", screen + QSize(100, 100), true},
  };
  // Scrolling in either direction counts.
  auto scrolls = [area] {
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* page = new QWidget;
    page->setMinimumSize(c.page);
    // Each case shows a new page in place of the last; the frame must stay inside the available
    // screen in every case.
    window.ShowModemFrame(page);
    EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return scrolls() == c.scrolls; },
                                           std::chrono::seconds(2)));
    EXPECT_TRUE(page->isVisible());
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    EXPECT_LE(window.frameGeometry().height(), screen.height());
  }
}

// In single mode the window fits the page it shows whenever the page grows or shrinks (a mode that
// shows more settings), so the page area does not scroll while the screen has room; a page larger
// than the screen scrolls in a window as large as the screen.
TEST_F(MainFormTest, SingleModeWindowFollowsItsPage) {
  ui::TMainForm& window = Start({"/single"});
  auto* page = new QWidget;
  auto* settings = new QWidget(page);
  (new QVBoxLayout(page))->addWidget(settings);
  window.SetLocalPage(page);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* area = Find<QScrollArea>("ScrollBox_ModemConfig");
  const QSize screen = window.screen()->availableSize();
  struct PageCase {
    const char* name;
    QSize settings;
    bool fits;
  };
  const PageCase cases[] = {
      {"settings_shown", {700, 500}, true},
      {"settings_hidden", {400, 300}, true},
      {"larger_than_the_screen", screen + QSize(100, 100), false},
      {"back_within_the_screen", {600, 400}, true},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings->setMinimumSize(c.settings);
    const auto scrolls = [area] {
      return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
    };
    const auto fitted = [&] {
      // A fitting page must be exactly its size hint without scroll bars; otherwise the window
      // frame must equal the available screen while the area scrolls.
      const bool sized = c.fits ? page->size() == page->sizeHint()
                                : window.frameGeometry().size() == screen;
      return sized && scrolls() == !c.fits;
    };
    EXPECT_TRUE(uitest::ProcessEventsUntil(fitted))
        << page->size().width() << " x " << page->size().height() << ", scrolls " << scrolls();
  }
}

TEST_F(MainFormTest, RemoteSessionShowsTheRemotePageInSingleMode) {
  ui::TMainForm& window = Start({"/single"});
  auto* local = new QWidget;
  auto* remote = new QWidget;
  window.SetLocalPage(local);
  window.SetRemotePage(remote);
  EXPECT_EQ(window.CurrentPage(), local);
  EXPECT_FALSE(window.IsRemoteSessionActive());

  uitest::ModalScript script;
  // RemoteConnected announces the session with this information box before switching pages.
  script.Message("Connected to remote unit", MessageAnswer::Ok, MessageKind::Information);
  window.RemoteConnected();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(window.CurrentPage(), remote);
  EXPECT_TRUE(window.IsRemoteSessionActive());
  // Only the page on show is enabled; the other one is shut until the session ends.
  EXPECT_TRUE(remote->isEnabled());
  EXPECT_FALSE(local->isEnabled());

  window.RemoteDisconnected();
  EXPECT_EQ(window.CurrentPage(), local);
  EXPECT_FALSE(window.IsRemoteSessionActive());
  EXPECT_TRUE(local->isEnabled());
  EXPECT_FALSE(remote->isEnabled());
}

// Single mode has its own BER Test, Configure Over Radio and Disconnect: the first two are the
// local page's, and open its dial path; Disconnect is the remote page's, shown while a session
// runs. Each is enabled on its own page only.
TEST_F(MainFormTest, SingleModeRadioItemsAreThePagesOwn) {
  // Start is bypassed, so no scripted target takes the commands and the menu items act through the
  // program's own single-mode pages.
  program_ = sandbox_.Start({"/single"}).program;  // the program's own single mode
  ASSERT_NE(program_, nullptr);
  ui::TMainForm& window = Window();
  auto* local = window.findChild<ui::TFrame_Modem*>("Frame");
  ASSERT_NE(local, nullptr);
  // BER Test, Configure Over Radio and Disconnect as the opened menu shows them.
  const auto radioItems = [&] {
    QMenu* menu = window.Actions().communication;
    OpenMenu(menu);
    std::string enabled;
    // One character per item, in the order BER Test, Configure Over Radio, Disconnect.
    for (const char* name : {"Menu_BERTest", "Menu_ConfigureOverRadio", "Menu_Disconnect"})
      enabled += Find(name)->isEnabled() ? '1' : '0';
    menu->hide();
    return enabled;
  };
  EXPECT_EQ(radioItems(), "110") << "the local page dials";
  for (const char* item : {"Menu_BERTest", "Menu_ConfigureOverRadio"}) {
    SCOPED_TRACE(item);
    uitest::ModalScript script;
    // The dial path dialog must be parented to the local page; Cancel closes it without dialling.
    script.Dialog("Form_DialPath", [local](QWidget* dialog) {
      EXPECT_EQ(dialog->parentWidget(), local) << "the local page asks for the path";
      uitest::ClickButton(dialog, "Cancel");
    });
    ASSERT_TRUE(uitest::ChooseMenuItem(window.menuBar(), Find(item)));
    EXPECT_TRUE(script.Finished());
  }

  uitest::ModalScript script;
  script.Message("Connected to remote unit", MessageAnswer::Ok, MessageKind::Information);
  window.RemoteConnected();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(radioItems(), "001") << "the remote page hangs up";
  window.RemoteDisconnected();
  EXPECT_EQ(radioItems(), "110");
}

TEST_F(MainFormTest, NodesShowTheirPages) {
  ui::TMainForm& window = Start();
  auto* unitPage = new QWidget;
  window.ShowNodeFrame(NodeKind::Unit, unitPage);
  EXPECT_EQ(window.CurrentPage(), unitPage);
  // A connection without a unit changes nothing; any other node leaves no current page.
  window.ShowNodeFrame(NodeKind::Connection, nullptr);
  EXPECT_EQ(window.CurrentPage(), unitPage);
  window.ShowNodeFrame(NodeKind::None, nullptr);
  EXPECT_EQ(window.CurrentPage(), nullptr);
}

}  // namespace
