// The unit commands of system mode against the fake modem on COM3, with real modem pages held by
// a small system of units: which configuration a read or write reaches when the modem on the
// cable is the selected unit's, another unit's, new to the system or without a serial number,
// and every question and message on the way.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../pages/page_services.h"
#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "scoped_env.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/pages/modem_page.h"
#include "ui/system/system_unit_commands.h"
#include "ui/system/system_units.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using Lines = std::vector<std::string>;

constexpr int kPort = 3;
// The serial number the fake reports unless a test changes it ("01234567890").
constexpr std::int64_t kModemSerial = 1234567890;

// The tree's services over a list of real pages, named and addressed as the tree names new units,
// counting what the commands ask of it.
class TestSystem : public ui::SystemUnits {
 public:
  explicit TestSystem(const ui::ProgramServices& services) : services_(services) {}

  ui::TFrame_Modem& Add(const std::string& name, int address, std::int64_t serial) {
    auto page = std::make_unique<ui::TFrame_Modem>(services_, &window);
    page->hide();
    page->SetSystemMode(true);
    page->NewConfiguration();
    page->Unit().Name = name;
    page->Unit().Read.Configuration.UnitAddress = address;
    page->Unit().AssignReadToEdit();
    page->Unit().StoredIdentity.SerialNumber = serial;
    page->Unit().OwnLink->CommPort = 1;
    page->RefreshControls();
    pages_.push_back(std::move(page));
    return *pages_.back();
  }
  ui::TFrame_Modem& Page(std::size_t i) { return *pages_.at(i); }
  std::size_t Count() const { return pages_.size(); }

  QWidget* DialogParent() override { return &window; }
  ui::TFrame_Modem* CurrentUnitPage() override { return current; }
  std::vector<ui::TFrame_Modem*> UnitPages() override {
    std::vector<ui::TFrame_Modem*> pages;
    for (auto& page : pages_) pages.push_back(page.get());
    return pages;
  }
  ui::TFrame_Modem* FindOtherUnitBySerial(const ui::TFrame_Modem* page,
                                          std::int64_t serial) override {
    if (serial == 0) return nullptr;
    for (auto& other : pages_)
      if (other.get() != page && other->Unit().StoredIdentity.SerialNumber == serial)
        return other.get();
    return nullptr;
  }
  ui::TFrame_Modem* AddUnit() override {
    std::set<int> used;
    for (auto& page : pages_) used.insert(page->Unit().Edited.Configuration.UnitAddress);
    int address = 1;
    while (used.count(address) != 0) ++address;
    ++modifiedMarks;
    return &Add("Unit_" + std::to_string(address), address, 0);
  }
  void ShowUnit(ui::TFrame_Modem& page) override {
    current = &page;
    shown.push_back(page.Unit().Name);
  }
  bool CanLeaveCurrentUnit() override { return current == nullptr || !current->AskMainCancel(); }
  void SetSystemModified() override { ++modifiedMarks; }
  void Repaint() override { ++repaints; }
  void RunReadUnitCommand() override {
    ++readCommands;
    if (commands != nullptr) commands->ReadUnit();
  }
  ui::TFrame_Modem* SessionRemotePage() override { return session; }
  void DisconnectSessionWithoutAsking() override {
    ++disconnects;
    session = nullptr;
  }
  void ReportLocalModemMismatch(bool compareSerial) override {
    localModemChecks.push_back(compareSerial);
    ui::SystemUnits::ReportLocalModemMismatch(compareSerial);
  }

  QWidget window;
  ui::TFrame_Modem* current = nullptr;
  ui::TFrame_Modem* session = nullptr;
  ui::SystemUnitCommands* commands = nullptr;
  std::vector<std::string> shown;
  int modifiedMarks = 0;
  int repaints = 0;
  int readCommands = 0;
  int disconnects = 0;
  std::vector<bool> localModemChecks;  // the compareSerial of each

