// The modem page's radio calibration against the fake modem: a value saved in one calibration
// step is where the same step opens the next time, within the same calibration session.
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "page_services.h"
#include "scoped_env.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/pages/modem_page.h"
#include "ui_test_support.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;

constexpr int kPort = 3;
constexpr int kFrequencyOffset = 4;  // the unit's calibration value of "Frequency Offset"

// Builds a standalone modem page outside system mode, with advanced access, reading through the
// configuration port on COM3, and shows it on its Radio tab so the calibration button can be
// clicked.
class CalibrationOnFakeModem : public ::testing::Test {
 protected:
  CalibrationOnFakeModem() {
    page.SetSystemMode(false);
    page.SetAdvancedAccess(true);
    page.Unit().OwnLink->CommPort = kPort;
    page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
    page.NewConfiguration();
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* tabs = page.findChild<QTabWidget*>("PageControl");
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == "Radio") tabs->setCurrentIndex(i);
  }

  // Members are built in declaration order: the port list must name the fake before the page
  // exists, and the page takes its services from the host.
  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  ui::QtUnitHost host;
  uitest::PageServices services{host};
  ui::TFrame_Modem page{services.services};
};

TEST_F(CalibrationOnFakeModem, ASavedStepOpensAtItsNewValueNextTime) {
  {
    ModalScript script;
    // The unit is read first so the calibration works on the fake's own values.
    ASSERT_TRUE(page.ReadUnit(false));
    ASSERT_TRUE(script.Finished());
  }
  int reopenedAt = -1;
  ModalScript script;
  script
      .Dialog("Form_Password",
              [](QWidget* w) {
                uitest::TypeInto(w, "Edit_Password", "advanced");
                ClickButton(w, "OK");
              })
      .Dialog("Form_RadioCalibrate",
              [](QWidget* w) {
                ClickButton(w, "200 Hz");
                // Opening the same step twice shows both calibration dialogs scripted below, the
                // second after the first has saved.
                ClickButton(w, "Frequency Offset");
                ClickButton(w, "Frequency Offset");
                ClickButton(w, "Exit");
              })
      .Dialog("Form_Calibrate",
              [](QWidget* w) {
                auto* bar = w->findChild<QScrollBar*>("ScrollBar");
                ASSERT_NE(bar, nullptr);
                ASSERT_EQ(bar->value(), 128);
                QTest::keyClick(bar, Qt::Key_Right);
                // One small step and one page step take the bar from 128 to 145.
                QTest::keyClick(bar, Qt::Key_PageUp);
                EXPECT_EQ(bar->value(), 145);
                ClickButton(w, "Save");
              })
      .Dialog("Form_Calibrate", [&reopenedAt](QWidget* w) {
        reopenedAt = w->findChild<QScrollBar*>("ScrollBar")->value();
        ClickButton(w, "Cancel");
      });
  QTest::mouseClick(page.findChild<QPushButton*>("BitBtn_RadioCalibrate"), Qt::LeftButton);
  ASSERT_TRUE(script.Finished());
  EXPECT_EQ(reopenedAt, 145);
  // The value saved in the first dialog is held by the fake even though the second was cancelled,
  // and the fake is left with test mode 0.
  const testsupport::FakeUnit unit = modem.local();
  EXPECT_EQ(unit.calibration[kFrequencyOffset], 145) << "a cancelled step keeps the saved value";
  EXPECT_EQ(unit.testMode, 0);
}

}  // namespace
