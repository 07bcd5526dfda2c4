// The system tree on its own (no main window, no modem): units added, deleted and renamed, the
// captions of connections, the context menu, Sort, the modified state, and system files saved and
// loaded, a failed load leaving the system and its file as they were.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "modal_script.h"
#include "page_services.h"
#include "temp_dir.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"
#include "ui_test_support.h"
#include "user_reach.h"
#include "files/xml_messages.h"
#include "tree_context_menu.h"
#include "xml_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using ui::systemtree::ContextItem;
using uitest::ModalScript;

// The window side of the tree: the page shown.
class RecordingOwner : public ui::SystemTreeOwner {
 public:
  ui::TFrame_Modem* CurrentUnitPage() const override { return current; }
  void ShowUnitPage(ui::TFrame_Modem* page) override { current = page; }
  void ShowSystemPage() override {
    current = nullptr;
    ++systemPageShown;
  }
  void ForgetPage(ui::TFrame_Modem* page) override {
    if (current == page) current = nullptr;
  }
  void SetAdvancedIndicator(bool on) override { advanced = on; }
  void SystemFileChanged() override { ++fileChanges; }

  ui::TFrame_Modem* current = nullptr;
  int systemPageShown = 0;
  bool advanced = false;
  int fileChanges = 0;
};

class SystemTree : public ::testing::Test {
 protected:
  SystemTree() { tree.SetOwner(&owner); }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (QTreeWidgetItem* node : tree.GetUnitNodes()) names.push_back(node->text(0).toStdString());
    return names;
  }
  QTreeWidgetItem* Unit(int index) const { return tree.GetUnitNodes().at(index); }
  model::TK762Runit& UnitModel(int index) const { return *tree.UnitOfNode(Unit(index)); }
  std::string Caption(int unit, int connection) const {
    return Unit(unit)->child(connection)->text(0).toStdString();
  }
  // The sample system: Unit_1 (serial 1000000001, COM3) with a connection "2" to Unit_2
  // (1000000002, COM4), both on system address 4660.
  std::filesystem::path WriteSample(const std::string& name = "sample.762S") {
    return folder.write(name, filestest::Sample("mode0.762S"));
  }
  bool Load(const std::filesystem::path& file) {
    ModalScript script;
    const bool loaded = tree.LoadSystemFile(file.string());
    EXPECT_TRUE(script.Finished());
    return loaded;
  }
  // Shows the tree, focused, and opens the rename box of the unit with F2, as the user would.
  QLineEdit* RenameWithF2(QTreeWidgetItem* unit) {
    tree.show();
    tree.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&tree));
    QTreeWidget* view = tree.Tree();
    view->setFocus();
    EXPECT_TRUE(tree.SelectNode(unit));
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = view->findChild<QLineEdit*>();
    EXPECT_TRUE(editor != nullptr && editor->isVisible()) << "the rename box opened";
    return editor;
  }
  bool SaveAs(const std::filesystem::path& file) {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    const bool saved = tree.SaveSystemFileAs();
    EXPECT_TRUE(script.Finished());
    return saved;
  }

  model::NullUnitHost host;
  uitest::PageServices services{host};
  ui::TFrame_SystemConfig settings;
  ui::TFrame_Connections tree{services.services, settings};
  RecordingOwner owner;
  testsupport::TempDir folder;
};

TEST_F(SystemTree, StartsWithTheRootNamedForTheSystem) {
  ASSERT_NE(tree.RootNode(), nullptr);
  EXPECT_EQ(tree.RootNode()->text(0), "System");
  EXPECT_TRUE(tree.RootNode()->isExpanded());
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_FALSE(tree.IsModified());
  EXPECT_EQ(tree.GetFileExtension(), ".762S");
}

