// The modem page's routing against the fake modem: a stored number of too many hops mended in the
// path dialog, and the routing table edited in its dialogs, reach the unit and read back as
// written.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combo_input.h"
#include "fake_modem.h"
#include "list_clicks.h"
#include "modal_script.h"
#include "page_on_fake_modem.h"
#include "ui/pages/modem_page.h"
#include "ui/widgets/bubble_hint.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;
using uitest::PageOnFakeModem;
using uitest::TypeInto;
using uitest::TypeIntoCombo;

// A path of eight hops names its fault in the bubble; F10 keeps the six hops before the fault and
// opens the path dialog on them; what the dialog gives is what the unit stores and reads back.
TEST_F(PageOnFakeModem, TooManyHopsMendedInThePathDialogReachTheUnit) {
  QApplication::setActiveWindow(&page);  // the fault's bubble and F10 want the page active
  ASSERT_TRUE(ReadWithNoBox());
  auto* z0 = Control<QLineEdit>("Edit_Z0");
  Reveal(z0);
  TypeInto(&page, "Edit_Z0", "1,2,3,4,5,6,7,8");
  QTest::keyClick(z0, Qt::Key_Tab);
  auto* bubble = static_cast<ui::TForm_BubbleHint*>(page.findChild<QWidget*>("Form_BubbleHint"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_TRUE(bubble->HintText().startsWith("Error\nTo many hops in path\nLimit of seven hops"))
      << bubble->HintText().toStdString();
  EXPECT_TRUE(page.AskMainCancel()) << "nothing is written while the fault stands";

  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    for (int i = 1; i <= 5; ++i) {
      const QString name = QStringLiteral("ComboBox_Unit%1").arg(i);
      auto* repeater = w->findChild<QComboBox*>(name);
      ASSERT_NE(repeater, nullptr) << name.toStdString();
      EXPECT_EQ(repeater->currentText(), QString::number(i)) << name.toStdString();
    }
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox_DestUnit")->currentText(), "6");
    ClickButton(w, "OK");
  });
  QTest::keyClick(z0, Qt::Key_F10);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(z0->text(), "1,2,3,4,5,6");
  EXPECT_EQ(Control<QLineEdit>("Edit_StoredNumber0")->text(), "1,2,3,4,5,6");
  EXPECT_FALSE(page.AskMainCancel());

  ASSERT_TRUE(WriteChanges());
  EXPECT_EQ(modem.local().settings.storedNumbers[0], (testsupport::RadioPath{1, 2, 3, 4, 5, 6}));
  page.NewConfiguration();
  EXPECT_EQ(z0->text(), "");
  ASSERT_TRUE(ReadWithNoBox());
  EXPECT_EQ(z0->text(), "1,2,3,4,5,6");
  EXPECT_EQ(Control<QLineEdit>("Edit_StoredNumber0")->text(), "1,2,3,4,5,6");
}

