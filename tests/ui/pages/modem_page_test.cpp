// The modem page on a unit model that no port reaches: what it shows of the model, what a user's
// change stores, the operating mode, the stored-number edits and the status texts.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/routing/routing_paths.h"
#include "combo_input.h"
#include "layout_check.h"
#include "page_fixture.h"
#include "scoped_env.h"
#include "user_reach.h"
#include "ui/pages/control_binder.h"
#include "ui/pages/page_bindings.h"
#include "ui/widgets/bubble_hint.h"
#include "ui_test_support.h"

namespace {

using ui::page::BoundControl;
using ui::page::ControlKind;
using uitest::PageTest;

class ModemPage : public PageTest {
 protected:
  // Every bound control shows what its row makes of the edited block.
  void ExpectControlsShowEditedBlock() {
    const ui::page::ControlBinder binder(&page);
    for (const BoundControl& bound : binder.Controls()) {
      SCOPED_TRACE(std::string(bound.row->control));
      if (bound.row->kind == ControlKind::Text) {
        EXPECT_EQ(ui::page::ControlBinder::Text(bound).toStdString(),
                  bound.row->showText(unit().Edited, bound.row->argument));
      } else if (const auto shown = ui::page::ShownValue(*bound.row, unit().Edited)) {
        const bool outside = *shown < bound.row->min || *shown > bound.row->max;
        EXPECT_EQ(ui::page::ControlBinder::Value(bound), outside ? -1 : *shown);
      }
    }
  }

  QRadioButton* ModeButton(const char* name) { return Control<QRadioButton>(name); }
};

// Filling the page shows each item in every control bound to it, with the conversions of the
// table (system address as S24 and S25, &K, R, inverted Q, &R bits, #O).
TEST_F(ModemPage, FillShowsTheEditedBlock) {
  model::TEditedBlock& block = unit().Edited;
  page.Unit().SetSystemAddress(24, 0x1234);
  block.RS232.FlowControl = 2;
  block.RS485.BaudIndex = 1;
  block.ResultCodes.Quiet = 0;
  block.Configuration.RepeaterMode = 1;
  block.Configuration.DigitalIO = 7;
  block.Configuration.SRegisters[7] = 9;
  block.Configuration.InactivityTimeout = 33;
  block.Configuration.StoredNumbers.SetEntryText(2, "3,12");
  page.UnitToControls();
  ExpectControlsShowEditedBlock();
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_SystemAddress")->value(), 4660);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S24")->value(), 18);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S25")->value(), 52);
  EXPECT_EQ(Control<QComboBox>("ComboBox_RS232FlowControl")->currentText(), "CTS/RTS");
  EXPECT_EQ(Control<QComboBox>("ComboBox_RS485BaudRate")->currentText(), "600");
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_QuietResponse")->isChecked());
  EXPECT_EQ(Control<QButtonGroup>("ButtonGroup_DIO")->checkedId(), -1);
  EXPECT_EQ(Control<QLineEdit>("Edit_Z2")->text(), "3,12");
  EXPECT_EQ(Control<QLineEdit>("Edit_StoredNumber2")->text(), "3,12");
}

// A change of any bound control goes into the edited block, and every other control bound to the
// same item follows it; the page then counts as edited.
TEST_F(ModemPage, EveryControlStoresItsItemAndTheOthersFollow) {
  page.UnitToControls();
  // Out of PLC mode, a new baud rate asks nothing about the ports' timings.
  for (const char* box : {"CheckBox_RS232PLCMode", "CheckBox_RS485PLCMode"})
    Control<QCheckBox>(box)->setChecked(false);
  const ui::page::ControlBinder binder(&page);
  for (const BoundControl& bound : binder.Controls()) {
    const ui::page::ControlBinding& row = *bound.row;
    auto* widget = qobject_cast<QWidget*>(bound.control);
    if (row.kind == ControlKind::Text || (widget != nullptr && !widget->isEnabled())) continue;
    if (auto* spin = qobject_cast<QSpinBox*>(bound.control); spin && spin->isReadOnly()) continue;
    SCOPED_TRACE(std::string(row.control));
    const int before = ui::page::ControlBinder::Value(bound);
    const int wanted = before == row.max ? row.min : before + 1;
    switch (row.kind) {
      case ControlKind::Spin: {
        auto* spin = static_cast<QSpinBox*>(bound.control);
        Reveal(spin);
        uitest::TypeInto(&page, spin->objectName(), QString::number(wanted));
        QTest::keyClick(spin, Qt::Key_Tab);
        break;
      }
      case ControlKind::Combo: static_cast<QComboBox*>(bound.control)->setCurrentIndex(wanted); break;
      case ControlKind::Check: static_cast<QCheckBox*>(bound.control)->click(); break;
      case ControlKind::ButtonGroup:
        static_cast<QButtonGroup*>(bound.control)->button(wanted)->click();
        break;
      case ControlKind::Text: break;
    }
    EXPECT_EQ(ui::page::ShownValue(row, unit().Edited), wanted);
    ExpectControlsShowEditedBlock();
  }
  EXPECT_TRUE(page.State().modified);
  EXPECT_FALSE(page.State().newConfig);
}