 private:
  const ui::ProgramServices& services_;
  std::vector<std::unique_ptr<ui::TFrame_Modem>> pages_;
};

class SystemOnFakeModem : public ::testing::Test {
 protected:
  SystemOnFakeModem() {
    system.commands = &commands;
    SetFake("&U", 9);
  }

  // A unit of the system on COM3, selected.
  ui::TFrame_Modem& Selected(const std::string& name, int address, std::int64_t serial) {
    ui::TFrame_Modem& page = system.Add(name, address, serial);
    page.Unit().OwnLink->CommPort = kPort;
    system.current = &page;
    return page;
  }
  void SetFake(const char* item, int value) {
    modem.editLocal([&](testsupport::FakeUnit& unit) { unit.settings.set(item, value); });
  }
  void FakeSerial(const std::string& text) {
    modem.editLocal([&](testsupport::FakeUnit& unit) { unit.identity.serialNumber = text; });
  }
  int FakeAddress() const { return modem.local().settings.get("&U"); }
  int Count(const char* line) const { return modem.transcript().count(line); }
  // Whether any command line sent a setting (a write).
  bool AnyWrite() const {
    for (const std::string& line : modem.transcript().commandLines())
      if (line.find("&U") != std::string::npos || line.find("&W") != std::string::npos)
        return true;
    return false;
  }
  static int Address(const ui::TFrame_Modem& page) {
    return page.Unit().Edited.Configuration.UnitAddress;
  }
  static std::int64_t Serial(const ui::TFrame_Modem& page) {
    return page.Unit().StoredIdentity.SerialNumber;
  }
  static QString SerialPanel(ui::TFrame_Modem& page) {
    return page.findChild<QLabel*>("Panel_DeviceSerialNumber")->text();
  }

  testsupport::FakeModem modem;
  testsupport::ScopedEnv ports{"K762_PORTS", modem.portsEntry(kPort)};
  ui::QtUnitHost host;
  uitest::PageServices services{host};
  TestSystem system{services.services};
  ui::SystemUnitCommands commands{system};
};

// The entry dialog of a serial number or hardware revision, filled in with the password and the
// value and confirmed.
uitest::WindowAct EnterWithPassword(const char* password) {
  return [password](QWidget* w) {
    uitest::TypeInto(w, "Edit_PassWord", password);
    uitest::TypeInto(w, "Edit_Field", "2000012345");
    uitest::ClickButton(w, "OK");
  };
}

// The entry dialog confirmed with a password the unit refuses, and the refusal told.
void ExpectRefusedPassword(ModalScript& script) {
  script.Dialog("Form_EnterField", EnterWithPassword("wrong"))
      .Message("Invalid password", MessageAnswer::Ok, MessageKind::Error);
}