// The table read from the unit is listed by priority; an entry inserted above priority 1 pushes
// the old one down, shows the destinations its protocol range reaches, and the write leaves the
// unit holding all three in that order.
TEST_F(PageOnFakeModem, OprTableEditedAboveAnEntryIsWrittenInPriorityOrder) {
  QApplication::setActiveWindow(&page);
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.set("&M", 2);
    unit.settings.routing[0] = testsupport::RoutingEntry{5, -1, {3, 12}};
    unit.settings.routing[1] = testsupport::RoutingEntry{10, 19, {3, 4}};
  });
  ASSERT_TRUE(ReadWithNoBox());
  auto* button = Control<QPushButton>("Button_Routingpaths2");
  Reveal(button);
  ASSERT_TRUE(button->isVisible());

  QString range;
  ModalScript script;
  script.Dialog("Form_RoutingPaths", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView_RoutingPaths");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "0");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "1");
    QTreeWidgetItem* second = list->topLevelItem(1);
    ASSERT_TRUE(uitest::ClickRow(list, second));
    ASSERT_TRUE(second->isSelected());
    QTest::mouseClick(w->findChild<QPushButton*>("Button_InsertHigher"), Qt::LeftButton);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    ClickButton(w, "OK");
  });
  script.Dialog("Form_Routing", [&range](QWidget* w) {
    TypeInto(w, "SpinEdit_ProtAddr", "20");
    QTest::mouseClick(w->findChild<QCheckBox*>("CheckBox_ProtAddrEnd"), Qt::LeftButton);
    TypeInto(w, "SpinEdit_ProtAddrEnd", "29");
    TypeIntoCombo(w, "ComboBox_DestUnit", "5");
    range = w->findChild<QLabel*>("Label_DestinationRange")->text();
    ClickButton(w, "OK");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(range, "Destination units: 5 to 14");
  EXPECT_TRUE(page.State().modified);

  ASSERT_TRUE(WriteChanges());
  const std::vector<std::string> written{"&P0=5:3,12", "&P1=20-29:5", "&P2=10-19:3,4"};
  EXPECT_EQ(FakeRouting(), written);
  page.NewConfiguration();
  ASSERT_TRUE(ReadWithNoBox());
  const model::TRoutingPathsObj& table = page.Unit().Edited.Configuration.RoutingPaths;
  EXPECT_EQ(table.NextUsed(0), 0);
  EXPECT_EQ(table.NextUsed(1), 1);
  EXPECT_EQ(table.NextUsed(2), 2);
  EXPECT_EQ(table.NextUsed(3), model::TRoutingPathsObj::kCount);
  EXPECT_EQ(table.Entry(1), (model::TRoutingTableEntry{1, 20, 29, [] {
                               model::TRoutingPath path;
                               path[0] = 5;
                               return path;
                             }()}));
}

// Entries added to an empty table open at first address 0, as the dialog shows them: one alone
// and one with a last address reach the unit with their whole protocol range, and are listed so
// when the table is read back.
TEST_F(PageOnFakeModem, AddedOprEntriesKeepTheFirstAddressTheDialogShowed) {
  QApplication::setActiveWindow(&page);
  SetFake({{"&M", 2}});
  ASSERT_TRUE(ReadWithNoBox());
  auto* button = Control<QPushButton>("Button_Routingpaths2");
  Reveal(button);

  QString firstShown;
  QString range;
  ModalScript script;
  script.Dialog("Form_RoutingPaths", [](QWidget* w) {
    QTest::mouseClick(w->findChild<QPushButton*>("Button_Add"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>("Button_Add"), Qt::LeftButton);
    ClickButton(w, "OK");
  });
  script.Dialog("Form_Routing", [&firstShown](QWidget* w) {
    firstShown = w->findChild<QSpinBox*>("SpinEdit_ProtAddr")->text();
    ClickButton(w, "OK");
  });
  script.Dialog("Form_Routing", [&range](QWidget* w) {
    QTest::mouseClick(w->findChild<QCheckBox*>("CheckBox_ProtAddrEnd"), Qt::LeftButton);
    TypeInto(w, "SpinEdit_ProtAddrEnd", "10");
    range = w->findChild<QLabel*>("Label_DestinationRange")->text();
    ClickButton(w, "OK");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(firstShown, "0");
  EXPECT_EQ(range, "Destination units: 1 to 11");

  ASSERT_TRUE(WriteChanges());
  const std::vector<std::string> written{"&P0=0:1", "&P1=0-10:1"};
  EXPECT_EQ(FakeRouting(), written);
  page.NewConfiguration();
  ASSERT_TRUE(ReadWithNoBox());
  script.Dialog("Form_RoutingPaths", [](QWidget* w) {
    auto* list = w->findChild<QTreeWidget*>("ListView_RoutingPaths");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Priority, protocol addresses, destinations and port.
    const auto row = [list](int i) {
      QTreeWidgetItem* item = list->topLevelItem(i);
      return QStringList{item->text(0), item->text(1), item->text(8), item->text(9)}
          .join(" | ")
          .toStdString();
    };
    EXPECT_EQ(row(0), "0 | 0 | 1 | RS232");
    EXPECT_EQ(row(1), "1 | 0 to 10 | 1 to 11 | RS232");
    ClickButton(w, "Cancel");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
}

}  // namespace