// Values the controls cannot show are clamped into the edited block when the page is filled, and
// the page is then out of step with the unit until a write.
TEST_F(ModemPage, ValuesOutOfRangeAreClampedAndNotSynchronized) {
  unit().Read.Configuration.UnitAddress = 0;
  unit().Read.Configuration.SRegisters[1] = 2;
  unit().AssignReadToEdit();
  unit().SetChanged(false);
  page.UnitToControls();
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 1);
  EXPECT_EQ(edited().UnitAddress, 1);
  EXPECT_EQ(edited().SRegisters[1], 3);
  EXPECT_EQ(SyncPanel(), "  Not Synchronized");
}

TEST_F(ModemPage, AModeClickSetsTheModeWithItsTimesAndCrc) {
  edited().OperatingMode = 0;
  edited().ConnectType = 1;
  edited().SRegisters[6] = 30;
  edited().InactivityTimeout = 60;
  edited().CRCCheck = 3;
  page.UnitToControls();
  ClickIndicator(ModeButton("RadioButton_AutoConnectMaster"));
  EXPECT_EQ(edited().OperatingMode, 1);
  EXPECT_EQ(edited().ConnectType, 1);
  EXPECT_EQ(edited().SRegisters[6], 0);
  EXPECT_EQ(edited().InactivityTimeout, 0);
  EXPECT_EQ(edited().CRCCheck, 1);  // the CRC box shows "On RS232", and a write sends it
  EXPECT_EQ(Control<QComboBox>("ComboBox_CRC")->currentText(), "On RS232");
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_LinkCheckTimeOut")->value(), 0);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_InactivityTimeout2")->value(), 0);
  EXPECT_TRUE(Control<QWidget>("Panel_TimeOuts")->isVisible());
  EXPECT_FALSE(Control<QWidget>("Panel_Connection")->isVisible());
  EXPECT_TRUE(page.State().modified);

  // A new protocol checks "OPR Mode" and its mode number.
  Control<QComboBox>("ComboBox_ProtocolSelection")->setCurrentIndex(1);
  EXPECT_TRUE(ModeButton("RadioButton_HostProtocol")->isChecked());
  EXPECT_EQ(edited().OperatingMode, 3);
  EXPECT_EQ(edited().ConnectType, 1);
  EXPECT_EQ(edited().CRCCheck, 1);
  EXPECT_FALSE(Control<QWidget>("Edit_Z0")->isVisible());
  EXPECT_TRUE(Control<QWidget>("Button_Routingpaths2")->isVisible());
}

TEST_F(ModemPage, ModeButtonsFromTheUnit) {
  struct Case {
    int mode, connectType;
    const char* checked;  // null: none
    int storedConnectType;
    bool modified;
  };
  const Case cases[] = {
      {1, 2, "RadioButton_AutoConnectSlave", 2, false},
      {0, 0, "RadioButton_UnAckSingleConnect", 0, false},
      {0, 2, "RadioButton_UnAckAutoConnect", 1, true},
      {3, 1, "RadioButton_HostProtocol", 1, false},
      {5, 1, nullptr, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "&M" << c.mode << " &L" << c.connectType);
    ui::TFrame_Modem fresh(services.services);
    fresh.Unit().Edited.Configuration.OperatingMode = c.mode;
    fresh.Unit().Edited.Configuration.ConnectType = static_cast<std::uint8_t>(c.connectType);
    fresh.UnitToControls();
    const int checked = fresh.findChild<QButtonGroup*>("ButtonGroup_OperatingMode")->checkedId();
    if (c.checked == nullptr)
      EXPECT_EQ(checked, -1);
    else
      EXPECT_TRUE(fresh.findChild<QRadioButton*>(c.checked)->isChecked());
    EXPECT_EQ(fresh.Unit().Edited.Configuration.ConnectType, c.storedConnectType);
    EXPECT_EQ(fresh.State().modified, c.modified);
  }
}

