// A unit model on the Qt unit host against the fake modem on COM3: the prompts a user answers
// with real input, and what goes out on the wire as a result (advanced access, a new serial
// number, the stream monitor, the address filter, the differing system address and the retries
// window).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "scoped_env.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/dialogs/system_source.h"
#include "ui_test_support.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kComPort = 3;
// The serial number the fake's local unit reports ("01234567890").
constexpr std::int64_t kFakeSerial = 1234567890;

class TestSystem : public ui::SystemSource {
 public:
  int systemAddress() const override { return address; }
  void setSystemAddress(int value) override { address = value; }
  int unitCount() const override { return units; }
  int systemSecurityMode() const override { return 0; }
  model::TAESKey systemKey() const override { return {}; }
  int address = 0;
  int units = 1;
};

// A window beside the dialogs that repaints as often as it is asked, to show that the program
// keeps drawing while the model waits for the unit.
class PaintCounter : public QWidget {
 public:
  PaintCounter() {
    resize(100, 60);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    timer_.start(10);
    show();
  }
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }

 private:
  QTimer timer_;
};

class HostOnFakeModem : public ::testing::Test {
 protected:
  HostOnFakeModem() {
    host.SetSystemSource(&system);
    unit.OwnLink->CommPort = kComPort;
    unit.Timings = model::ProtocolTimings::Production().Scaled(4);
    unit.StoredIdentity.SerialNumber = kFakeSerial;
  }

  // Once the fake has taken in all the program sent (the CR ending a stream is not awaited).
  Lines commands() const {
    EXPECT_TRUE(modem.waitUntilHandled());
    return modem.transcript().commandLines();
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kComPort)};
  TestSystem system;
  ui::QtUnitHost host;
  model::TK762Runit unit{host};
};

TEST_F(HostOnFakeModem, AdvancedAccessWithTheRightPasswordGivesCalibrationAccess) {
  uitest::ModalScript script;
  script.Dialog("Form_Password", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Advanced Access");
    EXPECT_FALSE(w->findChild<QWidget*>("Edit_reEnterPassword")->isVisible());
    uitest::TypeInto(w, "Edit_Password", "advanced");
    uitest::ClickButton(w, "OK");
  });
  EXPECT_TRUE(unit.AdvancedAccess());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(unit.CalibrationAccess);
  EXPECT_FALSE(unit.AdvancedAccessCancelled);
  EXPECT_EQ(modem.transcript().count("advanced\r"), 1);
  EXPECT_EQ(host.WaitCursorDepth(), 0);
}

// Each move of the bar is a key to the unit and a wait for its answer, during which the model
// lets events through; the bar shows the unit's answers and Save keeps the last one.
TEST_F(HostOnFakeModem, CalibrationMovesTheUnitsValueKeyByKey) {
  uitest::ModalScript script;
  script
      .Dialog("Form_Password",
              [](QWidget* w) {
                uitest::TypeInto(w, "Edit_Password", "advanced");
                uitest::ClickButton(w, "OK");
              })
      .Dialog("Form_Calibrate", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Calibrate Frequency Offset");
        auto* bar = w->findChild<QScrollBar*>("ScrollBar");
        EXPECT_EQ(bar->value(), 128);
        QTest::keyClick(bar, Qt::Key_Right);
        EXPECT_EQ(bar->value(), 129);
        QTest::keyClick(bar, Qt::Key_PageUp);
        EXPECT_EQ(bar->value(), 145);
        EXPECT_EQ(w->findChild<QLabel*>("Label_Value")->text(), "145");
        uitest::ClickButton(w, "Save");
      });
  ASSERT_TRUE(unit.AdvancedAccess());
  EXPECT_TRUE(unit.CalibrateRadio(4));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.local().calibration[4], 145);
}

TEST_F(HostOnFakeModem, ANewSerialNumberGoesOutOnlyOnceThePasswordAndTheNumberAreValid) {
  uitest::ModalScript script;
  script.Dialog("Form_EnterField", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Set Modem Serial Number");
    EXPECT_EQ(w->findChild<QLabel*>("Label_Field")->text(), "Serial Number");
    auto* ok = w->findChild<QPushButton*>("Button_OK");
    uitest::TypeInto(w, "Edit_Field", "2000012345");
    EXPECT_FALSE(ok->isEnabled()) << "no password yet";
    uitest::TypeInto(w, "Edit_PassWord", "advanced");
    EXPECT_TRUE(ok->isEnabled());
    uitest::TypeInto(w, "Edit_Field", "12345");
    EXPECT_FALSE(ok->isEnabled()) << "below the smallest serial number";
    uitest::TypeInto(w, "Edit_Field", "2000012345");
    uitest::ClickButton(w, "OK");
  });
  EXPECT_TRUE(unit.SetSerialNumber());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("AT#N\r"), 1);
  EXPECT_EQ(modem.transcript().count("02000012345\r"), 1);

  ASSERT_TRUE(unit.VerifyConnectedUnit());
  EXPECT_EQ(model::TK762Runit::FormatSerialNumber(unit.LinkIdentity.SerialNumber), "02000012345");
}