void ClickNamed(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  // Near the left end, where a radio button's mark and text are whatever its width.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// --- Reading ---

// The modem's own configuration, and a configuration that belongs to no modem yet, are read
// without a question; the second takes the modem's serial number.
TEST_F(SystemOnFakeModem, ReadsWithoutAQuestionWhenTheConfigurationIsTheModemsOrNobodys) {
  for (const std::int64_t stored : {kModemSerial, std::int64_t{0}}) {
    SCOPED_TRACE(stored);
    TestSystem units{services.services};
    ui::SystemUnitCommands read{units};
    ui::TFrame_Modem& page = units.Add("Unit_1", 1, stored);
    page.Unit().OwnLink->CommPort = kPort;
    units.current = &page;
    units.Add("Unit_2", 2, 0);  // 0 is no serial number: never the modem's owner
    modem.transcript().clear();
    ModalScript script;
    EXPECT_TRUE(read.ReadUnit());
    EXPECT_TRUE(script.Finished());
    // The modem identified once to reconcile it, then read.
    EXPECT_EQ(modem.transcript().commandLines(),
              (Lines{"\r", "ATI\r", "ATI4\r", "\r", "ATI\r", "ATI4\r", "AT&V\r", "AT&P?\r"}));
    EXPECT_EQ(Address(page), 9);
    EXPECT_EQ(Serial(page), kModemSerial);
    EXPECT_EQ(SerialPanel(page), " SN: 01234567890");
    EXPECT_EQ(units.current, &page);
  }
}

// "EMPTY", and a serial number of 0, mean the modem was never given one: it is offered its
// number, and only then read.
TEST_F(SystemOnFakeModem, AModemWithoutSerialNumberIsOfferedOneThenRead) {
  const char* const question =
      "The connected unit has not had it serial number initialised!\nWould you like to "
      "initialise it now?";
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 0);
  for (const char* none : {"EMPTY", "00000000000"}) {
    SCOPED_TRACE(none);
    FakeSerial(none);
    ModalScript script;
    script.Message(question, MessageAnswer::No, MessageKind::Error);
    EXPECT_FALSE(commands.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
    EXPECT_EQ(Count("AT#N\r"), 0);
    EXPECT_EQ(Serial(page), 0);
    EXPECT_EQ(Address(page), 1);
  }

  ModalScript script;
  script.Message(question, MessageAnswer::Yes, MessageKind::Error)
      .Dialog("Form_EnterField", EnterWithPassword("advanced"));
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("02000012345\r"), 1);
  EXPECT_EQ(Count("AT&V\r"), 1);
  EXPECT_EQ(Serial(page), 2000012345);
  EXPECT_EQ(Address(page), 9);
}

// A wrong password for the serial number is told, and nothing is read.
TEST_F(SystemOnFakeModem, ARefusedPasswordForTheSerialNumberIsTold) {
  FakeSerial("EMPTY");
  Selected("Unit_1", 1, 0);
  ModalScript script;
  script.Message(
      "The connected unit has not had it serial number initialised!\nWould you like to "
      "initialise it now?",
      MessageAnswer::Yes);
  ExpectRefusedPassword(script);
  EXPECT_FALSE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("AT#N\r"), 0);
  EXPECT_EQ(Count("AT&V\r"), 0);
}

// A modem new to the system, with a configuration of another modem selected: "Add to project"
// makes a unit at the lowest free address on the port of the page that was selected, and reads
// the modem into it; the selected unit stays as it was.
TEST_F(SystemOnFakeModem, ANewModemIsAddedToTheProject) {
  ui::TFrame_Modem& first = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, 2222222222);
  system.Add("Unit_4", 4, 4444444444);
  ModalScript script;
  script.Dialog("Form_NewUnit", [](QWidget* w) { ClickNamed(w, "Button_AddAsNew"); });
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());

  ASSERT_EQ(system.Count(), 4u);
  ui::TFrame_Modem& added = system.Page(3);
  EXPECT_EQ(added.Unit().Name, "Unit_3");
  EXPECT_EQ(system.current, &added);
  EXPECT_EQ(system.shown, Lines{"Unit_3"});
  EXPECT_EQ(added.Unit().OwnLink->CommPort, kPort);
  EXPECT_EQ(Serial(added), kModemSerial);
  EXPECT_EQ(Address(added), 9);
  EXPECT_EQ(SerialPanel(added), " SN: 01234567890");
  EXPECT_GE(system.modifiedMarks, 1);
  EXPECT_EQ(Count("AT&V\r"), 1);
  EXPECT_EQ(Serial(first), 1111111111);
  EXPECT_EQ(Address(first), 1);
}

