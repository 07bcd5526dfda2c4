#pragma once
// The unit commands of system mode against the fake modem on COM3, with real modem pages held by
// a small system of units (the tree's services without a tree), for the acceptance tests of the
// commands: the system, the fixture, and the entry dialogs as the tests fill them in.

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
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

namespace uitest {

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
 public:
  static constexpr int kPort = 3;
  // The serial number the fake reports unless a test changes it ("01234567890").
  static constexpr std::int64_t kModemSerial = 1234567890;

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
inline WindowAct EnterWithPassword(const char* password) {
  return [password](QWidget* w) {
    TypeInto(w, "Edit_PassWord", password);
    TypeInto(w, "Edit_Field", "2000012345");
    ClickButton(w, "OK");
  };
}

// The entry dialog confirmed with a password the unit refuses, and the refusal told.
inline void ExpectRefusedPassword(ModalScript& script) {
  script.Dialog("Form_EnterField", EnterWithPassword("wrong"))
      .Message("Invalid password", model::MessageAnswer::Ok, model::MessageKind::Error);
}

inline void ClickNamed(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  // Near the left end, where a radio button's mark and text are whatever its width.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

}  // namespace uitest
