/*
 * Tests the routing-paths list window, a QTreeWidget with one row per used priority, plus buttons
 * that add, insert above or below, delete, delete all and move rows, and a checkbox that forces
 * priority order over column sorting. Some tests run it modally through Execute(table) with
 * scripted steps. Others assign a table, show the window through the fixture and click its
 * buttons. Every add or insert opens the Form_Routing editor, so that editor step must be queued
 * before the click. Message boxes are scripted by text, answer and kind.
 */
#include "ui/dialogs/routing_paths_form.h"

#include <gtest/gtest.h>

#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <initializer_list>

#include "combo_input.h"
#include "list_clicks.h"
#include "modal_script.h"
#include "reach_check.h"
#include "routing_test_support.h"
#include "user_reach.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ClickButton;
using uitest::ModalScript;
using uitest::Path;
using uitest::TypeIntoCombo;

// Entries at the priorities, each routing to its priority + 10 to tell them apart.
model::TRoutingPathsObj TableAt(std::initializer_list<int> priorities) {
  model::TRoutingPathsObj table;
  // Priority p gets first address p, no last address and the single hop p + 10, so priority 3
  // shows destination 13.
  for (int p : priorities) table.SetEntry(p, {1, p, -1, Path({p + 10})});
  return table;
}

// The used priorities of a table, and the destination of each.
std::vector<std::pair<int, int>> Contents(const model::TRoutingPathsObj& table) {
  std::vector<std::pair<int, int>> contents;
  // Starts at 0, calls NextUsed again from p + 1 after each found priority, and stops once the
  // value reaches kCount.
  for (int p = table.NextUsed(0); p < model::TRoutingPathsObj::kCount; p = table.NextUsed(p + 1))
    contents.emplace_back(p, model::RoutingPaths::PathDestination(table.Entry(p).Hops));
  return contents;
}

// The entry editor accepts a new entry routing to the destination.
ModalScript& AcceptEntry(ModalScript& script, const char* destination) {
  // The destination pointer is captured by value for a callback that runs when the editor opens.
  // The script is returned so further steps can be chained.
  return script.Dialog("Form_Routing", [destination](QWidget* w) {
    TypeIntoCombo(w, "ComboBox_DestUnit", destination);
    ClickButton(w, "OK");
  });
}

class RoutingPathsFormTest : public testing::Test {
 protected:
  // Assigns the table into the form's own RoutingPaths and shows the form without a modal loop. It
  // waits until the form is exposed so that mouse clicks reach it.
  void Show(const model::TRoutingPathsObj& table) {
    form_.RoutingPaths().Assign(table);
    form_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
  }
  QTreeWidget* List() { return form_.findChild<QTreeWidget*>("ListView_RoutingPaths"); }
  // The list's own buttons: the entry editor inside it has an OK and a Cancel of its own.
  void Click(const char* name) {
    // Direct children are tried first, so the list's own button wins over the editor's button of
    // the same name; a recursive search is the fallback.
    auto* button = form_.findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
    if (button == nullptr) button = form_.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void ClickColumn(int column) { uitest::ClickColumn(List(), column); }
  void SelectPriority(int priority) {
    // The row showing the priority must exist, and the click must leave it selected before the
    // test acts on it.
    QTreeWidgetItem* row = uitest::RowWithText(List(), QString::number(priority));
    ASSERT_NE(row, nullptr) << "one row of priority " << priority;
    ASSERT_TRUE(uitest::ClickRow(List(), row));
    ASSERT_TRUE(row->isSelected());
  }
  // Each row as shown: its priority and its destination column.
  std::vector<std::pair<QString, QString>> Shown() {
    std::vector<std::pair<QString, QString>> shown;
    for (int i = 0; i < List()->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = List()->topLevelItem(i);
      // Column 0 holds the priority and column 8 the destination.
      shown.emplace_back(row->text(0), row->text(8));
    }
    return shown;
  }

  ui::TForm_RoutingPaths form_;
};

using Rows = std::vector<std::pair<QString, QString>>;

// Two Adds on an empty table take priorities 0 and 1. The first editor gets destination 42, and
// the second is accepted with the destination 1 it opens with. OK writes both rows into the passed
// table.
TEST_F(RoutingPathsFormTest, AddingToAnEmptyTableGivesPriorities0Then1AndOKWritesThemBack) {
  model::TRoutingPathsObj table;
  ModalScript script;
  script.Dialog("Form_RoutingPaths", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Optimal Path Routing");
    ClickButton(w, "Add");
    ClickButton(w, "Add");
    ClickButton(w, "OK");
  });
  AcceptEntry(script, "42");
  script.Dialog("Form_Routing", [](QWidget* w) { ClickButton(w, "OK"); });
  EXPECT_TRUE(form_.Execute(table));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Contents(table), (std::vector<std::pair<int, int>>{{0, 42}, {1, 1}}));
  EXPECT_FALSE(form_.Armed());
}

