// The reach check finds an input a screen reader cannot name and a selected row that cannot be
// read, in small windows built to have them, and nothing where the names and colours are right.
#include "reach_check.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/widgets/text_controls.h"

namespace uitest {
namespace {

std::vector<std::string> Objects(const std::vector<LayoutFinding>& findings) {
  std::vector<std::string> objects;
  for (const LayoutFinding& finding : findings) objects.push_back(finding.object.toStdString());
  return objects;
}

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// Inputs named by a label beside them or by their own name pass; the one that has only its group
// box's title, the one whose label names another control and a "..." button do not.
TEST(ReachCheck, InputsWithoutANameOfTheirOwn) {
  QDialog dialog;
  auto* group = new QGroupBox(QStringLiteral("Mode Settings"), &dialog);
  auto* form = new QFormLayout(group);
  auto* labelled = Named(new QSpinBox(group), "Spin_Labelled");
  form->addRow(ui::NameByLabel(new QLabel(QStringLiteral("Hop"), group), labelled), labelled);
  form->addRow(new QLabel(QStringLiteral("Z0"), group), Named(new QLineEdit(group), "Edit_Z0"));
  auto* own = Named(new QLineEdit(group), "Edit_Own");
  own->setAccessibleName(QStringLiteral("Z1"));
  form->addRow(own);
  form->addRow(Named(new QPushButton(QStringLiteral("..."), group), "Button_Dots"));
  form->addRow(Named(new QPushButton(QStringLiteral("OK"), group), "Button_OK"));
  (new QVBoxLayout(&dialog))->addWidget(group);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(Objects(CheckInputsNamed(dialog)),
            (std::vector<std::string>{"Edit_Z0", "Button_Dots"}));
}

// A selection drawn in the list's own highlight colours reads; one whose text is drawn in nearly
// the colour of the selection does not.
TEST(ReachCheck, SelectedRowsThatCannotBeRead) {
  for (const bool faded : {false, true}) {
    SCOPED_TRACE(faded ? "faded" : "highlight colours");
    QDialog dialog;
    auto* list = Named(new QTreeWidget(&dialog), "List");
    list->setHeaderLabels({QStringLiteral("Priority"), QStringLiteral("Port")});
    for (const char* port : {"RS232", "RS485"})
      new QTreeWidgetItem(list, {QStringLiteral("1"), QString::fromLatin1(port)});
    if (faded) {
      list->setStyleSheet(QStringLiteral(
          "QTreeView::item:selected { background: #e6f0f6; color: #e8f5fd; }"));
    }
    (new QVBoxLayout(&dialog))->addWidget(list);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    list->setCurrentItem(list->topLevelItem(1));
    const std::vector<std::string> expected =
        faded ? std::vector<std::string>{"List", "List"} : std::vector<std::string>{};
    EXPECT_EQ(Objects(CheckSelectedRowsReadable(dialog)), expected);
    ASSERT_EQ(ListsWithRows(dialog).size(), 1u);
    EXPECT_TRUE(ListsWithRows(dialog).front().selected);
  }
}

}  // namespace
}  // namespace uitest
