#include "ui/dialogs/connection_and_association_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <stdexcept>

#include "combo_input.h"
#include "list_clicks.h"
#include "modal_script.h"
#include "routing_test_support.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;
using uitest::Path;
using uitest::TypeIntoCombo;

// Stand-ins for the tree's nodes, which the dialog only hands back: 0 the unit a connection is
// made for (or the connection edited), 1.. the candidates.
QTreeWidgetItem* Node(int n) {
  // Five static items live for the whole program and are never put in a tree, so only their
  // addresses matter; n must be 0 to 4.
  static QTreeWidgetItem nodes[5];
  return &nodes[n];
}

// South's true value makes its row show the remote access warning; east's address 0 leaves its
// address column empty.
const std::vector<ui::UnitCandidate> kCandidates = {
    {"north", 10, false, Node(1)},
    {"South", 9, true, Node(2)},
    {"Bay", 100, false, Node(3)},
    {"east", 0, false, Node(4)},
};

class ConnectionAndAssociationTest : public testing::Test {
 protected:
  // The form must be exposed for row clicks, focus and isVisible checks to work.
  void SetUp() override {
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }
  QTreeWidget* List() { return form_.findChild<QTreeWidget*>("ListView_Units"); }
  bool OkEnabled() { return form_.findChild<QPushButton*>("Button_OK")->isEnabled(); }
  QString ErrorLine() { return form_.findChild<QLabel*>("Label_Error")->text(); }
  QTreeWidgetItem* Row(const QString& name) { return uitest::RowWithText(List(), name); }
  void ClickRow(const QString& name) { EXPECT_TRUE(uitest::ClickRow(List(), name)); }
  void ClickColumn(int column) { uitest::ClickColumn(List(), column); }
  // Texts are read in display order, so the result reflects any sorting.
  QStringList Column(int column) {
    QStringList texts;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) texts << List()->topLevelItem(i)->text(column);
    return texts;
  }

  ui::TForm_ConnectionAndAssociation form_;
};

TEST_F(ConnectionAndAssociationTest, ListsTheCandidatesAndNoUnit) {
  // ExecuteNew returns true with candidates and false for an empty list, though the "-- No Unit
  // --" row is listed either way.
  EXPECT_TRUE(form_.ExecuteNew(Node(0), kCandidates));
  EXPECT_EQ(Column(0), (QStringList{"north", "South", "Bay", "east", "-- No Unit --"}));
  EXPECT_EQ(Column(1), (QStringList{"10", "9", "100", "", ""}));
  EXPECT_EQ(Column(2), (QStringList{"", "Warning: Remote Access is disabled!", "", "",
                                    "No associated unit"}));
  EXPECT_FALSE(OkEnabled());
  EXPECT_FALSE(form_.findChild<QComboBox*>("ComboBox_Port")->isVisible());
  EXPECT_EQ(form_.Path(), Path({0})) << "the empty path with destination 0";

  EXPECT_FALSE(form_.ExecuteNew(Node(0), {}));
  EXPECT_EQ(Column(0), (QStringList{"-- No Unit --"}));
}

TEST_F(ConnectionAndAssociationTest, ChoosingAUnitProposesItsAddressAsDestination) {
  form_.ExecuteNew(Node(0), kCandidates);
  ClickRow("South");
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(form_.AssociationNode(), Node(2));
  EXPECT_EQ(form_.Path(), Path({9}));

  // ComboBox_Unit1 puts an address in front of the destination, giving {3, 9}.
  TypeIntoCombo(&form_, "ComboBox_Unit1", "3");
  EXPECT_EQ(form_.Path(), Path({3, 9}));
  ClickRow("Bay");
  EXPECT_EQ(form_.Path(), Path({100})) << "a click replaces the edited path";

  // The hook gives {5, 10} only from Node(0) to Node(1) and an empty path for any other pair.
  form_.SetPathBetween([](QTreeWidgetItem* from, QTreeWidgetItem* to) {
    return from == Node(0) && to == Node(1) ? Path({5, 10}) : model::TRoutingPath{};
  });
  ClickRow("north");
  EXPECT_EQ(form_.Path(), Path({5, 10})) << "the path the tree knows";
}