TEST_F(ModemPage, AdvancedAccessShowsTheAdvancedTabs) {
  auto* tabs = Control<QTabWidget>("PageControl");
  const auto visible = [&](const char* tab) {
    return tabs->isTabVisible(tabs->indexOf(Control<QWidget>(tab)));
  };
  for (bool on : {false, true}) {
    page.SetAdvancedAccess(on);
    for (const char* tab : {"TabSheet_SRegs", "TabSheet_ConfigSettings", "TabSheet_Modem"})
      EXPECT_EQ(visible(tab), on) << tab;
    EXPECT_TRUE(visible("TabSheet_RS232"));
  }
}

// While an exchange locks the page, the log keeps its colours: its lines stay readable and a
// dialog over it (the dialogs' background is the window colour) keeps a visible edge.
TEST_F(ModemPage, TheLockedLogKeepsItsColours) {
  auto* log = Control<QPlainTextEdit>("Memo_SerialComms");
  log->setPlainText("OK\nAT#C0\nCalibrating PL0:");
  const QPalette palette = log->palette();
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "open");
    page.setEnabled(!locked);
    const QImage drawn = log->viewport()->grab().toImage();
    const QPoint blank(drawn.width() - 4, drawn.height() - 4);
    EXPECT_EQ(drawn.pixelColor(blank), palette.color(QPalette::Active, QPalette::Base));
    EXPECT_NE(drawn.pixelColor(blank), log->window()->palette().color(QPalette::Window));
    int inked = 0;  // pixels of the text colour: the lines are drawn in it
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if (drawn.pixelColor(x, y) == palette.color(QPalette::Active, QPalette::Text)) ++inked;
    EXPECT_GT(inked, 0);
  }
  page.setEnabled(true);
}

// A literal "&" in a caption is drawn as itself; only the shortcut markers underline.
TEST_F(ModemPage, CaptionsShowTheirAmpersands) {
  EXPECT_EQ(uitest::LostAmpersands(&page).join('\n').toStdString(), "");
  EXPECT_EQ(uitest::DrawnCaption(Control<QGroupBox>("GroupBox_Broadcast")->title()).toStdString(),
            "Broadcast Settings (Addresses 0 & 128)");
}

// A typed path is stored when the edit is left, in the form a unit writes, in both of its edits.
TEST_F(ModemPage, StoredNumberIsNormalisedWhenLeft) {
  auto* z1 = Control<QLineEdit>("Edit_Z1");
  uitest::TypeInto(&page, "Edit_Z1", " 3, 200 ");
  QTest::keyClick(z1, Qt::Key_Tab);
  EXPECT_EQ(z1->text(), "3,200");
  EXPECT_EQ(Control<QLineEdit>("Edit_StoredNumber1")->text(), "3,200");
  EXPECT_EQ(edited().StoredNumbers.EntryText(1), "3,200");
  EXPECT_TRUE(page.State().modified);
}