// "Load into selected configuration" gives the selected configuration the new modem; Cancel
// reads nothing.
TEST_F(SystemOnFakeModem, ANewModemIsLoadedIntoTheSelectedConfigurationOrNothingHappens) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 1111111111);
  {
    ModalScript script;
    script.Dialog("Form_NewUnit", [](QWidget* w) { ClickNamed(w, "Button_Cancel"); });
    EXPECT_FALSE(commands.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
    EXPECT_EQ(Serial(page), 1111111111);
    EXPECT_EQ(system.Count(), 1u);
  }
  ModalScript script;
  script.Dialog("Form_NewUnit", [](QWidget* w) { ClickNamed(w, "Button_Replace"); });
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("AT&V\r"), 1);
  EXPECT_EQ(Serial(page), kModemSerial);
  EXPECT_EQ(Address(page), 9);
  EXPECT_EQ(system.Count(), 1u);
}

// The modem is another unit's: "Go to configuration && Load" selects that unit and reads it
// there; the unit that was selected is not touched.
TEST_F(SystemOnFakeModem, AnotherUnitsModemIsReadIntoThatUnit) {
  ui::TFrame_Modem& first = Selected("Unit_1", 1, 1111111111);
  ui::TFrame_Modem& owner = system.Add("Unit_2", 2, kModemSerial);
  owner.Unit().OwnLink->CommPort = kPort;
  ModalScript script;
  script.Dialog("Form_DifferentUnit", [](QWidget* w) {
    EXPECT_EQ(w->findChild<QLabel*>("Label_ConnectedUnit")->text(), "Unit_2");
    EXPECT_EQ(w->findChild<QLabel*>("Label_ConnectedSN")->text(), "SN: 01234567890");
    EXPECT_EQ(w->findChild<QLabel*>("Label_Configuration")->text(), "Unit_1");
    EXPECT_EQ(w->findChild<QLabel*>("Label_ConfigSN")->text(), "SN: 01111111111");
    ClickNamed(w, "Button_GoToConfiguration");
  });
  commands.ReadUnit();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(system.current, &owner);
  EXPECT_EQ(system.readCommands, 1);
  EXPECT_EQ(Address(owner), 9);
  EXPECT_EQ(Serial(owner), kModemSerial);
  EXPECT_EQ(Address(first), 1);
  EXPECT_EQ(Serial(first), 1111111111);
  EXPECT_EQ(Count("AT&V\r"), 1);
}

// "Load into selected configuration" takes the other unit's settings into the selected
// configuration, which keeps its own serial number; the close box does nothing.
TEST_F(SystemOnFakeModem, AnotherUnitsModemIsLoadedIntoTheSelectedConfigurationOrNothingHappens) {
  ui::TFrame_Modem& first = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  {
    ModalScript script;
    script.Dialog("Form_DifferentUnit", [](QWidget* w) { w->close(); });
    EXPECT_FALSE(commands.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
  }
  ModalScript script;
  script.Dialog("Form_DifferentUnit",
                [](QWidget* w) { ClickNamed(w, "Button_LoadIntoSelected"); });
  EXPECT_TRUE(commands.ReadUnit());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Address(first), 9);
  EXPECT_EQ(Serial(first), 1111111111);
  EXPECT_TRUE(first.State().modified);
  EXPECT_EQ(system.current, &first);
  EXPECT_GE(system.modifiedMarks, 1);
}

// --- Over the radio ---

// The remote unit of a session, reached through the local unit on COM3 by its connection's path
// "12", as a session leaves the two pages.
class SessionOnFakeModem : public SystemOnFakeModem {
 protected:
  static constexpr std::int64_t kRemoteSerial = 10000000012;  // the fake's unit at address 12

  SessionOnFakeModem() {
    modem.edit([](testsupport::RadioNetwork& network) { network.addRemote(12); });
    modem.startSession(12);
  }
  ui::TFrame_Modem& Remote(TestSystem& units, std::int64_t stored) {
    ui::TFrame_Modem& local = units.Add("Local", 1, kModemSerial);
    local.Unit().OwnLink->CommPort = kPort;
    EXPECT_TRUE(local.Unit().DialPath.SetText("12"));
    local.Unit().ConnectedAddress = 12;
    ui::TFrame_Modem& remote = units.Add("Remote", 12, stored);
    remote.Unit().ViaUnit = &local.Unit();
    remote.SetConfigChannel(model::TConnectionChannel::OverRadio);
    units.current = units.session = &remote;
    return remote;
  }
};