TEST_F(ConnectionAndAssociationTest, OKNeedsADestinationNoRepeatsAndAPathTheTreeAllows) {
  form_.ExecuteNew(Node(0), kCandidates);
  std::vector<model::TRoutingPath> taken = {Path({2, 9})};
  QTreeWidgetItem* checkedFor = nullptr;
  // The check receives the node the connection is made for and rejects any path already in taken.
  form_.SetPathCheck([&](QTreeWidgetItem* node, const model::TRoutingPath& path) {
    checkedFor = node;
    return std::find(taken.begin(), taken.end(), path) == taken.end();
  });
  ClickRow("-- No Unit --");
  EXPECT_FALSE(OkEnabled()) << "no unit: destination 0";
  EXPECT_EQ(form_.AssociationNode(), nullptr);
  // With no unit chosen, typing a destination is enough to enable OK.
  TypeIntoCombo(&form_, "ComboBox_DestUnit", "9");
  EXPECT_TRUE(OkEnabled()) << "a path with no associated unit";
  // Unit1 equal to the destination repeats address 9, so OK is disabled.
  TypeIntoCombo(&form_, "ComboBox_Unit1", "9");
  EXPECT_FALSE(OkEnabled()) << "repeated address";
  // {2, 9} is in taken, so the check refuses it and the error line names the duplicate.
  TypeIntoCombo(&form_, "ComboBox_Unit1", "2");
  EXPECT_FALSE(OkEnabled());
  EXPECT_EQ(ErrorLine(), "An identical path allready exists");
  EXPECT_EQ(checkedFor, Node(0));
  TypeIntoCombo(&form_, "ComboBox_Unit1", "3");
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(ErrorLine(), "");
}

TEST_F(ConnectionAndAssociationTest, AFailingPathCheckIsShownAndTheDialogStaysUsable) {
  form_.ExecuteNew(Node(0), kCandidates);
  // A throwing check reports its message, keeps the typed path and leaves OK disabled.
  form_.SetPathCheck([](QTreeWidgetItem*, const model::TRoutingPath&) -> bool {
    throw std::runtime_error("The unit of this connection is no longer in the system");
  });
  ModalScript script;
  script.Message("The unit of this connection is no longer in the system", model::MessageAnswer::Ok,
                 model::MessageKind::Error);
  TypeIntoCombo(&form_, "ComboBox_DestUnit", "5");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form_.Path(), Path({5}));
  EXPECT_FALSE(OkEnabled()) << "a path the tree could not check is not offered";
}

TEST_F(ConnectionAndAssociationTest, EditingStartsFromTheConnectionAndForgetsEarlierChoices) {
  form_.ExecuteNew(Node(0), kCandidates);
  ClickRow("north");
  ASSERT_EQ(form_.AssociationNode(), Node(1));

  // ExecuteEdit starts from the given path and selects the row of the given node; with nullptr the
  // "-- No Unit --" row is selected.
  form_.ExecuteEdit(Node(0), kCandidates, Path({4, 9}), Node(2));
  EXPECT_EQ(form_.Path(), Path({4, 9}));
  EXPECT_TRUE(Row("South")->isSelected());
  EXPECT_EQ(form_.AssociationNode(), Node(2)) << "the connection's unit, until another is chosen";

  form_.ExecuteEdit(Node(0), kCandidates, Path({4, 9}), nullptr);
  EXPECT_TRUE(Row("-- No Unit --")->isSelected());
  EXPECT_EQ(form_.AssociationNode(), nullptr);

  form_.ExecuteNew(Node(0), kCandidates);
  EXPECT_EQ(form_.AssociationNode(), nullptr) << "nothing of the previous use is kept";
}

TEST_F(ConnectionAndAssociationTest, SortsAddressesAsNumbersAndNamesByCharacterCode) {
  form_.ExecuteNew(Node(0), kCandidates);
  // Addresses sort as numbers: the first click sorts descending with empty addresses last, and the
  // second sorts ascending with them first.
  ClickColumn(1);
  EXPECT_EQ(Column(1), (QStringList{"100", "10", "9", "", ""})) << "the first click: descending";
  ClickColumn(1);
  EXPECT_EQ(Column(1), (QStringList{"", "", "9", "10", "100"}));
  // Two clicks leave names ascending by character code, so the hyphen row comes first and capitals
  // come before small letters.
  ClickColumn(0);
  ClickColumn(0);
  EXPECT_EQ(Column(0), (QStringList{"-- No Unit --", "Bay", "South", "east", "north"}))
      << "capitals before small letters";
}

TEST_F(ConnectionAndAssociationTest, OKAcceptsAndReportsTheChoice) {
  // The form is hidden so that exec shows it modally and the script can act on it; row 2 in
  // insertion order is Bay, and a double-click on it accepts the dialog.
  form_.hide();
  form_.ExecuteNew(Node(0), kCandidates);
  ModalScript script;
  script.Dialog("Form_ConnectionAndAssociation", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Association Connection");
    auto* list = w->findChild<QTreeWidget*>("ListView_Units");
    EXPECT_TRUE(uitest::DoubleClickRow(list, list->topLevelItem(2)));
  });
  form_.exec();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(form_.Cancelled());
  EXPECT_EQ(form_.AssociationNode(), Node(3));
  EXPECT_EQ(form_.Path(), Path({100}));
}

}  // namespace