// A path that does not parse stays in its edit with a bubble that names the fault; every action
// that asks first stops; Esc puts the stored path back.
TEST_F(ModemPage, UnparsableStoredNumberBlocksActionsUntilEscape) {
  edited().StoredNumbers.SetEntryText(1, "5");
  page.UnitToControls();
  auto* z1 = Control<QLineEdit>("Edit_Z1");
  uitest::TypeInto(&page, "Edit_Z1", "3;4");
  EXPECT_TRUE(page.AskMainCancel());
  auto* bubble = static_cast<ui::TForm_BubbleHint*>(page.findChild<QWidget*>("Form_BubbleHint"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->HintText(),
            "Invalid character\n\nF10 - Open form\nESC - Cancel changes");
  EXPECT_EQ(z1->cursorPosition(), 1);
  EXPECT_EQ(edited().StoredNumbers.EntryText(1), "5");
  // Leaving the edit another way does not get past it either.
  EXPECT_TRUE(page.AskMainCancel());

  QTest::keyClick(z1, Qt::Key_Escape);
  EXPECT_EQ(z1->text(), "5");
  EXPECT_FALSE(bubble->isVisible());
  EXPECT_FALSE(page.AskMainCancel());
}

// F10 cuts the text back to what parses, stores it and opens the path dialog on it.
TEST_F(ModemPage, F10CutsTheTextAndOpensThePathEditor) {
  std::optional<model::TRoutingPath> edited_path;
  page.SetStoredNumberEditor([&](QWidget*, model::TRoutingPath& path) {
    edited_path = path;
    path[6] = 9;
    return true;
  });
  auto* z0 = Control<QLineEdit>("Edit_Z0");
  Reveal(z0);
  uitest::TypeInto(&page, "Edit_Z0", "1,2,3,4,5,6,7,8");
  QTest::keyClick(z0, Qt::Key_F10);
  ASSERT_TRUE(edited_path);
  EXPECT_EQ(model::RoutingPaths::PathToText(*edited_path), "1,2,3,4,5,6");
  EXPECT_EQ(edited().StoredNumbers.EntryText(0), "1,2,3,4,5,6,9");
  EXPECT_EQ(Control<QLineEdit>("Edit_StoredNumber0")->text(), "1,2,3,4,5,6,9");
  EXPECT_FALSE(page.AskMainCancel());
}

TEST_F(ModemPage, RepeatedAddressIsStoredAndMarkedRed) {
  auto* z1 = Control<QLineEdit>("Edit_Z1");
  uitest::TypeInto(&page, "Edit_Z1", "5,7,5");
  QTest::keyClick(z1, Qt::Key_Tab);
  EXPECT_EQ(edited().StoredNumbers.EntryText(1), "5,7,5");
  EXPECT_EQ(z1->palette().color(QPalette::Text), QColor(0xFF, 0, 0));
  EXPECT_EQ(z1->selectedText(), "5");
}

// S14 and S26 are taken when their spin is left; a save or write asks first, so a value typed
// just before a tool button (which takes no focus) is not lost.
TEST_F(ModemPage, PendingSpinIsCommittedBeforeAnAction) {
  auto* s14 = Control<QSpinBox>("SpinEdit_S14");
  Reveal(s14);
  uitest::TypeInto(&page, "SpinEdit_S14", "40");
  EXPECT_EQ(edited().SRegisters[14], 62);
  EXPECT_FALSE(page.AskMainCancel());
  EXPECT_EQ(edited().SRegisters[14], 40);
  EXPECT_TRUE(page.State().modified);
}

TEST_F(ModemPage, RadioStatistics) {
  auto& registers = unit().Read.Configuration.SRegisters;
  registers[31] = 5;
  registers[32] = 65;
  registers[9] = 87;
  registers[35] = 123;
  registers[34] = 118;
  registers[36] = 12;
  registers[33] = 2;
  unit().Firmware3Features = false;
  unit().StatusStale = false;
  page.UnitToControls();
  auto* alarms = Control<QLabel>("Label_Alarms");
  EXPECT_EQ(alarms->text(), "Temp, PLL");
  EXPECT_EQ(alarms->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
  EXPECT_EQ(Control<QLabel>("Label_Temperature")->text(), "25");
  EXPECT_EQ(Control<QLabel>("Label_RSSI")->text(), "-87 dBm");
  EXPECT_EQ(Control<QLabel>("Label_SupplyVoltage")->text(), "12.3 V");
  EXPECT_EQ(Control<QLabel>("Label_BatteryVoltage")->text(), "11.8 V");
  EXPECT_EQ(Control<QLabel>("Label_DutyCycle")->text(), "N/A");
  EXPECT_EQ(Control<QLabel>("Label_DIOState")->text(), "Active Primary");
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S31")->value(), 5);
  EXPECT_FALSE(Control<QWidget>("Panel_DutyCycle")->isEnabled());
  EXPECT_FALSE(Control<QSpinBox>("SpinEdit_S36")->isEnabled());

  // An edit of any setting leaves the status spins with the status read, as the labels are.
  auto* unitAddress = Control<QSpinBox>("SpinEdit_UnitAddress");
  Reveal(unitAddress);
  uitest::TypeInto(&page, "SpinEdit_UnitAddress", "7");
  ASSERT_EQ(edited().UnitAddress, 7);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S31")->value(), 5);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S32")->value(), 65);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S9")->value(), 87);
  EXPECT_EQ(alarms->text(), "Temp, PLL");

  unit().StatusStale = true;
  page.UnitToControls();
  EXPECT_EQ(alarms->text(), "---");
  EXPECT_EQ(Control<QLabel>("Label_DIO")->text(), "---");
}