// Units take the lowest free address and are named for it; a name already taken gets a suffix.
TEST_F(SystemTree, NewUnitsTakeTheLowestFreeAddress) {
  for (int i = 0; i < 3; ++i) tree.AddUnitNode();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2", "Unit_3"}));
  EXPECT_EQ(tree.CollectUnitAddresses(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(tree.IsModified());
  EXPECT_FALSE(tree.IsSaved());
  UnitModel(2).Edited.Configuration.UnitAddress = 4;  // Unit_3 now at 4: 1, 2, 4
  tree.AddUnitNode();
  EXPECT_EQ(Names().back(), "Unit_3_(1)");
  EXPECT_EQ(UnitModel(3).Edited.Configuration.UnitAddress, 3);
  EXPECT_EQ(UnitModel(3).GetSystemAddress(24), settings.GetSystemAddress())
      << "a new unit takes the system's address";
}

TEST_F(SystemTree, UnitsWithoutAFreeAddressAreCounted) {
  for (int i = 0; i < 127; ++i) tree.AddUnitNode();
  tree.AddUnitNode();
  tree.AddUnitNode();
  EXPECT_EQ(Names()[127], "Unit(1)");
  EXPECT_EQ(Names()[128], "Unit(2)");
  ModalScript script;
  script.Message("This action will replace the current configuration", MessageAnswer::Ok);
  EXPECT_TRUE(tree.NewSystem());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_FALSE(tree.IsModified());
  EXPECT_EQ(tree.RootNode()->text(0), "System");
}

TEST_F(SystemTree, DeletingAUnitAsksAndItsConnectionsLoseIt) {
  ASSERT_TRUE(Load(WriteSample()));
  EXPECT_EQ(Caption(0, 0), "2 (Unit_2) - Remote Access is disabled");
  tree.SelectNode(Unit(1));
  ASSERT_NE(owner.current, nullptr);
  {
    ModalScript script;
    script.Message("Are you sure you want to delete Unit: Unit_2 ?", MessageAnswer::No,
                   MessageKind::Information);
    EXPECT_FALSE(tree.DeleteNode(Unit(1)));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(tree.UnitCount(), 2);
  }
  ModalScript script;
  script.Message("Are you sure you want to delete Unit: Unit_2 ?", MessageAnswer::Yes);
  EXPECT_TRUE(tree.DeleteNode(Unit(1)));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1"}));
  EXPECT_EQ(owner.current, nullptr) << "the deleted unit's page is no longer shown";
  EXPECT_EQ(tree.SelectedNode(), tree.RootNode());
  EXPECT_EQ(Caption(0, 0), "2");
  EXPECT_TRUE(tree.IsModified());
  EXPECT_FALSE(tree.IsSaved());
  // The connection goes to the file without the unit it reached.
  const auto units = tree.units();
  ASSERT_EQ(units.size(), 1u);
  ASSERT_EQ(units[0].connections.size(), 1u);
  EXPECT_EQ(units[0].connections[0]->AssociatedName, "");
  EXPECT_EQ(units[0].connections[0]->AssociatedSerial, -1);
  // The deleted unit's address is free again, and so is its name.
  tree.AddUnitNode();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2"}));
  EXPECT_EQ(UnitModel(1).Edited.Configuration.UnitAddress, 2);
}

TEST_F(SystemTree, RenameRules) {
  ASSERT_TRUE(Load(WriteSample()));
  {
    ModalScript script;
    script.Message("Must use a unique name", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(tree.RenameUnit(Unit(1), "Unit_1"));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_FALSE(tree.RenameUnit(Unit(1), "   "));
  // A name the system file could not hold is refused where it is typed, not at the next save.
  std::string longName;
  for (int i = 0; i < 30000; ++i) longName += "\xE4\xB8\xAD";
  const struct {
    std::string name, message;
  } unsavable[] = {
      {"Pump\x1BStation",
       "The unit name holds the control character 27 at character 5, which a file cannot hold. "
       "Only tab and line ends are allowed."},
      {longName, "The unit name is longer than the 65536 bytes that a file can hold."},
  };
  for (const auto& c : unsavable) {
    ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(tree.RenameUnit(Unit(1), c.name));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2"}));
  EXPECT_EQ(Unit(1)->text(0), "Unit_2");
  EXPECT_TRUE(tree.IsSaved()) << "a refused name changes nothing";

  EXPECT_TRUE(tree.RenameUnit(Unit(1), "North mast"));
  EXPECT_EQ(UnitModel(1).Name, "North mast");
  EXPECT_EQ(Caption(0, 0), "2 (North mast) - Remote Access is disabled");
  EXPECT_FALSE(tree.IsSaved());
  // The new name goes to the file, as the unit's and as the connection's.
  const auto saved = folder.path() / "renamed.762S";
  ASSERT_TRUE(SaveAs(saved));
  ASSERT_TRUE(Load(saved));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "North mast"}));
  EXPECT_EQ(Caption(0, 0), "2 (North mast) - Remote Access is disabled");
}

// F2 edits the selected unit's name in place, where Delete and the arrows belong to the edit;
// Delete on the tree asks to delete the selected unit.
TEST_F(SystemTree, KeysRenameAndDelete) {
  tree.AddUnitNode();
  tree.AddUnitNode();
  QLineEdit* editor = RenameWithF2(Unit(1));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_EQ(tree.UnitCount(), 2) << "Delete while editing deletes text, not the unit";
  {
    ModalScript script;
    script.Message("Must use a unique name", MessageAnswer::Ok);
    QTest::keyClicks(editor, "Unit_1");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2"}));
  // The box had the focus; the tree's window gets it back.
  tree.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tree));
  tree.Tree()->setFocus();
  ModalScript script;
  script.Message("Are you sure you want to delete Unit: Unit_2 ?", MessageAnswer::Yes);
  QTest::keyClick(tree.Tree(), Qt::Key_Delete);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1"}));
}

// A name pasted into the tree's editor with a control character is refused when Enter ends the
// edit: the message says why, the unit keeps its name, and the system stays as saved.
TEST_F(SystemTree, APastedNameTheFileCannotHoldIsRefused) {
  ASSERT_TRUE(Load(WriteSample()));
  QLineEdit* editor = RenameWithF2(Unit(1));
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QGuiApplication::clipboard()->setText("Pump\x1BStation");
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(editor->text(), "Pump\x1BStation");
  ModalScript script;
  script.Message(
      "The unit name holds the control character 27 at character 5, which a file cannot hold. "
      "Only tab and line ends are allowed.",
      MessageAnswer::Ok, MessageKind::Error);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2"}));
  EXPECT_TRUE(tree.IsSaved());
}

// The rename box shows the name, however it opens (F2, a second click on the selected unit), also
// in a tree as narrow as the main window's, with a larger font: as tall as a line edit needs, as
// wide as the name (or the whole tree when the tree is narrower), inside the tree's visible area.
TEST_F(SystemTree, TheRenameBoxShowsTheName) {
  tree.AddUnitNode();
  tree.AddUnitNode();
  ASSERT_TRUE(tree.RenameUnit(Unit(1), "North mast relay"));
  QFont larger = tree.font();
  larger.setPointSize(12);
  tree.setFont(larger);
  tree.resize(90, 300);
  tree.show();
  tree.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tree));
  QTreeWidget* view = tree.Tree();
  const QString name = QStringLiteral("North mast relay");
  const auto editor = [view]() -> QLineEdit* {  // the open box (a closed one may linger hidden)
    for (QLineEdit* box : view->viewport()->findChildren<QLineEdit*>())
      if (box->isVisible()) return box;
    return nullptr;
  };
  const struct {
    const char* name;
    std::function<void()> open;
  } ways[] = {
      {"second click",
       [&] {
         const QRect shown = view->visualItemRect(Unit(1)) & view->viewport()->rect();
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown.center());
       }},
      {"F2", [&] { QTest::keyClick(view, Qt::Key_F2); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    view->setFocus();
    ASSERT_TRUE(tree.SelectNode(Unit(1)));
    way.open();
    ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return editor() != nullptr; }));
    QLineEdit* box = editor();
    EXPECT_EQ(box->text(), name);
    EXPECT_GE(box->height(), box->sizeHint().height());
    EXPECT_GE(box->width(), std::min(box->fontMetrics().horizontalAdvance(name),
                                     view->viewport()->width()));
    EXPECT_TRUE(view->viewport()->rect().contains(box->geometry())) << "the box is cut off";
    EXPECT_TRUE(uitest::DrawnAtItsCentre(box));
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return editor() == nullptr; }));
  }
}

