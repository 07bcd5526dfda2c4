// The modem page against the fake modem, end to end: reading, editing and writing changes, a
// failed exchange, unit files, the blocked save and write, another unit on the link, the firmware
// check, factory defaults, and the page's state after each.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <regex>

#include "combo_input.h"
#include "fake_modem.h"
#include "list_clicks.h"
#include "files/xml_config_document.h"
#include "modal_script.h"
#include "page_fixture.h"
#include "temp_dir.h"
#include "ui/pages/modem_page.h"
#include "ui/widgets/bubble_hint.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ClickButton;
using uitest::ModalScript;
using uitest::TypeInto;
using uitest::TypeIntoCombo;

using Lines = std::vector<std::string>;

class PageOnFakeModem : public uitest::PageOnFakeModemTest {
 protected:
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = page.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  void Click(const char* button) {
    auto* radio = Control<QAbstractButton>(button);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
  }
  // Types into a spin and leaves it, as a user does.
  void Type(const char* control, const QString& text) {
    uitest::TypeInto(&page, control, text);
    QTest::keyClick(Control<QWidget>(control), Qt::Key_Tab);
  }
  QString Panel(const char* name) { return Control<QLabel>(name)->text(); }
  const model::TUnitConfiguration& edited() { return page.Unit().Edited.Configuration; }
  // A setting of the fake's unit by its item ("&U") or S-register ("S15").
  static int* Register(testsupport::UnitSettings& settings, std::string_view name) {
    if (name.size() < 2 || name[0] != 'S') return nullptr;
    return &settings.registers[std::stoi(std::string(name.substr(1)))];
  }
  int FakeSetting(const char* name) {
    testsupport::UnitSettings settings = modem.local().settings;
    if (int* value = Register(settings, name)) return *value;
    return settings.get(name);
  }
  void SetFake(std::initializer_list<std::pair<const char*, int>> settings) {
    modem.editLocal([settings](testsupport::FakeUnit& unit) {
      for (const auto& [name, value] : settings) {
        if (int* r = Register(unit.settings, name))
          *r = value;
        else
          unit.settings.set(name, value);
      }
    });
  }
  bool Read() {
    const bool ok = page.ReadUnit(false);
    modem.transcript().clear();
    return ok;
  }
  // A read and a write of the changes that must raise no box at all.
  bool ReadWithNoBox() {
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
  // The fake unit's routing table: one "&Pn=entry" line per used priority.
  std::vector<std::string> FakeRouting() { return modem.local().routingLines(); }

  testsupport::TempDir folder;
};

TEST_F(PageOnFakeModem, ReadShowsTheUnit) {
  SetFake({{"&U", 5}, {"&M", 1}, {"&L", 2}, {"&K", 2}, {"R", 1}, {"S24", 18}, {"S25", 52}});
  int changed = 0;
  QObject::connect(&page, &ui::TFrame_Modem::unitChanged, &page, [&] { ++changed; });
  ModalScript script;
  ASSERT_TRUE(page.ReadUnit(false));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 5);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_SystemAddress")->value(), 4660);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S24")->value(), 18);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_S25")->value(), 52);
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_AutoConnectSlave")->isChecked());
  EXPECT_EQ(Control<QComboBox>("ComboBox_RS232FlowControl")->currentText(), "CTS/RTS");
  EXPECT_EQ(Control<QComboBox>("ComboBox_RS485BaudRate")->currentText(), "600");
  EXPECT_EQ(Panel("Panel_DeviceSerialNumber"), " SN: 01234567890");
  EXPECT_EQ(Panel("Panel_ConfigChannel"), "Config Port");
  EXPECT_EQ(Panel("Panel_ComPort"), "Com3");
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_EQ(Panel("Label_Alarms"), "No Alarms");
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(page.State().newConfig);
}

// Only what was edited goes to the unit; a second write of changes sends no settings.
TEST_F(PageOnFakeModem, EditAndWriteChanges) {
  SetFake({{"&M", 0}, {"&L", 1}, {"S6", 30}, {"\\T", 60}});
  ASSERT_TRUE(Read());
  Type("SpinEdit_UnitAddress", "7");
  Click("RadioButton_AutoConnectMaster");
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Synchronized");
  ModalScript script;
  ASSERT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  const Lines lines = modem.transcript().commandLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "ATI4\r");
  std::string written;
  for (const std::string& line : lines) written += line;
  for (const char* item : {"&M1", "\\T0", "&U7", "S6=0"})
    EXPECT_NE(written.find(item), std::string::npos) << item;
  for (const char* item : {"S7=", "&L"})  // not edited, not sent
    EXPECT_EQ(written.find(item), std::string::npos) << item;
  EXPECT_EQ(FakeSetting("&U"), 7);
  EXPECT_EQ(FakeSetting("&M"), 1);
  EXPECT_EQ(FakeSetting("S6"), 0);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_TRUE(page.State().written);

  modem.transcript().clear();
  ASSERT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_EQ(modem.transcript().commandLines(),
            (Lines{"\r", "ATI4\r", "AT\r", "AT&W\r", "ATZ\r"}));
}