TEST_F(RoutingPathsFormTest, WithPriorities0To98TakenAddReportsNoMorePaths) {
  model::TRoutingPathsObj full;
  // Priority 99 is never given out, so with 0 to 98 taken Add shows the error, opens no editor and
  // leaves the form unchanged.
  for (int p = 0; p < 99; ++p) full.SetEntry(p, {1, p, -1, Path({1})});
  Show(full);
  ModalScript script;
  script.Message("No more paths available", MessageAnswer::Ok, MessageKind::Error);
  Click("Button_Add");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(List()->topLevelItemCount(), 99);
  EXPECT_FALSE(form_.Changed());
}

// Inserting above 3 puts the new row at 3 and moves 3 and 4 down to 4 and 5. Row 6 stays because 5
// was the first gap.
TEST_F(RoutingPathsFormTest, InsertHigherMovesTheRowsUpToTheFirstGap) {
  Show(TableAt({3, 4, 6}));
  SelectPriority(3);
  ModalScript script;
  AcceptEntry(script, "99");
  Click("Button_InsertHigher");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Shown(), (Rows{{"3", "99"}, {"4", "13"}, {"5", "14"}, {"6", "16"}}));
  EXPECT_TRUE(List()->findItems("3", Qt::MatchExactly).front()->isSelected()) << "the new row";
}

TEST_F(RoutingPathsFormTest, InsertLowerPutsTheNewRowBelowTheSelectedOne) {
  Show(TableAt({2, 3, 99}));
  SelectPriority(2);
  ModalScript script;
  AcceptEntry(script, "77");
  Click("Button_InsertLower");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Shown(), (Rows{{"2", "12"}, {"3", "77"}, {"4", "13"}, {"99", "109"}}));

  // Nothing lies below 99, so the insert is refused with an error and no editor opens.
  SelectPriority(99);
  script.Message("Can not make insert path at lower priority than 99", MessageAnswer::Ok,
                 MessageKind::Error);
  Click("Button_InsertLower");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(List()->topLevelItemCount(), 4);
}

// The row the buttons act on reads on the selection's colour, after a click and after an insert
// above or below: the list's grid lines leave the selected row the style's own selection colours.
TEST_F(RoutingPathsFormTest, TheSelectedRowReadsAfterAClickAndAnInsert) {
  Show(TableAt({2, 3}));
  // Joins the findings as text, so an empty string means none and a failure prints each one.
  const auto unreadable = [this] {
    std::string findings;
    for (const uitest::LayoutFinding& finding : uitest::CheckSelectedRowsReadable(form_))
      findings += uitest::Describe("routing paths", finding).toStdString() + "\n";
    return findings;
  };
  SelectPriority(3);
  EXPECT_EQ(unreadable(), "");
  for (const char* insert : {"Button_InsertHigher", "Button_InsertLower"}) {
    SCOPED_TRACE(insert);
    ModalScript script;
    AcceptEntry(script, "55");
    Click(insert);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->selectedItems().front()->text(8), "55") << "the new row";
    EXPECT_EQ(unreadable(), "");
  }
}

// Inserting above 0 first moves both rows down. Cancelling the editor must put them back at 0 and
// 1 with their destinations.
TEST_F(RoutingPathsFormTest, ACancelledInsertClosesTheGapItMade) {
  Show(TableAt({0, 1}));
  SelectPriority(0);
  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) { ClickButton(w, "Cancel"); });
  Click("Button_InsertHigher");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Shown(), (Rows{{"0", "10"}, {"1", "11"}}));
}

// Deleting 2 moves 3 and 4 up to 2 and 3, and OK writes that numbering into the form's table.
TEST_F(RoutingPathsFormTest, DeleteRenumbersTheRest) {
  Show(TableAt({0, 1, 2, 3, 4}));
  SelectPriority(2);
  Click("Button_Delete");
  EXPECT_EQ(Shown(), (Rows{{"0", "10"}, {"1", "11"}, {"2", "13"}, {"3", "14"}}));
  EXPECT_TRUE(form_.Changed());
  Click("Button_OK");
  EXPECT_EQ(Contents(form_.RoutingPaths()),
            (std::vector<std::pair<int, int>>{{0, 10}, {1, 11}, {2, 13}, {3, 14}}));
}