// A unit that refuses remote access (as the sample's do) is named so in the captions of the
// connections to it; once its page tells the tree its unit changed, the captions follow.
TEST_F(SystemTree, ConnectionCaptionsFollowTheUnit) {
  ASSERT_TRUE(Load(WriteSample()));
  EXPECT_EQ(Caption(0, 0), "2 (Unit_2) - Remote Access is disabled");
  ui::TFrame_Modem* page = tree.UnitFrameOfNode(Unit(1));
  ASSERT_NE(page, nullptr);
  page->Unit().Edited.Configuration.RemoteAccess = 1;
  emit page->unitChanged(page);
  EXPECT_EQ(Caption(0, 0), "2 (Unit_2)");
  page->Unit().Edited.Configuration.RemoteAccess = 0;
  tree.WMUnitChanged(page);
  EXPECT_EQ(Caption(0, 0), "2 (Unit_2) - Remote Access is disabled");
}

// The selection stays on a unit whose page holds a stored number that does not parse, so the
// edit is neither lost nor saved half typed; once it parses, the selection moves.
TEST_F(SystemTree, SelectionStaysWhileAnEditDoesNotParse) {
  tree.AddUnitNode();
  tree.AddUnitNode();
  ASSERT_TRUE(tree.SelectNode(Unit(0)));
  ui::TFrame_Modem* first = owner.current;
  ASSERT_NE(first, nullptr);
  auto* edit = first->findChild<QLineEdit*>("Edit_Z0");
  ASSERT_NE(edit, nullptr);
  edit->setText("abc");
  EXPECT_FALSE(tree.SelectNode(Unit(1)));
  EXPECT_EQ(tree.SelectedNode(), Unit(0));
  EXPECT_EQ(owner.current, first);
  edit->setText("3,12");
  EXPECT_TRUE(tree.SelectNode(Unit(1)));
  EXPECT_NE(owner.current, first);
}