TEST_F(HostOnFakeModem, TheStreamMonitorFillsWhileOtherWindowsRepaint) {
  PaintCounter other;
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return other.paints > 0; }));
  int paintsBefore = 0;
  QStringList shown;
  uitest::ModalScript script;
  script.Window("Form_RSSI", [&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "RSSI");
    paintsBefore = other.paints;
    // The stream runs inside the model's call; Finish is pressed from the event loop once three
    // readings came.
    auto* poll = new QTimer(w);
    QObject::connect(poll, &QTimer::timeout, w, [w, poll, &shown] {
      auto* memo = w->findChild<QPlainTextEdit*>("Memo_Serial");
      if (memo->toPlainText().count("-87 dBm") < 3) return;
      shown = memo->toPlainText().split('\n');
      poll->stop();
      uitest::ClickButton(w, "Finish");
    });
    poll->start(10);
  });
  EXPECT_TRUE(unit.RSSIConnected());
  EXPECT_TRUE(script.Finished());
  ASSERT_GE(shown.size(), 6);
  EXPECT_EQ(shown.mid(0, 4),
            (QStringList{"RSSI Test", "Press Enter to stop", "Signal Strength", "-87 dBm"}));
  // Three readings come 300 ms apart; the other window repainted all along.
  EXPECT_GT(other.paints - paintsBefore, 20);
  EXPECT_FALSE(host.streamMonitorRunning());

  ASSERT_TRUE(unit.VerifyConnectedUnit()) << "the stream ended and the link works";
  const Lines sent = commands();
  EXPECT_EQ(Lines(sent.begin(), sent.begin() + 4), (Lines{"\r", "ATI\r", "AT&T5\r", "\r"}));
}

TEST_F(HostOnFakeModem, TheAddressFilterCancelledSendsNothing) {
  uitest::ModalScript script;
  script.Dialog("Form_FilterByUnitAddr", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Filter by");
    auto* spin = w->findChild<QSpinBox*>("SpinEdit_UnitAddr");
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 127);
    uitest::ClickButton(w, "Cancel");
  });
  EXPECT_TRUE(unit.StatisticsForConnected());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().received(), "");
}

TEST_F(HostOnFakeModem, TheAddressFilterChosenAsksForThatUnitsStatistics) {
  uitest::ModalScript script;
  script
      .Dialog("Form_FilterByUnitAddr",
              [](QWidget* w) {
                uitest::TypeInto(w, "SpinEdit_UnitAddr", "5");
                uitest::ClickButton(w, "OK");
              })
      .Window("Form_RSSI", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Communication Statistics");
        uitest::ClickButton(w, "Finish");
      });
  EXPECT_TRUE(unit.StatisticsForConnected());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(modem.transcript().count("AT\\S5\r"), 1);
}

// The unit says 258 (S24=1, S25=2); the project of two units says 4660 (0x1234).
TEST_F(HostOnFakeModem, ADifferingSystemAddressIsKeptOrTaken) {
  const struct {
    std::string_view name;
    uitest::WindowAct act;
    int projectAddress, s24, s25;
  } cases[] = {
      {"keep_the_projects_address",
       [](QWidget* w) {
         EXPECT_FALSE(w->findChild<QWidget*>("Label_Warning")->isVisible());
         uitest::ClickButton(w, "OK");
       },
       4660, 0x12, 0x34},
      {"take_the_units_address",
       [](QWidget* w) {
         QTest::mouseClick(w->findChild<QRadioButton*>("RadioButton_TakeUnit"), Qt::LeftButton);
         EXPECT_TRUE(w->findChild<QWidget*>("Label_Warning")->isVisible());
         uitest::ClickButton(w, "OK");
       },
       258, 1, 2},
      {"closed", [](QWidget* w) { w->close(); }, 4660, 1, 2},
  };
  modem.editLocal([](testsupport::FakeUnit& fake) {
    fake.settings.registers[24] = 1;
    fake.settings.registers[25] = 2;
  });
  unit.CheckSystemAddressOnRead = true;
  system.units = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    system.address = 4660;
    uitest::ModalScript script;
    script.Dialog("Form_SysAddrDiff", [&c](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Different System Address");
      EXPECT_EQ(w->findChild<QLabel*>("Label_GlobalSysAddr")->text(), "4660");
      EXPECT_EQ(w->findChild<QLabel*>("Label_UnitSysaddr")->text(), "258");
      c.act(w);
    });
    EXPECT_TRUE(unit.ReadConnectedFull());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(system.address, c.projectAddress);
    EXPECT_EQ(unit.Edited.Configuration.SRegisters[24], c.s24);
    EXPECT_EQ(unit.Edited.Configuration.SRegisters[25], c.s25);
  }
}

