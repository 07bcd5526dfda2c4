#pragma once
// The modem page on the fake modem as its acceptance tests drive it: controls found by name,
// clicked and typed into as a user does, the fake unit's settings set and read by item or
// S-register, reads and writes that must raise no box, and a folder for unit files.

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "page_fixture.h"
#include "temp_dir.h"
#include "ui/pages/modem_page.h"

namespace uitest {

class PageOnFakeModem : public PageOnFakeModemTest {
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
    TypeInto(&page, control, text);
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

}  // namespace uitest