// The advanced mode reaches every unit page, also one built after it was set, and the window's
// indicator; a loaded system brings its own.
TEST_F(SystemTree, AdvancedModeReachesEveryPage) {
  ASSERT_TRUE(Load(WriteSample()));
  EXPECT_FALSE(owner.advanced) << "the sample's AdvancedUser is False";
  ASSERT_TRUE(tree.SelectNode(Unit(0)));
  EXPECT_TRUE(tree.SetAdvancedMode(true));
  EXPECT_TRUE(owner.advanced);
  EXPECT_TRUE(tree.UnitFrameOfNode(Unit(0))->HasAdvancedAccess());
  EXPECT_TRUE(tree.UnitFrameOfNode(Unit(1))->HasAdvancedAccess()) << "built afterwards";
  EXPECT_FALSE(tree.SetAdvancedMode(false));
  EXPECT_FALSE(tree.UnitFrameOfNode(Unit(1))->HasAdvancedAccess());
}

// Serial number 0 is no unit's: a system of units never read finds none by it.
TEST_F(SystemTree, SerialNumberZeroNeverMatches) {
  tree.AddUnitNode();
  tree.AddUnitNode();
  EXPECT_EQ(tree.FindUnitNodeBySerial(0), nullptr);
  EXPECT_EQ(tree.FindOtherUnitBySerial(nullptr, 0), nullptr);
  UnitModel(1).StoredIdentity.SerialNumber = 42;
  EXPECT_EQ(tree.FindUnitNodeBySerial(42), Unit(1));
  EXPECT_EQ(tree.FindOtherUnitBySerial(tree.UnitFrameOfNode(Unit(1)), 42), nullptr);
}

TEST_F(SystemTree, ContextMenuOffersWhatTheNodeAllows) {
  tree.AddUnitNode();
  const auto visible = [&](ContextItem item) { return tree.ContextAction(item)->isVisible(); };
  tree.UpdatePopupMenu(tree.RootNode());
  EXPECT_TRUE(visible(ContextItem::AddUnit));
  EXPECT_FALSE(visible(ContextItem::Remove));
  EXPECT_FALSE(visible(ContextItem::EditUnitName));
  tree.UpdatePopupMenu(Unit(0));
  EXPECT_TRUE(visible(ContextItem::Remove));
  EXPECT_TRUE(visible(ContextItem::EditUnitName));
  EXPECT_FALSE(visible(ContextItem::ClearSerialNumber)) << "no serial number to clear";
  EXPECT_FALSE(tree.ContextAction(ContextItem::PasteConfiguration)->isEnabled());
  tree.SelectNode(Unit(0));
  tree.ContextAction(ContextItem::CopyConfiguration)->trigger();
  tree.UpdatePopupMenu(Unit(0));
  EXPECT_TRUE(tree.ContextAction(ContextItem::PasteConfiguration)->isEnabled());
}