// After a failed exchange the page no longer knows what the unit holds: the next write of
// changes sends the whole configuration.
TEST_F(PageOnFakeModem, AFailedExchangeMakesTheNextWriteWhole) {
  ASSERT_TRUE(Read());
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  page.Unit().RetryLimit = 0;
  modem.silenceNext(1000);
  {
    ModalScript script;
    script.Message("Error communicating with unit", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.WriteUnit(false, true, true));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Connected");
  modem.silenceNext(0);
  // The whole configuration goes with no retry: every answer gets the page's usual time, which a
  // loaded sanitizer build needs.
  page.Unit().Timings = services.services.UnitTimings;
  SetFake({{"S15", 9}});
  ModalScript script;
  ASSERT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeSetting("S15"), 0);  // never edited, sent all the same
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
}

// A read that fails part way leaves the page as it was: its edits, and the unit they belong to,
// also when another unit had answered before the read broke off.
TEST_F(PageOnFakeModem, AReadThatFailsMidWayLosesNothing) {
  ASSERT_TRUE(Read());
  Type("SpinEdit_UnitAddress", "9");
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  const std::function<void()> vanishing = [this] { modem.vanishDuringNextReply(40); };
  const std::function<void()> anotherUnitCutShort = [this] {
    modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
    modem.answerWith("E1 Q0 V1\r\n", 3);  // "AT&V" after "\r", "ATI" and "ATI4", without its OK
  };
  for (const auto& breakTheRead : {anotherUnitCutShort, vanishing}) {
    breakTheRead();
    ModalScript script;
    script.Message("Error Loading data from the 762R-M.", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.ReadUnit(false));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(edited().UnitAddress, 9);
    EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 9);
    EXPECT_EQ(Panel("Panel_Sychronised"), "  Not Connected");
    EXPECT_EQ(page.Unit().StoredIdentity.SerialNumber, 1234567890);
    EXPECT_EQ(Panel("Panel_DeviceSerialNumber"), " SN: 01234567890");
  }
}

