// The modem page's routing edits against the fake modem, end to end through the real dialogs: a
// stored number typed with too many hops, mended in the path dialog F10 opens, and an OPR routing
// table read from the unit, given an entry above another and written back in priority order.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "combo_input.h"
#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "page_services.h"
#include "scoped_env.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/pages/modem_page.h"
#include "ui/widgets/bubble_hint.h"
#include "ui_test_support.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;
using uitest::TypeInto;
using uitest::TypeIntoCombo;

constexpr int kPort = 3;

class RoutingOnFakeModem : public ::testing::Test {
 protected:
  RoutingOnFakeModem() {
    page.SetSystemMode(false);
    page.SetAdvancedAccess(true);
    page.Unit().OwnLink->CommPort = kPort;
    page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
    page.NewConfiguration();
    page.show();
    QApplication::setActiveWindow(&page);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
  }

  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = page.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  // Brings the tabs that hold the widget to the front, as a user would before using it.
  static void Reveal(QWidget* widget) {
    for (QWidget* child = widget; child != nullptr; child = child->parentWidget()) {
      QWidget* parent = child->parentWidget();
      if (parent == nullptr) break;
      if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget());
          tabs != nullptr && tabs->indexOf(child) >= 0)
        tabs->setCurrentWidget(child);
    }
  }
  bool Read() {
    ModalScript script;
    const bool ok = page.ReadUnit(false);
    EXPECT_TRUE(script.Finished());
    return ok;
  }
  bool WriteChanges() {
    ModalScript script;
    const bool ok = page.WriteUnit(false, true, true);
    EXPECT_TRUE(script.Finished());
    return ok;
  }
  // The fake unit's routing table: one "&Pn=entry" line per used priority.
  std::vector<std::string> FakeRouting() { return modem.local().routingLines(); }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  ui::QtUnitHost host;
  uitest::PageServices services{host};
  ui::TFrame_Modem page{services.services};
};

// A path of eight hops names its fault in the bubble; F10 keeps the six hops before the fault and
// opens the path dialog on them; what the dialog gives is what the unit stores and reads back.
TEST_F(RoutingOnFakeModem, TooManyHopsMendedInThePathDialogReachTheUnit) {
  ASSERT_TRUE(Read());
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
  ASSERT_TRUE(Read());
  EXPECT_EQ(z0->text(), "1,2,3,4,5,6");
  EXPECT_EQ(Control<QLineEdit>("Edit_StoredNumber0")->text(), "1,2,3,4,5,6");
}

// The table read from the unit is listed by priority; an entry inserted above priority 1 pushes
// the old one down, shows the destinations its protocol range reaches, and the write leaves the
// unit holding all three in that order.
TEST_F(RoutingOnFakeModem, OprTableEditedAboveAnEntryIsWrittenInPriorityOrder) {
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.set("&M", 2);
    unit.settings.routing[0] = testsupport::RoutingEntry{5, -1, {3, 12}};
    unit.settings.routing[1] = testsupport::RoutingEntry{10, 19, {3, 4}};
  });
  ASSERT_TRUE(Read());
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
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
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
  ASSERT_TRUE(Read());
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

}  // namespace