// Clearing a unit's serial number leaves it nothing to calibrate, configure or reload the radio
// of: those buttons of its page shut at once, as the page's own rules say.
TEST_F(SystemTree, ClearingTheSerialNumberShutsTheButtonsThatNeedOne) {
  ASSERT_TRUE(Load(WriteSample()));
  ASSERT_TRUE(tree.SelectNode(Unit(0)));
  ui::TFrame_Modem* page = tree.UnitFrameOfNode(Unit(0));
  const char* const needSerial[] = {"BitBtn_RadioCalibrate", "BitBtn_RadioConfigure",
                                    "BitBtn_RadioReload"};
  for (const char* button : needSerial)
    EXPECT_TRUE(page->findChild<QWidget*>(button)->isEnabled()) << button;
  ModalScript script;
  script.Message(
      "Are you sure you want to clear the serial number associated with the configuration for "
      "'Unit_1' ?\r\nCurrent frequency, transmitter power and bandwidth setings will be cleared!",
      MessageAnswer::Yes, MessageKind::Warning);
  tree.UpdatePopupMenu(Unit(0));
  tree.ContextAction(ContextItem::ClearSerialNumber)->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(UnitModel(0).StoredIdentity.SerialNumber, 0);
  for (const char* button : needSerial)
    EXPECT_FALSE(page->findChild<QWidget*>(button)->isEnabled()) << button;
}

// The sample with its units and connections out of order by their captions: "Unit 10" before
// "unit 9", a connection along "12" before one along "3" and one along "100" (an order that a
// comparison with the case of letters, or of digits as text, would keep).
std::string UnsortedSample() {
  std::string text = filestest::Sample("mode0.762S");
  const auto replace = [&text](std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace(R"(Name="Unit_1")", R"(Name="Unit 10")");
  replace(R"(Name="Unit_2")", R"(Name="unit 9")");
  replace(R"(<Con1 Path="2" Association="Unit_2"/>)",
          R"(<Con1 Path="12"/><Con2 Path="3" Association="unit 9"/><Con3 Path="100"/>)");
  return text;
}

// Sort from the menu orders the units and each unit's connections; the system then has unsaved
// work, a saved file loads back sorted, and a Sort that moves nothing leaves the system saved.
TEST_F(SystemTree, SortOrdersEveryLevelAndTheSavedFileKeepsIt) {
  ASSERT_TRUE(Load(folder.write("unsorted.762S", UnsortedSample())));
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  const std::vector<std::string> sortedConnections = {
      "3 (unit 9) - Remote Access is disabled", "12", "100"};
  const auto connections = [this] {
    std::vector<std::string> captions;
    for (int i = 0; i < Unit(1)->childCount(); ++i) captions.push_back(Caption(1, i));
    return captions;
  };
  const auto sortFromMenu = [this](QTreeWidgetItem* node) {
    uitest::ChooseFromContextMenu(tree.Tree(), node, tree.PopupMenu(), "Sort");
  };

  sortFromMenu(tree.RootNode());
  EXPECT_EQ(Names(), (std::vector<std::string>{"unit 9", "Unit 10"}));
  EXPECT_EQ(connections(), sortedConnections);
  {
    ModalScript script;
    script.Message("This action will replace the current configuration", MessageAnswer::Cancel);
    EXPECT_FALSE(tree.NewSystem());
    EXPECT_TRUE(script.Finished()) << "a sort that moved nodes is unsaved work";
  }

  ASSERT_TRUE(SaveAs(folder.path() / "sorted.762S"));
  ASSERT_TRUE(Load(folder.path() / "sorted.762S"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"unit 9", "Unit 10"}));
  EXPECT_EQ(connections(), sortedConnections);
  sortFromMenu(Unit(1)->child(0));
  EXPECT_EQ(connections(), sortedConnections);
  ModalScript script;
  EXPECT_TRUE(tree.NewSystem());
  EXPECT_TRUE(script.Finished()) << "a sort that moved nothing leaves the system saved";
}

// Names that differ only in the case of their letters are equivalent: Sort leaves them as they
// were, and the system saved.
TEST_F(SystemTree, SortKeepsCaptionsThatDifferOnlyInCaseAsTheyWere) {
  for (int i = 0; i < 3; ++i) tree.AddUnitNode();
  ASSERT_TRUE(tree.RenameUnit(Unit(0), "pump"));
  ASSERT_TRUE(tree.RenameUnit(Unit(1), "PUMP"));
  ASSERT_TRUE(tree.RenameUnit(Unit(2), "Pump"));
  ASSERT_TRUE(SaveAs(folder.path() / "pumps.762S"));
  EXPECT_FALSE(tree.SortNodes());
  EXPECT_EQ(Names(), (std::vector<std::string>{"pump", "PUMP", "Pump"}));
  EXPECT_TRUE(tree.IsSaved());
}