// What a read could not take is told once, after the read, and listed in the page's log: a
// register value beyond what a register holds, and a transmit range that does not read, in the
// words of its error. The register keeps the value the unit gave before in the same answer.
TEST_F(PageOnFakeModem, ItemsAReadCouldNotTakeAreToldOnce) {
  const std::string notUnderstood =
      "Items of the unit's answer not understood (their settings keep their previous values):";
  SetFake({{"S7", 9}});
  std::string configuration;
  for (const std::string& line : modem.local().configurationLines()) configuration += line + "\r\n";
  const struct {
    const char* name;
    const char* extra;  // a line of the answer to "AT&V"
    MessageKind kind;
    std::vector<std::string> told;
  } cases[] = {
      {"value_beyond_a_register", "S07:300", MessageKind::Warning, {notUnderstood + " S07:300"}},
      {"transmit_range", "FT=460.0000 (450.0-47O.0)", MessageKind::Error,
       {"Error loading valid TX frequency Range", notUnderstood + " (450.0-47O.0)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modem.answerWith(configuration + c.extra + "\r\nOK\r\n", 3);  // after "\r", "ATI", "ATI4"
    ModalScript script;
    script.Message(c.told.size() == 1 ? c.told[0] : c.told[0] + "\r\n\r\n" + c.told[1],
                   MessageAnswer::Ok, c.kind);
    EXPECT_TRUE(page.ReadUnit(false));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Control<QSpinBox>("SpinEdit_S7")->value(), 9);
    const QString log = Control<QPlainTextEdit>("Memo_SerialComms")->toPlainText();
    for (const std::string& line : c.told)
      EXPECT_TRUE(log.contains(QString::fromStdString(line))) << log.toStdString();
  }
}

// Save As, New, Open, Save: the file holds the unit, comes back whole and is written again with
// the same bytes but the date.
TEST_F(PageOnFakeModem, UnitFileRoundTrip) {
  SetFake({{"&U", 5}});
  ASSERT_TRUE(Read());
  const QString file = QString::fromStdString((folder.path() / "u").string());
  {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(file));
    ASSERT_TRUE(page.SaveConfigFileAs());
    EXPECT_TRUE(script.Finished());
  }
  const std::string saved = folder.read("u.762");
  EXPECT_NE(saved.find("<_762RMConfig"), std::string::npos);
  EXPECT_NE(saved.find("SerialNumber=\"1234567890\""), std::string::npos);
  EXPECT_NE(saved.find("&amp;U5"), std::string::npos);
  EXPECT_EQ(page.GetFileTitle(), file.toStdString() + ".762 [01234567890]");
  EXPECT_EQ(Panel("Panel_FileStatus"), "Saved");
  EXPECT_EQ(page.State(), (ui::page::PageState{false, true, false, false}));

  {
    ModalScript script;
    script.Message("This will over write the existing data", MessageAnswer::Ok,
                   MessageKind::Warning);
    page.ResetToDefaults();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page.State(), ui::page::PageState{});
  EXPECT_EQ(page.Unit().StoredIdentity.SerialNumber, 0);
  EXPECT_EQ(edited().UnitAddress, 1);
  EXPECT_EQ(page.GetFileTitle(), "");
  {
    ModalScript script;
    script.Dialog("OpenDialog", uitest::ChooseFile(file + ".762"));
    ASSERT_TRUE(page.OpenConfigFile(false, true));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 5);
  EXPECT_EQ(page.Unit().StoredIdentity.SerialNumber, 1234567890);
  EXPECT_EQ(Panel("Panel_FileStatus"), "Loaded");
  EXPECT_EQ(page.State(), (ui::page::PageState{false, true, false, false}));

  std::filesystem::remove(folder.path() / "u.762");
  ModalScript script;
  ASSERT_TRUE(page.SaveConfigFile());
  EXPECT_TRUE(script.Finished());
  const std::regex date("Date=\"[^\"]*\"");
  EXPECT_EQ(std::regex_replace(folder.read("u.762"), date, ""),
            std::regex_replace(saved, date, ""));
}