// Over the radio nothing is read into a configuration that is not the remote modem's: the
// message says whether the modem is another unit of the system or none.
TEST_F(SessionOnFakeModem, AnotherRemoteModemIsNeverRead) {
  struct Case {
    const char* name;
    bool owned;
    std::string message;
  };
  const Case cases[] = {
      {"another_unit_of_the_system", true,
       "This remote connection is associated with the wrong unit!\n\nPlease associate it with: "
       "Unit_3"},
      {"no_unit_of_the_system", false,
       "The remote unit has a different serial Number to that expected and is not in this "
       "configuration file\n\nConfiguration serial Number: 05555555555\n"
       "Remote Serial Number:        10000000012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSystem units{services.services};
    ui::SystemUnitCommands read{units};
    ui::TFrame_Modem& remote = Remote(units, 5555555555);
    if (c.owned) units.Add("Unit_3", 3, kRemoteSerial);
    ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(read.ReadUnit());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count("AT&V\r"), 0);
    EXPECT_EQ(Serial(remote), 5555555555);
    EXPECT_EQ(Address(remote), 12);
  }
}

// A write that changes the remote unit's link settings ends the session, after saying so.
TEST_F(SessionOnFakeModem, AWriteThatChangesTheRemoteLinkEndsTheSession) {
  ui::TFrame_Modem& remote = Remote(system, kRemoteSerial);
  remote.Unit().Edited.Configuration.UnitAddress = 14;
  ModalScript script;
  script.Dialog("Form_ConnectionChangeWarning",
                [](QWidget* w) { uitest::ClickButton(w, "Write To Radio"); })
      .Message("Disconnecting from remote unit", MessageAnswer::Ok, MessageKind::Information);
  EXPECT_TRUE(commands.WriteUnit(true));
  EXPECT_TRUE(script.Finished());
  // The last group's answer is not awaited (the link changes with it): the fake may still be
  // taking its final "\r" when the write returns.
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return modem.network().remote(14) != nullptr; }))
      << "the remote unit took its new address";
  EXPECT_EQ(modem.network().remote(12), nullptr);
  EXPECT_EQ(system.disconnects, 1);
}

// A plain "OK" where the remote unit's "<12>OK" belongs means the radio link is gone: the session
// checks the modem on the cable (comparing serial numbers for a read, not for statistics).
TEST_F(SessionOnFakeModem, APlainAnswerIsTheSessionsToExplain) {
  ui::TFrame_Modem& remote = Remote(system, kRemoteSerial);
  remote.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  modem.setUnprefixedAnswers(true);
  const std::function<bool()> readAndStatistics[] = {
      [this] { return commands.ReadUnit(); },
      [this] { return commands.LoadRadioStatistics(); },
  };
  for (const auto& command : readAndStatistics) {
    ModalScript script;
    script.Message("Communication Error", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(command());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(system.localModemChecks, (std::vector<bool>{true, false}));
  EXPECT_EQ(Count("AT&V\r"), 0);
}

// During a session the defaults' question warns that the link will be lost; a reset that finds
// another remote modem ends the session, after saying so.
TEST_F(SessionOnFakeModem, DefaultsWarnOfTheLinkAndAFailedResetEndsTheSession) {
  Remote(system, 5555555555);
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults\n\nThe communication link will be "
                   "lost if you continue\n\nContinue? ",
                   MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(commands.SetFactoryDefaults());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(modem.transcript().commandLines().empty());
  }
  ModalScript script;
  script.Message("Disconnecting from remote unit!", MessageAnswer::Ok, MessageKind::Information);
  EXPECT_FALSE(commands.ResetModem());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(system.disconnects, 1);
  EXPECT_EQ(Count("ATZ\r"), 0);
}

// --- Writing ---

// The modem is another unit's: the question names that unit and the modem's serial number, and
// the selected configuration goes to it only on OK.
TEST_F(SystemOnFakeModem, WritingOverAnotherUnitsModemNeedsTheUsersOK) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  const char* const question =
      "The connected modem is: 'Unit_2' [01234567890]\n\nPress OK to over-write it's "
      "configuration with the active configuration";
  {
    ModalScript script;
    script.Message(question, MessageAnswer::Cancel, MessageKind::Warning);
    EXPECT_FALSE(commands.WriteUnit(false));
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(AnyWrite());
    EXPECT_EQ(FakeAddress(), 9);
  }
  ModalScript script;
  script.Message(question, MessageAnswer::Ok, MessageKind::Warning);
  commands.WriteUnit(false);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeAddress(), 1);
  EXPECT_TRUE(page.State().written);
  EXPECT_EQ(Serial(page), 1111111111);
}

