/*
 * Tests the dialog for picking a unit to associate with a connection. `LoadUnits` fills the
 * "ListBox_UnitList" tree with one row per candidate. A `ModalScript` callback is registered
 * before `exec()` and acts on the dialog while it is modal, selecting a row and closing it.
 * `Cancelled()` and `SelectedNode()` then report the outcome, and `SelectedNode()` returns the
 * same tree-node pointer that was passed in for the chosen row.
 */
#include "ui/dialogs/connection_association_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "list_clicks.h"
#include "modal_script.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;

// Stand-ins for the tree's unit nodes, which the dialog only hands back.
QTreeWidgetItem* Node(int n) {
  // Static, so every call with the same n returns the same address across tests, which is what
  // `SelectedNode()` is compared against.
  static QTreeWidgetItem nodes[3];
  return &nodes[n];
}

// Wraps the row click in `EXPECT_TRUE`, so a click that misses is reported while the script
// carries on to the button press.
void ClickRow(QWidget* w, int row) {
  EXPECT_TRUE(uitest::ClickRow(w->findChild<QTreeWidget*>("ListBox_UnitList"), row));
}

TEST(ConnectionAssociationForm, ACandidateWithoutRemoteAccessWarnsButCanBeChosen) {
  ui::TForm_ConnectionAssociation form;
  ASSERT_TRUE(form.LoadUnits({{"North", 4, false, Node(1)}, {"South", 5, true, Node(2)}}));
  auto* list = form.findChild<QTreeWidget*>("ListBox_UnitList");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(1), "");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "Warning: Remote Access is disabled!");

  ModalScript script;
  script.Dialog("Form_ConnectionAssociation", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Association Connection");
    // OK starts disabled because no row is selected yet.
    EXPECT_FALSE(w->findChild<QPushButton*>("Button_OK")->isEnabled());
    ClickRow(w, 1);
    ClickButton(w, "OK");
  });
  // `exec()` blocks until the script's callback closes the dialog, so the checks below see the
  // final state.
  form.exec();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(form.Cancelled());
  EXPECT_EQ(form.SelectedNode(), Node(2));
}

TEST(ConnectionAssociationForm, ADoubleClickChoosesAndCancelStaysCancelled) {
  ui::TForm_ConnectionAssociation form;
  form.LoadUnits({{"North", 4, false, Node(1)}});
  ModalScript script;
  script.Dialog("Form_ConnectionAssociation", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListBox_UnitList");
    EXPECT_TRUE(uitest::DoubleClickRow(list, list->topLevelItem(0)));
  });
  form.exec();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(form.Cancelled());
  EXPECT_EQ(form.SelectedNode(), Node(1));

  // The same form is run a second time, so this checks that Cancel reports cancelled even though
  // the previous run chose a node.
  script.Dialog("Form_ConnectionAssociation", [](QWidget* w) {
    ClickRow(w, 0);
    ClickButton(w, "Cancel");
  });
  form.exec();
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(form.Cancelled());
}

TEST(ConnectionAssociationForm, WithoutCandidatesTheListIsEmpty) {
  ui::TForm_ConnectionAssociation form;
  form.LoadUnits({{"North", 4, false, Node(1)}});
  // An empty candidate list makes `LoadUnits` return false, and it still clears the row loaded
  // just before, leaving no selection.
  EXPECT_FALSE(form.LoadUnits({}));
  EXPECT_EQ(form.findChild<QTreeWidget*>("ListBox_UnitList")->topLevelItemCount(), 0);
  EXPECT_EQ(form.SelectedNode(), nullptr);
}

}  // namespace