// A file that cannot be taken changes nothing, its name included: Save still writes the file the
// page came from.
TEST_F(PageOnFakeModem, AFailedLoadKeepsThePageAndItsFile) {
  ASSERT_TRUE(Read());
  const std::string good = (folder.path() / "good.762").string();
  ASSERT_TRUE(page.SaveToFile(good));
  const std::filesystem::path notXml = folder.write("bad.762", "this is not XML");
  const std::filesystem::path otherRoot =
      folder.write("other.762", "<?xml version=\"1.0\"?>\n<Other><Details/><Units/></Other>\n");
  const std::filesystem::path otherUnit = folder.write(
      "unit.762",
      std::regex_replace(folder.read("good.762"), std::regex("1234567890"), "9999999999"));
  Type("SpinEdit_UnitAddress", "9");

  std::string parseError;
  files::TXMLConfigDocument().LoadFromFile(notXml, parseError);
  struct Case {
    std::filesystem::path file;
    bool checkSerial;
    std::string message;
  };
  const Case cases[] = {
      {notXml, false, "Error Opening File: " + parseError},
      {otherRoot, false,
       "'" + otherRoot.string() + "' is not a 762RM Configuration System Utility configuration file"},
      {otherUnit, true, "Configuration File is for a different Unit\n\nSerial number: 9999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.LoadConfigFile(c.checkSerial, true, c.file.string()));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(edited().UnitAddress, 9);
    EXPECT_EQ(page.Document().FileName, good);
  }
  // A save that cannot be written says so and leaves the page's state and name as they were.
  const std::string nowhere = (folder.path() / "no" / "such" / "x.762").string();
  std::string cause;
  files::TXMLConfigDocument().SaveUnitFile(nowhere, page.Unit(), cause);
  const ui::page::PageState state = page.State();
  {
    ModalScript script;
    script.Message("Error saving configuration file\n\n" + cause, MessageAnswer::Ok,
                   MessageKind::Error);
    EXPECT_FALSE(page.SaveToFile(nowhere));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(page.State(), state);
  EXPECT_EQ(page.Document().FileName, good);

  ModalScript script;
  ASSERT_TRUE(page.SaveConfigFile());
  EXPECT_TRUE(script.Finished());
  EXPECT_NE(folder.read("good.762").find("&amp;U9"), std::string::npos);
  EXPECT_EQ(folder.read("bad.762"), "this is not XML");
}

// A stored number that does not parse stops every save and write before anything happens.
TEST_F(PageOnFakeModem, BlockedSaveAndWrite) {
  ASSERT_TRUE(Read());
  const std::string file = (folder.path() / "f.762").string();
  ASSERT_TRUE(page.SaveToFile(file));
  const std::string before = folder.read("f.762");
  Type("SpinEdit_UnitAddress", "9");
  uitest::TypeInto(&page, "Edit_Z1", "3;4");
  ModalScript script;  // no dialog, no box
  EXPECT_FALSE(page.WriteUnit(false, true, true));
  EXPECT_FALSE(page.SaveConfigFile());
  EXPECT_FALSE(page.SaveConfigFileAs());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(modem.transcript().commandLines().empty());
  EXPECT_EQ(folder.read("f.762"), before);
  EXPECT_EQ(FakeSetting("&U"), 1);
}

// The unit on the link is not the page's: the user may replace its configuration, or not.
TEST_F(PageOnFakeModem, AnotherUnitOnTheLink) {
  ASSERT_TRUE(Read());
  Type("SpinEdit_UnitAddress", "5");
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "09999999999"; });
  const std::string offer =
      "The connected modem has a different serial number [09999999999] to that in the "
      "configuration\n\nReplace the existing configuration of this modem?";
  {
    ModalScript script;
    script.Message(offer, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(page.WriteUnit(false, true, true));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(FakeSetting("&U"), 1);
  {
    ModalScript script;
    script.Message(
        "The connected modem has a different serial number [09999999999] to that in the "
        "configuration\n\nWrite aborted",
        MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(page.WriteUnit(false, true, false));
    EXPECT_TRUE(script.Finished());
  }
  // A configuration that holds no version-3 items (as one of a unit never read) gives them to the
  // modem all the same, since its firmware (V3.10) takes them, and shows them as known after.
  page.Unit().Firmware3Features = false;
  page.Unit().Edited.Configuration.DutyCycle = 50;
  page.RefreshControls();
  auto* dutyCycle = Control<QSpinBox>("SpinEdit_DutyCycleLimit");
  EXPECT_FALSE(dutyCycle->isEnabled());
  ModalScript script;
  script.Message(offer, MessageAnswer::Ok, MessageKind::Warning);
  EXPECT_TRUE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeSetting("&U"), 5);
  EXPECT_EQ(FakeSetting("#D"), 50);
  EXPECT_TRUE(dutyCycle->isEnabled());
}

// A write the unit's firmware cannot take is refused with the model's message before anything
// is sent, and the page stays as it was.
TEST_F(PageOnFakeModem, FirmwareRefusesTheWrite) {
  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.firmware = "2.50"; });
  ASSERT_TRUE(Read());
  Click("RadioButton_HostProtocol");
  const ui::page::PageState state = page.State();
  ModalScript script;
  script.Message("Invalid Operating mode for the connected modem\n\nFirmware version " +
                     page.Unit().StoredIdentity.ModemFirmware + " does not support Host Protocols",
                 MessageAnswer::Ok, MessageKind::Error);
  EXPECT_FALSE(page.WriteUnit(false, true, true));
  EXPECT_TRUE(script.Finished());
  for (const std::string& line : modem.transcript().commandLines())
    EXPECT_EQ(line.find("&M"), std::string::npos) << line;
  EXPECT_EQ(FakeSetting("&M"), 0);
  EXPECT_EQ(page.State(), state);
  EXPECT_EQ(edited().OperatingMode, 2);
}

TEST_F(PageOnFakeModem, FactoryDefaultsThenARead) {
  SetFake({{"&U", 5}});
  ASSERT_TRUE(Read());
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults", MessageAnswer::Ok,
                   MessageKind::Warning);
    ASSERT_TRUE(page.SetFactoryDefaults());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_UnitAddress")->value(), 1);
  EXPECT_EQ(Panel("Panel_Sychronised"), "  Synchronized");
  EXPECT_TRUE(page.State().modified);

  ModalScript script;
  script.Message("This will set the modem to factory defaults", MessageAnswer::Cancel,
                 MessageKind::Warning);
  modem.transcript().clear();
  EXPECT_FALSE(page.SetFactoryDefaults());
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(modem.transcript().commandLines().empty());
}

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