// A configuration that belongs to no modem is written to a modem new to the system at once, and
// becomes that modem's.
TEST_F(SystemOnFakeModem, AConfigurationWithoutSerialNumberIsWrittenAndTakesTheModem) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 0);
  ModalScript script;
  EXPECT_FALSE(commands.WriteUnit(false));  // the verified write found another modem
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(FakeAddress(), 1);
  EXPECT_EQ(Serial(page), kModemSerial);
  EXPECT_EQ(SerialPanel(page), " SN: 01234567890");
  EXPECT_TRUE(page.State().written);
}

// A modem new to the system and another modem's configuration: the user writes the configuration
// into the modem (the configuration then is the modem's) or adds the modem as a new unit with a
// copy of the configuration; Cancel writes nothing. The configuration's duty cycle limit goes with
// the rest, since the write identified firmware V3.10, though the modem was never read, and a
// read gives it back.
TEST_F(SystemOnFakeModem, WritingToAModemNewToTheSystem) {
  struct Case {
    const char* name;
    const char* radio;  // nullptr: Cancel
    std::size_t units;
  };
  const Case cases[] = {{"cancel", nullptr, 1},
                        {"write_into_new_unit", "RadioButton_WriteIntoNewUnit", 1},
                        {"add_as_new_unit", "RadioButton_AddAsNewUnit", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FakeModem fresh;  // each case on a modem with address 9
    testsupport::ScopedEnv freshPort{"K762_PORTS", fresh.portsEntry(kPort)};
    fresh.editLocal([](testsupport::FakeUnit& unit) { unit.settings.set("&U", 9); });
    TestSystem units{services.services};
    ui::SystemUnitCommands write{units};
    ui::TFrame_Modem& page = units.Add("Unit_1", 1, 1111111111);
    page.Unit().OwnLink->CommPort = kPort;
    page.Unit().Firmware3Features = true;  // as read from its own modem before
    page.Unit().Edited.Configuration.DutyCycle = 50;
    page.RefreshControls();
    units.current = &page;

    ModalScript script;
    script.Dialog("Form_ConnectedUnitNoConfig", [&](QWidget* w) {
      if (c.radio == nullptr) return uitest::ClickButton(w, "Cancel");
      ClickNamed(w, c.radio);
      ClickNamed(w, "Button_OK");
    });
    write.WriteUnit(false);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(units.Count(), c.units);
    const Lines sent = fresh.transcript().commandLines();
    const bool dutyCycleSent = std::any_of(sent.begin(), sent.end(), [](const std::string& line) {
      return line.find(" #D50 ") != std::string::npos;
    });
    if (c.radio == nullptr) {
      EXPECT_FALSE(dutyCycleSent);
      EXPECT_EQ(fresh.local().settings.get("&U"), 9);
      EXPECT_EQ(Serial(page), 1111111111);
      continue;
    }
    ui::TFrame_Modem& target = units.Page(c.units - 1);
    EXPECT_EQ(units.current, &target);
    EXPECT_EQ(Serial(target), kModemSerial);
    EXPECT_EQ(Address(target), 1);
    EXPECT_TRUE(target.State().written);
    EXPECT_EQ(fresh.local().settings.get("&U"), 1);
    EXPECT_GE(units.modifiedMarks, 1);
    if (c.units == 2) {
      EXPECT_EQ(target.Unit().Name, "Unit_2");
      EXPECT_EQ(target.Unit().OwnLink->CommPort, kPort);
      EXPECT_EQ(Serial(page), 1111111111);
    }
    EXPECT_TRUE(dutyCycleSent);
    EXPECT_EQ(fresh.local().settings.get("#D"), 50);
    auto* dutyCycle = target.findChild<QSpinBox*>("SpinEdit_DutyCycleLimit");
    EXPECT_TRUE(dutyCycle->isEnabled());
    ModalScript read;
    target.Unit().Edited.Configuration.DutyCycle = 100;
    target.RefreshControls();
    EXPECT_TRUE(write.ReadUnit());
    EXPECT_TRUE(read.Finished());
    EXPECT_EQ(dutyCycle->value(), 50);
  }
}

// --- Other commands ---

// A verified command that found another unit's modem names both configurations.
TEST_F(SystemOnFakeModem, AResetOnAnotherUnitsModemNamesBothUnits) {
  Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  ModalScript script;
  script.Message(
      "Wrong configuration selected or wrong modem connected!\n\nSelected configuration :"
      "              Unit_1 [01111111111]\nConnected modem:                    Unit_2 "
      "[01234567890]",
      MessageAnswer::Ok, MessageKind::Error);
  EXPECT_FALSE(commands.ResetModem());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("ATZ\r"), 0);
}