TEST_F(ModemPage, RadioParameters) {
  page.UnitToControls();
  EXPECT_EQ(Control<QLabel>("Label_TxFrequency")->text(), "Unknown");
  EXPECT_FALSE(Control<QLabel>("Label_RadioParametersUnknown")->isHidden());
  unit().ConfigurationRead = true;
  unit().Read.Radio.TxFrequency = 460.00625;
  unit().Read.Radio.Bandwidth = 0;
  edited().RadioBaud = 3;
  page.UnitToControls();
  EXPECT_EQ(Control<QLabel>("Label_TxFrequency")->text(), "460.00625 MHz");
  EXPECT_EQ(Control<QLabel>("Label_TxRange")->text(), "(450-470) MHz");
  EXPECT_TRUE(Control<QLabel>("Label_RadioParametersUnknown")->isHidden());
  // A wide radio lists the wide baud rates.
  EXPECT_EQ(Control<QComboBox>("ComboBox_RadioBaudRate")->currentText(), "19,200");
}

TEST_F(ModemPage, StatusBar) {
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  EXPECT_EQ(Control<QLabel>("Panel_ConfigChannel")->text(), "Config Port");
  EXPECT_EQ(Control<QLabel>("Panel_ComPort")->text(), "Com1");
  page.SetComPort(3);
  EXPECT_EQ(Control<QLabel>("Panel_ComPort")->text(), "Com3");
  EXPECT_EQ(unit().OwnLink->CommPort, 3);
  page.SetConfigChannel(model::TConnectionChannel::OverRadio);
  EXPECT_EQ(Control<QLabel>("Panel_ConfigChannel")->text(), "Over Radio");
  EXPECT_EQ(Control<QLabel>("Panel_ComPort")->text(), "");

  unit().StoredIdentity.SerialNumber = 1234567890;
  page.UnitToControls();
  EXPECT_EQ(Control<QLabel>("Panel_DeviceSerialNumber")->text(), " SN: 01234567890");
  EXPECT_EQ(SyncPanel(), "  Not Connected");
  page.ShowFileStatus("Saved", std::chrono::milliseconds(10));
  EXPECT_EQ(Control<QLabel>("Panel_FileStatus")->text(), "Saved");
  EXPECT_TRUE(uitest::ProcessEventsUntil(
      [&] { return Control<QLabel>("Panel_FileStatus")->text().isEmpty(); }));
}

// The security buttons show on every channel but "Over Radio", without the development switch;
// "Calibrate Radio" needs a serial number and a channel other than "Over Radio".
TEST_F(ModemPage, SecurityAndRadioButtonsByChannel) {
  ASSERT_FALSE(services.ini.Settings.Development);
  unit().StoredIdentity.SerialNumber = 1234567890;
  struct Case {
    model::TConnectionChannel channel;
    bool securityShown;
    bool calibrate;
  } const cases[] = {
      {model::TConnectionChannel::ConfigPort, true, true},
      {model::TConnectionChannel::RS232, true, true},
      {model::TConnectionChannel::RS485, true, true},
      {model::TConnectionChannel::OverRadio, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.channel));
    page.SetConfigChannel(c.channel);
    page.UpdateButtonStates();
    for (const char* name : {"Button_SystemSting", "Button_AESKey", "Button_SetPassword"})
      EXPECT_EQ(!Control<QPushButton>(name)->isHidden(), c.securityShown) << name;
    EXPECT_EQ(Control<QPushButton>("BitBtn_RadioCalibrate")->isEnabled(), c.calibrate);
    EXPECT_TRUE(Control<QPushButton>("BitBtn_RadioReload")->isEnabled());
  }
  page.SetUseGlobalSecurity(true);
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  page.UpdateButtonStates();
  EXPECT_FALSE(Control<QPushButton>("Button_SystemSting")->isHidden());
  EXPECT_FALSE(Control<QPushButton>("Button_SystemSting")->isEnabled());
}