// The retries window against a unit that says nothing: it counts the failed tries, and the
// user's Cancel or close box stops them.
class RetriesOnSilentModem : public HostOnFakeModem {
 protected:
  RetriesOnSilentModem() {
    unit.Timings = model::ProtocolTimings::Production().Scaled(20);
    unit.OpenPort(model::TConnectionChannel::ConfigPort);
    unit.Link->Open();
  }

  // Notes each count the window shows; `stop` closes it as the user would at that count.
  void watchRetries(const QString& stopAt, uitest::WindowAct stop) {
    script.Window("Form_CommsRetries", [this, stopAt, stop](QWidget* w) {
      auto* poll = new QTimer(w);
      QObject::connect(poll, &QTimer::timeout, w, [this, w, poll, stopAt, stop] {
        const QString count = w->findChild<QLabel*>("Label_Retries")->text();
        if (w->isVisible() && (counts.isEmpty() || counts.back() != count)) counts.append(count);
        if (count == stopAt) {
          poll->stop();
          stop(w);
        }
      });
      poll->start(0);
    });
  }

  uitest::ModalScript script;
  QStringList counts;
};

TEST_F(RetriesOnSilentModem, TheWindowCountsEveryRetry) {
  std::string echo;
  // The unit has answered on the link: its silence from now on is no unit without echo.
  ASSERT_TRUE(unit.SendWithRetries("ATI\r", echo, 0));
  modem.transcript().clear();
  modem.silenceNext(4);
  watchRetries("never", {});
  EXPECT_FALSE(unit.SendWithRetries("ATI\r", echo, 3));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(counts, (QStringList{"1", "2", "3"}));
  EXPECT_EQ(modem.transcript().count("ATI\r"), 4);
  EXPECT_FALSE(host.retriesVisible());
}

TEST_F(RetriesOnSilentModem, CancelOrTheCloseBoxStopsTheTries) {
  const struct {
    std::string_view name;
    uitest::WindowAct stop;
  } cases[] = {
      {"cancel", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); }},
      {"close_box", [](QWidget* w) { w->close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    modem.transcript().clear();
    counts.clear();
    modem.silenceNext(10);
    watchRetries("2", c.stop);
    std::string echo;
    EXPECT_FALSE(unit.SendWithRetries("ATI\r", echo, 5));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(modem.transcript().count("ATI\r"), 2);
  }
  modem.silenceNext(0);
  std::string echo;
  EXPECT_TRUE(unit.SendWithRetries("ATI\r", echo, 5)) << "the next command starts afresh";
}

// Over the radio a unit that keeps talking, a line now and then, never lets a line's wait run
// out: the retries window shows once the read has run for its time, and its Cancel ends the read
// at once.
TEST_F(HostOnFakeModem, OverTheRadioTheRetriesWindowEndsAReadThatTalksOn) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRemote = 12;
  modem.edit([](testsupport::RadioNetwork& network) { network.addRemote(kRemote); });
  modem.startSession(kRemote);
  ASSERT_TRUE(unit.DialPath.SetText(std::to_string(kRemote)));
  model::TK762Runit remote(host);
  remote.ViaUnit = &unit;
  remote.ConnectionChannel = model::TConnectionChannel::OverRadio;
  remote.Timings = unit.Timings;
  ASSERT_TRUE(remote.OpenPort(model::TConnectionChannel::OverRadio));
  ASSERT_TRUE(remote.Link->Open());
  ASSERT_TRUE(remote.CheckDestination());
  // A line each 875 ms, within the 1000 ms that the test's waits give a line.
  modem.chatterAfter("AT&V", std::chrono::milliseconds(875));

  uitest::ModalScript script;
  Clock::time_point shown;
  QString count;
  script.Window("Form_CommsRetries", [&](QWidget* w) {
    shown = Clock::now();
    count = w->findChild<QLabel*>("Label_Retries")->text();
    uitest::ClickButton(w, "Cancel");
  });
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(remote.ReadConfiguration());
  const Clock::time_point ended = Clock::now();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(count, "0");
  EXPECT_GE(shown - start, unit.Timings.retriesWindowAfter);
  EXPECT_LT(ended - shown, std::chrono::seconds(1));
  EXPECT_TRUE(host.retriesAborted());
  EXPECT_FALSE(host.retriesVisible());
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 1);
}

}  // namespace