TEST_F(SystemOnFakeModem, FactoryDefaultsOnlyAfterOK) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, kModemSerial);
  {
    ModalScript script;
    script.Message("This will set the modem to factory defaults", MessageAnswer::Cancel,
                   MessageKind::Warning);
    EXPECT_FALSE(commands.SetFactoryDefaults());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(modem.transcript().commandLines().empty());
  }
  ModalScript script;
  script.Message("This will set the modem to factory defaults", MessageAnswer::Ok);
  EXPECT_TRUE(commands.SetFactoryDefaults());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Count("AT&F &W\r"), 1);
  EXPECT_TRUE(page.State().modified);
  EXPECT_TRUE(page.Unit().Changed);
}

// Identify names the unit of the system that the modem is, whichever node it was asked on.
TEST_F(SystemOnFakeModem, IdentifyNamesTheUnitTheModemIs) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, 1111111111);
  system.Add("Unit_2", 2, kModemSerial);
  ModalScript script;
  // The modem's texts as it sent them, after their ":".
  script.Message("Connected modem details ...\n\nName: Unit_2\nSerial Number:  01234567890\n"
                 "Modem Firmware version: -M V3.10\nDate: 2011-03-14\n"
                 "Radio Firmware version:  Q310W V1.07",
                 MessageAnswer::Ok, MessageKind::Information);
  EXPECT_TRUE(commands.IdentifyConnectedModem(&page));
  EXPECT_TRUE(script.Finished());
}