// At the page's smallest width, in the usual font and a larger one, nothing is clipped: every tab
// shows in the bar, and each status panel holds its whole text (a panel grows past its design
// width rather than cutting its text) beside a long unit name cut to its panel.
TEST_F(ModemPage, NothingIsClippedAtTheSmallestWidth) {
  const QFont font = QApplication::font();
  page.SetSystemMode(true);
  unit().Name = "North Reservoir Pump Station Outlet Valve 12";
  unit().StoredIdentity.SerialNumber = 1234567890;
  unit().Read.Configuration.UnitAddress = 0;
  unit().AssignReadToEdit();
  unit().SetChanged(false);
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  page.UnitToControls();
  ASSERT_EQ(SyncPanel(), "  Not Synchronized");
  for (int points : {9, 12}) {
    SCOPED_TRACE(points);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    // The widgets lay themselves out again on events of their own after the font change, and the
    // page's smallest width follows.
    uitest::SettleLayouts();
    page.resize(page.minimumSizeHint());
    uitest::SettleLayouts();
    for (const uitest::LayoutFinding& finding : uitest::CheckLayout(page))
      ADD_FAILURE() << uitest::Describe("page", finding).toStdString();
  }
  QApplication::setFont(font);
}

// No unit name widens the page: the status bar shows as much of a long name as its panel holds,
// ending in an ellipsis, and the panel's tool tip the whole name, as typed.
TEST_F(ModemPage, ALongUnitNameIsCutToItsPanel) {
  page.SetSystemMode(true);
  unit().Name = "Pump 3";
  page.UnitToControls();
  QApplication::processEvents();
  auto* panel = Control<QLabel>("Panel_UnitName");
  EXPECT_EQ(panel->text(), " Pump 3");
  const int width = page.sizeHint().width();
  for (const QString& name : {QString(300, u'N'), QString(32767, u'W'), QStringLiteral("<b>") +
                                                                          QString(200, u'M')}) {
    SCOPED_TRACE(name.size());
    unit().Name = name.toStdString();
    page.UnitToControls();
    QApplication::processEvents();
    EXPECT_EQ(page.sizeHint().width(), width);
    EXPECT_TRUE(panel->text().endsWith(QChar(0x2026))) << panel->text().toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
    EXPECT_TRUE(panel->toolTip().contains(name.toHtmlEscaped()));
  }
}

// A click on "Remote Access" tells the owner at once that the unit changed.
TEST_F(ModemPage, RemoteAccessTellsTheOwner) {
  int told = 0;
  QObject::connect(&page, &ui::TFrame_Modem::unitChanged, &page,
                   [&](ui::TFrame_Modem* sender) { told += sender == &page; });
  auto* remote = Control<QCheckBox>("CheckBox_AllowRemoteAccess");
  Reveal(remote);
  ClickIndicator(remote);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(edited().RemoteAccess, 1);
}

// Each S-register carries the label of what it is, the status registers are read-only and S13
// is disabled.
TEST_F(ModemPage, SRegisterLabels) {
  const std::pair<int, const char*> labels[] = {
      {0, "Connection Attempts before Answer"}, {1, "ESC Seq Guard Time (x20ms)"},
      {2, "Escape Sequence Character"},         {3, "Carriage Return Character"},
      {4, "Line Feed Character"},               {5, "Back Space Character"},
      {6, "Link Check Time (s)"},               {7, "Connection Attempts"},
      {8, "Test duration (s)"},                 {24, "System Address - High"},
      {36, "System Channel Duty Cycle (%)"}};
  for (const auto& [n, text] : labels) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Control<QLabel>(("Label_S" + std::to_string(n)).c_str())->text(), text);
  }
  for (int n : {9, 12, 31, 32, 33, 34, 35, 36})
    EXPECT_TRUE(Control<QSpinBox>(("SpinEdit_S" + std::to_string(n)).c_str())->isReadOnly()) << n;
  EXPECT_FALSE(Control<QSpinBox>("SpinEdit_S30")->isReadOnly());
  EXPECT_FALSE(Control<QSpinBox>("SpinEdit_S13")->isEnabled());
}