// A pasted configuration brings its own unit's settings, but the system's address stays.
TEST_F(SystemTree, PasteKeepsTheSystemsAddress) {
  tree.AddUnitNode();
  tree.AddUnitNode();
  UnitModel(0).Edited.Configuration.UnitAddress = 9;
  UnitModel(0).SetSystemAddress(24, 7);
  tree.SelectNode(Unit(0));
  tree.ContextAction(ContextItem::CopyConfiguration)->trigger();
  tree.SelectNode(Unit(1));
  tree.ContextAction(ContextItem::PasteConfiguration)->trigger();
  EXPECT_EQ(UnitModel(1).Edited.Configuration.UnitAddress, 9);
  EXPECT_EQ(UnitModel(1).GetSystemAddress(24), settings.GetSystemAddress());
  EXPECT_TRUE(tree.AnyUnitModified());
}

// Save As, then a load of that file and a save under another name: the same file but the date.
TEST_F(SystemTree, SavedSystemLoadsAndSavesTheSame) {
  for (int i = 0; i < 3; ++i) tree.AddUnitNode();
  const auto a = folder.path() / "a";
  ASSERT_TRUE(SaveAs(a));
  EXPECT_EQ(tree.GetSystemFileName(), a.string() + ".762S") << "the extension is added";
  EXPECT_TRUE(tree.IsSaved());
  {
    ModalScript script;
    script.Message("This action will replace the current configuration", MessageAnswer::Ok);
    ASSERT_TRUE(tree.NewSystem());
  }
  ASSERT_TRUE(Load(a.string() + ".762S"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2", "Unit_3"}));
  EXPECT_TRUE(tree.IsSaved());
  const auto b = folder.path() / "b.762S";
  ASSERT_TRUE(SaveAs(b));
  EXPECT_EQ(filestest::MaskDate(folder.read("a.762S")), filestest::MaskDate(folder.read("b.762S")));
}

// A system saves the same whether or not its units' pages were built: each unit keeps its own
// frequency ranges (450 to 470 MHz, inside its board's 300 to 512), its port, retries, identity
// and connections, and the system its COM port (COM3, not present here).
TEST_F(SystemTree, ShowingThePagesChangesNothingSaved) {
  ASSERT_TRUE(Load(WriteSample()));
  ASSERT_TRUE(SaveAs(folder.path() / "unshown.762S"));
  for (QTreeWidgetItem* unit : tree.GetUnitNodes()) ASSERT_TRUE(tree.SelectNode(unit));
  EXPECT_DOUBLE_EQ(UnitModel(0).Read.Radio.TxMin, 450.0);
  EXPECT_DOUBLE_EQ(UnitModel(1).Read.Radio.RxMax, 470.0);
  EXPECT_FALSE(tree.AnyUnitModified());
  ASSERT_TRUE(SaveAs(folder.path() / "shown.762S"));
  const std::string shown = folder.read("shown.762S");
  EXPECT_EQ(filestest::MaskDate(shown), filestest::MaskDate(folder.read("unshown.762S")));
  EXPECT_NE(shown.find("CommPort=\"3\""), std::string::npos);
  EXPECT_NE(shown.find("FT=460 (450-470) FR=460 (450-470)"), std::string::npos);
}

// Every unit's page names its channel and port in its status bar from the start: units loaded
// from a file and units added to the system alike.
TEST_F(SystemTree, EveryUnitsStatusBarNamesItsPort) {
  ASSERT_TRUE(Load(WriteSample()));
  tree.AddUnitNode();
  // A unit added starts on COM1.
  const char* const ports[] = {"Com3", "Com4", "Com1"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ui::TFrame_Modem* page = tree.UnitFrameOfNode(Unit(i));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLabel*>("Panel_ConfigChannel")->text(), "Config Port");
    EXPECT_EQ(page->findChild<QLabel*>("Panel_ComPort")->text(), ports[i]);
  }
}

// A file that does not load changes nothing: the system, its file and its saved state stay, and
// a save goes on writing the system's own file, never the one that failed.
TEST_F(SystemTree, FailedLoadKeepsThePreviousSystem) {
  const auto sample = WriteSample();
  ASSERT_TRUE(Load(sample));
  const std::string good = filestest::Sample("mode0.762S");
  const auto edited = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // the box's text starts so
    MessageAnswer answer;
  };
  const std::string bad = (folder.path() / "bad.762S").string();
  const Case cases[] = {
      {"another_root_tag", "<?xml version=\"1.0\"?>\n<Other/>\n",
       "'" + bad + "' is not a 762RM Configuration System Utility configuration file",
       MessageAnswer::Ok},
      {"newer_version_declined", filestest::Sample("mode0.762S", "99.0.0.0"),
       files::XMLMessages::LaterVersionQuestion("99.0.0.0"), MessageAnswer::Cancel},
      {"broken_unit_named_by_its_name",
       edited("SerialNumber=\"1000000002\"", "SerialNumber=\"abc\""),
       "Error reading configuration File\n\nUnit_2: SerialNumber 'abc'", MessageAnswer::Ok},
      {"not_xml", "this is not a file of ours", "Error Opening File: " + bad, MessageAnswer::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("bad.762S", c.text);
    ModalScript script;
    EXPECT_FALSE(tree.LoadSystemFile(bad));
    ASSERT_EQ(script.Seen().size(), 1u) << ::testing::PrintToString(script.Seen());
    std::string shown = script.Seen()[0];
    std::string expected = "MessageBox: " + c.message;
    for (std::string* text : {&expected}) {
      for (std::size_t at; (at = text->find("\r\n")) != std::string::npos;) text->replace(at, 2, "\n");
    }
    EXPECT_EQ(shown.substr(0, expected.size()), expected);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Unit_1", "Unit_2"}));
    EXPECT_EQ(tree.GetSystemFileName(), sample.string());
    EXPECT_TRUE(tree.IsSaved());
    EXPECT_EQ(folder.read("bad.762S"), c.text);
  }
  tree.RenameUnit(Unit(0), "Renamed");
  ModalScript script;
  ASSERT_TRUE(tree.SaveSystemFile());
  EXPECT_NE(folder.read("sample.762S").find("Renamed"), std::string::npos);
}

// A save that cannot be written says so and changes nothing: the system stays unsaved, and a
// name chosen in Save As for a file never written is not kept.
TEST_F(SystemTree, FailedSaveKeepsTheSystemUnsaved) {
  tree.AddUnitNode();
  const auto unwritable = folder.path() / "no such folder" / "plant.762S";
  {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(unwritable.string())));
    EXPECT_FALSE(tree.SaveSystemFileAs());
    ASSERT_EQ(script.Seen().size(), 2u) << ::testing::PrintToString(script.Seen());
    EXPECT_EQ(script.Seen()[1].rfind("MessageBox: Error Saving file, ", 0), 0u) << script.Seen()[1];
  }
  EXPECT_TRUE(tree.IsModified());
  EXPECT_FALSE(tree.IsSaved());
  EXPECT_EQ(tree.GetSystemFileName(), "");
  EXPECT_FALSE(std::filesystem::exists(unwritable));
}

// The file keeps the settings page's address and COM port and each unit's port and retries:
// changing any of them is unsaved work, and changing it back is not.
TEST_F(SystemTree, SettingsAndUnitLinksCountAsUnsavedWork) {
  ASSERT_TRUE(Load(WriteSample()));
  ASSERT_TRUE(tree.IsSaved());
  EXPECT_EQ(UnitModel(1).GetSystemAddress(24), 4660);
  settings.SetSystemAddress(4661);
  EXPECT_FALSE(tree.IsSaved());
  EXPECT_TRUE(tree.IsModified());
  EXPECT_EQ(UnitModel(1).GetSystemAddress(24), 4661) << "every unit takes the address";

  ASSERT_TRUE(Load(WriteSample()));
  model::TK762Runit& unit = UnitModel(0);
  const int port = unit.OwnLink->CommPort;
  unit.OwnLink->CommPort = port + 1;
  EXPECT_FALSE(tree.IsSaved());
  unit.OwnLink->CommPort = port;
  EXPECT_TRUE(tree.IsSaved());
  unit.RetryLimitOverRadio = 2;
  EXPECT_FALSE(tree.IsSaved());
}

}  // namespace