// A modem that does not answer: each command says so once, and the selected unit is unchanged.
TEST_F(SystemOnFakeModem, ASilentModemIsACommunicationError) {
  ui::TFrame_Modem& page = Selected("Unit_1", 1, kModemSerial);
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  modem.silenceNext(1000);
  const std::function<bool()> commandsOnThePage[] = {
      [this] { return commands.ReadUnit(); },
      [this] { return commands.WriteUnit(false); },
      [this, &page] { return commands.IdentifyConnectedModem(&page); },
  };
  for (const auto& command : commandsOnThePage) {
    ModalScript script;
    script.Message("Communication Error", MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(command());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(Address(page), 1);
  EXPECT_EQ(Serial(page), kModemSerial);
}

// Without a unit page the commands do nothing at all; the hang-up waits for the end of a session.
TEST_F(SystemOnFakeModem, CommandsNeedAPageAndTheHangUpNoSession) {
  const std::function<bool()> commandsOnThePage[] = {
      [this] { return commands.ReadUnit(); },
      [this] { return commands.WriteUnit(true); },
      [this] { return commands.SetFactoryDefaults(); },
      [this] { return commands.LoadRadioStatistics(); },
      [this] { return commands.ReadAllCommsStats(); },
      [this] { return commands.ReadCommsStats(); },
      [this] { return commands.InitSerialNumber(); },
      [this] { return commands.InitHardwareRevision(); },
      [this] { return commands.ResetModem(); },
      [this] { return commands.Hangup(); },
      [this] { return commands.IdentifyConnectedModem(nullptr); },
  };
  {
    ModalScript script;
    for (const auto& command : commandsOnThePage) EXPECT_FALSE(command());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(modem.transcript().commandLines().empty());
  }
  ui::TFrame_Modem& page = Selected("Unit_1", 1, kModemSerial);
  system.session = &page;
  EXPECT_FALSE(commands.Hangup());
  EXPECT_EQ(Count("ATH\r"), 0);
  system.session = nullptr;
  EXPECT_TRUE(commands.Hangup());
  EXPECT_EQ(Count("ATH\r"), 1);
}

// The tests on a node show its unit first; a BER test on another unit's modem, or a modem that
// does not answer, is told in the test's own words.
TEST_F(SystemOnFakeModem, RSSIAndBERFailuresAreToldInTheirWords) {
  ui::TFrame_Modem& page = system.Add("Unit_1", 1, 1111111111);
  page.Unit().OwnLink->CommPort = kPort;
  system.Add("Unit_2", 2, kModemSerial);
  model::TRoutingPath path;
  ASSERT_TRUE(model::RoutingPaths::ParsePath("3,12", path));
  {
    ModalScript script;
    script.Message("The local unit is not connected to this port", MessageAnswer::Ok,
                   MessageKind::Error);
    EXPECT_FALSE(commands.RunBER(page, path));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(page.Unit().DialPath.Path, path);
    EXPECT_EQ(Count("AT#B3,12\r"), 0);
  }
  page.Unit().Timings = model::ProtocolTimings::Production().Scaled(20);
  modem.silenceNext(1000);
  const std::function<bool()> tests[] = {[&] { return commands.RunRSSI(page); },
                                         [&] { return commands.RunBER(page, path); }};
  const char* const messages[] = {"Unable to communicate with unit",
                                  "Unable to connect to remote Unit"};
  for (int i = 0; i < 2; ++i) {
    ModalScript script;
    script.Message(messages[i], MessageAnswer::Ok, MessageKind::Error);
    EXPECT_FALSE(tests[i]());
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(system.shown, (Lines{"Unit_1", "Unit_1", "Unit_1"}));
  EXPECT_EQ(system.current, &page);
}

// The serial number and the hardware revision: a cancelled entry says nothing, a wrong password
// says so, and neither sends the value.
TEST_F(SystemOnFakeModem, AnEntryCancelledOrRefusedSendsNothing) {
  Selected("Unit_1", 1, kModemSerial);
  struct Case {
    const char* name;
    std::function<bool()> command;
    const char* value;
  };
  const Case cases[] = {{"serial_number", [this] { return commands.InitSerialNumber(); }, "AT#N\r"},
                        {"hardware_revision", [this] { return commands.InitHardwareRevision(); },
                         "AT#V\r"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ModalScript script;
      script.Dialog("Form_EnterField", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); });
      EXPECT_FALSE(c.command());
      EXPECT_TRUE(script.Finished());
    }
    ModalScript script;
    ExpectRefusedPassword(script);
    EXPECT_FALSE(c.command());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(Count(c.value), 0);
  }
}

}  // namespace