TEST_F(ModemPage, VersionAndCommsErrorBoxes) {
  {
    uitest::ModalScript script;
    script.Message("Modem: Unit\nVersion not loaded !", model::MessageAnswer::Ok,
                   model::MessageKind::Information);
    page.ShowVersion();
    EXPECT_TRUE(script.Finished());
  }
  model::TUnitIdentification& identity = unit().StoredIdentity;
  identity.ModemFirmware = "-M V3.10";
  identity.Date = "Date: 2011-03-14";
  identity.RadioFirmware = "Q310W V1.07";
  identity.SerialNumber = 1234567890;
  unit().LinkIdentity.SerialNumber = 9999999999;
  uitest::ModalScript script;
  script.Message("Modem: Unit\nModem Firmware version: -M V3.10\nDate: 2011-03-14\nRadio Firmware "
                 "version: Q310W V1.07",
                 model::MessageAnswer::Ok, model::MessageKind::Information);
  script.Message("Error Communicating with modem", model::MessageAnswer::Ok,
                 model::MessageKind::Error);
  script.Message("The active configuration is not the one for the currently connected modem!\n\n"
                 "Active configuration serial number:1234567890\nConnected unit serial number:      "
                 "9999999999",
                 model::MessageAnswer::Ok, model::MessageKind::Error);
  page.ShowVersion();
  page.ShowCommsError();
  unit().DifferentUnit = true;
  page.ShowCommsError("Error communicating with modem");
  EXPECT_TRUE(script.Finished());
}

// A press on the port panel offers the ports present; the one chosen becomes the unit's.
TEST_F(ModemPage, PortMenuChoosesTheUnitsPort) {
  testsupport::ScopedEnv ports("K762_PORTS", "4=/dev/null;6=/dev/zero");
  page.SetConfigChannel(model::TConnectionChannel::ConfigPort);
  QTest::mouseClick(Control<QLabel>("Panel_ComPort"), Qt::LeftButton);
  auto* menu = Control<QMenu>("PopupMenu_ComPort");
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return menu->isVisible(); }));
  QAction* com6 = nullptr;
  for (QAction* item : menu->actions())
    if (item->isVisible() && item->data().toInt() == 6) com6 = item;
  ASSERT_NE(com6, nullptr);
  com6->trigger();
  menu->hide();
  EXPECT_EQ(unit().OwnLink->CommPort, 6);
  EXPECT_EQ(Control<QLabel>("Panel_ComPort")->text(), "Com6");
}

// The "..." button beside a stored number opens "Routing" on its path; OK stores the new path in
// both edits of the stored number.
TEST_F(ModemPage, PathDialogOfAStoredNumber) {
  edited().StoredNumbers.SetEntryText(2, "3,12");
  page.UnitToControls();
  uitest::ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    uitest::TypeIntoCombo(w, "ComboBox_DestUnit", "14");
    uitest::ClickButton(w, "OK");
  });
  auto* button = Control<QPushButton>("Button_StoredNumber2");
  Reveal(button);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(edited().StoredNumbers.EntryText(2), "3,14");
  EXPECT_EQ(Control<QLineEdit>("Edit_Z2")->text(), "3,14");
  EXPECT_TRUE(page.State().modified);
}

// "OPR Paths" edits the routing table in its dialog; the edited block takes it only on OK.
TEST_F(ModemPage, RoutingTableDialog) {
  edited().OperatingMode = 2;
  page.UnitToControls();
  auto* button = Control<QPushButton>("Button_Routingpaths2");
  ASSERT_TRUE(button->isVisible());
  {
    uitest::ModalScript script;
    script.Dialog("Form_RoutingPaths", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(edited().RoutingPaths.NextUsed(0), model::TRoutingPathsObj::kCount);
  EXPECT_FALSE(page.State().modified);
  uitest::ModalScript script;
  script.Dialog("Form_RoutingPaths", [](QWidget* w) {
    uitest::ClickButton(w, "Add");
    uitest::ClickButton(w, "OK");
  });
  script.Dialog("Form_Routing", [](QWidget* w) {
    uitest::TypeIntoCombo(w, "ComboBox_DestUnit", "42");
    uitest::ClickButton(w, "OK");
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(script.Finished());
  ASSERT_EQ(edited().RoutingPaths.NextUsed(0), 0);
  EXPECT_EQ(model::RoutingPaths::PathDestination(edited().RoutingPaths.Entry(0).Hops), 42);
  EXPECT_TRUE(page.State().modified);
}

}  // namespace