// Increasing 1 exchanges it with 0, so their destinations swap. Row 5 has a gap above it, so
// Increase moves it alone to 4, and Decrease then finds no row below it. Decreasing 0 swaps it
// back with 1.
TEST_F(RoutingPathsFormTest, IncreaseAndDecreaseMoveTheSelectedRow) {
  Show(TableAt({0, 1, 5}));
  SelectPriority(1);
  Click("Button_Increase");
  EXPECT_EQ(Shown(), (Rows{{"0", "11"}, {"1", "10"}, {"5", "15"}}));
  SelectPriority(5);
  Click("Button_Increase");
  Click("Button_Decrease");
  EXPECT_EQ(Shown(), (Rows{{"0", "11"}, {"1", "10"}, {"4", "15"}})) << "nothing below 4 to pass";
  SelectPriority(0);
  Click("Button_Decrease");
  EXPECT_EQ(Shown(), (Rows{{"0", "10"}, {"1", "11"}, {"4", "15"}}));
}

// Answering Cancel keeps both rows with no change. Answering OK clears the list and marks it
// changed.
TEST_F(RoutingPathsFormTest, DeleteAllAsksFirst) {
  Show(TableAt({0, 1}));
  ModalScript script;
  script.Message("Remove all paths from list?", MessageAnswer::Cancel, MessageKind::Warning);
  Click("Button_DeleteAll");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(List()->topLevelItemCount(), 2);
  EXPECT_FALSE(form_.Changed());
  script.Message("Remove all paths from list?", MessageAnswer::Ok, MessageKind::Warning);
  Click("Button_DeleteAll");
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(List()->topLevelItemCount(), 0);
  EXPECT_TRUE(form_.Changed());
}

TEST_F(RoutingPathsFormTest, ClosingWithChangesAsksAndKeepsTheTable) {
  model::TRoutingPathsObj table = TableAt({0, 1});
  ModalScript script;
  // The deletion is a change, so Cancel asks first; the answer Cancel keeps the window open.
  // Escape then asks again, and OK closes the window.
  script.Dialog("Form_RoutingPaths", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView_RoutingPaths");
    list->setCurrentItem(list->topLevelItem(0));
    ClickButton(w, "Delete");
    ClickButton(w, "Cancel");
    EXPECT_TRUE(w->isVisible()) << "the user chose to stay";
    QTest::keyClick(w, Qt::Key_Escape);
  });
  script.Message("Changes have been made and will be lost!\r\n\r\nContinue to close?",
                 MessageAnswer::Cancel, MessageKind::Warning);
  script.Message("Changes have been made and will be lost!\r\n\r\nContinue to close?",
                 MessageAnswer::Ok, MessageKind::Warning);
  // Closing without OK makes Execute return false and leaves both entries in the passed table.
  EXPECT_FALSE(form_.Execute(table));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Contents(table), (std::vector<std::pair<int, int>>{{0, 10}, {1, 11}}));

  script.Dialog("Form_RoutingPaths", [](QWidget* w) { ClickButton(w, "Cancel"); });
  EXPECT_FALSE(form_.Execute(table)) << "without changes Cancel closes at once";
  EXPECT_TRUE(script.Finished());
}

// Destinations 20, 3 and 100 sit at priorities 0, 1 and 2. While priority is forced, a column
// click keeps that order. With the box clicked off, the column sorts as numbers (3, 20, 100, not
// as text), and a second click reverses. Toggling the box back reorders the rows at once.
TEST_F(RoutingPathsFormTest, ColumnClicksSortOnlyWithoutForcedPriority) {
  model::TRoutingPathsObj table;
  table.SetEntry(0, {1, 0, -1, Path({20})});
  table.SetEntry(1, {1, 1, -1, Path({3})});
  table.SetEntry(2, {1, 2, -1, Path({100})});
  Show(table);
  ClickColumn(8);
  EXPECT_EQ(Shown(), (Rows{{"0", "20"}, {"1", "3"}, {"2", "100"}})) << "forced priority order";

  QTest::mouseClick(form_.findChild<QCheckBox*>("CheckBox_ForcePrioirtySort"), Qt::LeftButton);
  ClickColumn(8);
  EXPECT_EQ(Shown(), (Rows{{"1", "3"}, {"0", "20"}, {"2", "100"}})) << "numbers, ascending";
  ClickColumn(8);
  EXPECT_EQ(Shown(), (Rows{{"2", "100"}, {"0", "20"}, {"1", "3"}})) << "a second click reverses";
  // Forcing the priority again, through the box's toggle in the accessibility interface.
  ASSERT_TRUE(uitest::DoAccessibleAction(form_.findChild<QCheckBox*>("CheckBox_ForcePrioirtySort"),
                                         QAccessibleActionInterface::toggleAction()));
  EXPECT_EQ(Shown(), (Rows{{"0", "20"}, {"1", "3"}, {"2", "100"}})) << "priority order again";
}

}  // namespace
