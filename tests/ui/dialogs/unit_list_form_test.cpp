// The unit list: which units it lists, how each column sorts, and what Select hands back.
#include "ui/dialogs/unit_list_form.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "list_clicks.h"
#include "modal_script.h"
#include "ui/dialogs/unit_list_rows.h"
#include "ui/widgets/list_frame.h"

namespace {

using ui::unit_list::UnitEntry;
using uitest::ClickButton;
using uitest::ClickRow;
using uitest::ModalScript;

// Each case lists, in input order, the indices into units of the rows ListRows returns. Excluding
// serial 0 drops every unit without a serial (South and Hill), and a serial that no unit holds
// drops nothing.
TEST(UnitListRows, ExcludedSerialsLeaveTheirUnitsOut) {
  const std::vector<UnitEntry> units = {
      {"North", 4, 12345}, {"South", 9, 0}, {"Bay", 10, 777}, {"Hill", 100, 0}};
  struct Case {
    const char* name;
    std::vector<std::int64_t> excluded;
    std::vector<std::size_t> listed;
  } const cases[] = {
      {"nothing_excluded", {}, {0, 1, 2, 3}},
      {"one_serial", {777}, {0, 1, 3}},
      {"no_serial_leaves_out_all_without_one", {0}, {0, 2}},
      {"every_serial", {12345, 777}, {1, 3}},
      {"a_serial_of_no_unit", {5}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> listed;
    for (const auto& row : ui::unit_list::ListRows(units, c.excluded)) {
      listed.push_back(row.unit);
    }
    EXPECT_EQ(listed, c.listed);
  }
  // With nothing excluded the row texts are checked. The address is its decimal text, a serial is
  // padded with zeros to eleven digits (12345 becomes 00000012345), and a zero serial shows as
  // empty text.
  const auto rows = ui::unit_list::ListRows(units, {});
  EXPECT_EQ(rows[0].name, "North");
  EXPECT_EQ(rows[0].address, "4");
  EXPECT_EQ(rows[0].serialNumber, "00000012345");
  EXPECT_EQ(rows[1].serialNumber, "");
}

// Address texts compare by their numbers, so 9 sorts before 10. Text that is not a number counts
// as -1, which is why abc equals -1 and the empty text falls below 0.
TEST(UnitListRows, AddressesCompareAsNumbersAndOtherTextAsMinusOne) {
  using ui::unit_list::CompareAddressTexts;
  EXPECT_LT(CompareAddressTexts("9", "10"), 0);
  EXPECT_LT(CompareAddressTexts("10", "100"), 0);
  EXPECT_GT(CompareAddressTexts("100", "9"), 0);
  EXPECT_EQ(CompareAddressTexts("abc", "-1"), 0);
  EXPECT_LT(CompareAddressTexts("", "0"), 0);
}

// Stand-ins for the tree's unit nodes, which the dialog only hands back.
QTreeWidgetItem* Node(int n) {
  // Static, so every call hands back the same four addresses and a test can compare SelectedNode
  // with Node(n); n must stay within 0 to 3.
  static QTreeWidgetItem nodes[4];
  return &nodes[n];
}

struct UnitValues {
  const char* name;
  int unitAddress;
  std::int64_t serialNumber;
};

// The units of a list, each on the stand-in node of its place. Built one by one: an initializer
// list of nested aggregates holding strings draws a false -Wmaybe-uninitialized from GCC 12.
std::vector<ui::UnitListUnit> UnitsOf(std::initializer_list<UnitValues> values) {
  std::vector<ui::UnitListUnit> units;
  for (const UnitValues& v : values) {
    ui::UnitListUnit unit;
    unit.entry.name = v.name;
    unit.entry.unitAddress = v.unitAddress;
    unit.entry.serialNumber = v.serialNumber;
    // The unit at place i gets Node(i), so Units() puts a on Node(0), B on Node(1) and C on
    // Node(2).
    unit.node = Node(static_cast<int>(units.size()));
    units.push_back(std::move(unit));
  }
  return units;
}

std::vector<ui::UnitListUnit> Units() {
  return UnitsOf({{"a", 10, 11}, {"B", 9, 22}, {"C", 100, 0}});
}

QStringList Column(QTreeWidget* list, int column) {
  QStringList texts;
  // Reads the texts in the order the tree shows them, so a sort shows up as a changed list.
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(column);
  return texts;
}

TEST(UnitListForm, ColumnsSortByTheirOwnRuleTheFirstClickDescending) {
  ui::TForm_UnitList form;
  ASSERT_EQ(form.LoadUnits("", Units()), 3);
  QTreeWidget* list = form.Frame_List1()->ListView();
  // Before any click the rows keep load order, and C's zero serial shows as empty text.
  EXPECT_EQ(Column(list, 2), QStringList({"00000000011", "00000000022", ""}));

  form.Frame_List1()->ColumnClick(1);
  // Addresses sort by number and the first click is descending: 100, 10, 9, where text order would
  // put 9 first.
  EXPECT_EQ(Column(list, 1), QStringList({"100", "10", "9"}));
  form.Frame_List1()->ColumnClick(1);
  EXPECT_EQ(Column(list, 1), QStringList({"9", "10", "100"}));
  form.Frame_List1()->ColumnClick(0);
  // Names sort by character code without ignoring case, so lower-case a ranks above C and B when
  // descending.
  EXPECT_EQ(Column(list, 0), QStringList({"a", "C", "B"}));
  form.Frame_List1()->ColumnClick(0);
  EXPECT_EQ(Column(list, 0), QStringList({"B", "C", "a"}));

  // A new load starts every column over.
  form.LoadUnits("", Units());
  // After the reload the first click on column 0 is descending again, so each load resets the
  // column's direction.
  form.Frame_List1()->ColumnClick(0);
  EXPECT_EQ(Column(list, 0), QStringList({"a", "C", "B"}));
}

TEST(UnitListForm, SelectIsOffUntilARowIsChosenAndHandsBackItsNode) {
  ui::TForm_UnitList form;
  // LoadUnits returns the count of units it was given (3), while excluding serial 11 leaves a out,
  // so only B and C are listed.
  ASSERT_EQ(form.LoadUnits("Exchange 'a' SN with", Units(), {11}), 3);
  EXPECT_EQ(form.ListedCount(), 2);
  ModalScript script;
  script.Dialog("Form_UnitList", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Exchange 'a' SN with");
    auto* select = w->findChild<QPushButton*>("Button_Select");
    EXPECT_FALSE(select->isEnabled());
    auto* list = w->findChild<QTreeWidget*>("ListView");
    EXPECT_EQ(list->headerItem()->text(0), "Unit Name");
    EXPECT_EQ(list->headerItem()->text(1), "Address");
    EXPECT_EQ(list->headerItem()->text(2), "Serial Number");
    // Row 1 of the listed rows is C, which is why Node(2) comes back after Select.
    EXPECT_TRUE(ClickRow(list, 1));
    EXPECT_TRUE(select->isEnabled());
    // A Ctrl+click takes the row out of the selection: nothing is chosen then.
    EXPECT_TRUE(ClickRow(list, list->topLevelItem(1), Qt::ControlModifier));
    ASSERT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(select->isEnabled());
    EXPECT_TRUE(ClickRow(list, 1));
    EXPECT_TRUE(select->isEnabled());
    ClickButton(w, "Select");
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form.SelectedNode(), Node(2));

  // A double click chooses at once; a new load forgets the last choice.
  EXPECT_EQ(form.LoadUnits("", Units()), 3);
  EXPECT_EQ(form.windowTitle(), "Select Unit From List");
  EXPECT_EQ(form.SelectedNode(), nullptr);
  script.Dialog("Form_UnitList", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView");
    // Double-clicking row 0 accepts without the Select button. Nothing is excluded now, so row 0
    // is a, on Node(0).
    EXPECT_TRUE(uitest::DoubleClickRow(list, list->topLevelItem(0)));
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form.SelectedNode(), Node(0));

  // A row chosen with the keys counts as a clicked one.
  EXPECT_EQ(form.LoadUnits("", Units()), 3);
  script.Dialog("Form_UnitList", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView");
    list->setFocus();
    // Home then Down selects row 1, which is B, and this enables Select just as a click does.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(w->findChild<QPushButton*>("Button_Select")->isEnabled());
    ClickButton(w, "Select");
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(form.SelectedNode(), Node(1));
}

TEST(UnitListForm, UnitsAllExcludedGiveAnEmptyListButStillCount) {
  ui::TForm_UnitList form;
  // Both units are counted even though excluding serials 5 and 6 leaves no row listed.
  EXPECT_EQ(form.LoadUnits("", UnitsOf({{"a", 1, 5}, {"b", 2, 6}}), {5, 6}), 2);
  EXPECT_EQ(form.ListedCount(), 0);
}

}  // namespace
