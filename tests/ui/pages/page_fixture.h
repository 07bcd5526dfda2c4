#pragma once
// A modem page in single mode with advanced access, shown offscreen: on a unit model that no port
// reaches, for the tests of what the page shows and stores; or on the fake modem, end to end.

#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_modem.h"
#include "model/link/serial_link.h"
#include "page_services.h"
#include "scoped_env.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/pages/modem_page.h"

namespace uitest {

class PageTest : public ::testing::Test {
 protected:
  PageTest() {
    page.SetSystemMode(false);
    page.SetAdvancedAccess(true);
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
  void Reveal(QWidget* widget) {
    for (QWidget* child = widget; child != nullptr; child = child->parentWidget()) {
      QWidget* parent = child->parentWidget();
      if (parent == nullptr) break;
      if (auto* tabs = qobject_cast<QTabWidget*>(parent->parentWidget()); tabs != nullptr &&
          tabs->indexOf(child) >= 0)
        tabs->setCurrentWidget(child);
    }
  }

  // Clicks a check box or radio button on its indicator, as a user does: a button the layout has
  // stretched takes no click right of its text.
  static void ClickIndicator(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }

  model::TK762Runit& unit() { return page.Unit(); }
  model::TUnitConfiguration& edited() { return page.Unit().Edited.Configuration; }
  QString SyncPanel() { return Control<QLabel>("Panel_Sychronised")->text(); }

  model::NullUnitHost host;
  PageServices services{host};
  ui::TFrame_Modem page{services.services};
};

// The page on a new configuration, its unit on the fake modem at the page's own port.
class PageOnFakeModemTest : public ::testing::Test {
 protected:
  static constexpr int kPort = 3;

  PageOnFakeModemTest() {
    page.SetSystemMode(false);
    page.SetAdvancedAccess(true);
    page.Unit().OwnLink->CommPort = kPort;
    page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
    page.NewConfiguration();
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  ui::QtUnitHost host;
  PageServices services{host};
  ui::TFrame_Modem page{services.services};
};

}  // namespace uitest
