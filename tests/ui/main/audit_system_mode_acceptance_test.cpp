// The system window as a user first meets it and the work its close must not lose: a new system's
// settings page, the first modem loaded into it taking the modem's system address without a
// question, and a saved system whose only change is the settings page's COM port.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/unit/unit_model.h"
#include "program_fixture.h"
#include "scoped_env.h"
#include "ui/main/program_start.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;

constexpr int kPort = 3;
constexpr int kOtherPort = 4;
constexpr int kModemSystemAddress = 18 * 256 + 52;  // 4660, the fake's S24 and S25
const char kSaveBeforeExit[] =
    "The system configuration has not been saved to file\n\nSave configuration before exit?";

// The COM port the system file gives the settings page (the units keep ports of their own).
std::string SavedSystemPort(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::smatch found;
  if (!std::regex_search(text, found, std::regex("<Details [^>]*CommPort=\"([0-9]*)\""))) return "";
  return found[1];
}

class NewSystemWindow : public ::testing::Test {
 protected:
  NewSystemWindow() {
    modem.editLocal([](testsupport::FakeUnit& unit) {
      unit.settings.set("&U", 5);
      unit.settings.registers[24] = kModemSystemAddress / 256;
      unit.settings.registers[25] = kModemSystemAddress % 256;
    });
    start_ = fixture_.Start({});
    if (start_.program == nullptr) return;
    window().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  ui::TMainForm& window() { return start_.program->Window(); }
  ui::TFrame_Connections& tree() { return *window().findChild<ui::TFrame_Connections*>(); }
  ui::TFrame_SystemConfig& settings() { return tree().SystemPage(); }
  ui::TFrame_Modem* page() { return qobject_cast<ui::TFrame_Modem*>(window().CurrentPage()); }
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = settings().findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  // The settings page's COM port, chosen in its list as the user does.
  void ChoosePort(int comNumber) {
    auto* combo = Control<QComboBox>("ComboBox_CommPort");
    const int index = combo->findData(comNumber);
    ASSERT_GE(index, 0) << "COM" << comNumber << " is listed";
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Closing answered Cancel: true when the close asked to save and the window stayed.
  bool CloseAsksToSave() {
    ModalScript script;
    script.Message(kSaveBeforeExit, MessageAnswer::Cancel, MessageKind::Warning);
    const bool closed = window().close();
    return script.Finished() && !closed;
  }

  testsupport::FakeModem modem;
  testsupport::FakeModem other;
  testsupport::ScopedEnv ports{"K762_PORTS",
                               modem.portsEntry(kPort) + ";" + other.portsEntry(kOtherPort)};
  uitest::ProgramFixture fixture_;
  ui::StartResult start_;
};

// A new system: the root expanded, a usable address, individual security with the system's
// password and key controls shut; the first modem loaded into it brings its system address,
// which the system takes without a question since no other unit holds the old one.
TEST_F(NewSystemWindow, TheFirstModemLoadedGivesTheSystemItsAddress) {
  ASSERT_NE(start_.program, nullptr);
  EXPECT_TRUE(tree().RootNode()->isExpanded());
  const int address = settings().GetSystemAddress();
  EXPECT_GE(address, 1);
  EXPECT_LE(address, 65534);
  auto* individual = Control<QRadioButton>("RadioButton_NoSecurity");
  EXPECT_EQ(individual->text(), "Individual Security Settings");
  EXPECT_TRUE(individual->isChecked());
  for (const char* name : {"CheckBox_PasswordProtection", "BitBtn_ChangePassword",
                           "BitBtn_EditSystemString", "BitBtn_EditAESKey"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Control<QAbstractButton>(name)->isEnabled());
  }

  ChoosePort(kPort);
  {
    ModalScript script;
    QTest::mouseClick(Control<QPushButton>("BitBtn_LoadNewUnit"), Qt::LeftButton);
    EXPECT_TRUE(script.Finished()) << "a single unit takes the system address without a dialog";
  }
  ASSERT_EQ(tree().UnitCount(), 1);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(page()->findChild<QLabel*>("Panel_DeviceSerialNumber")->text(), " SN: 01234567890");
  EXPECT_EQ(settings().GetSystemAddress(), kModemSystemAddress);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_SystemAddr")->value(), kModemSystemAddress);
  EXPECT_EQ(page()->Unit().GetSystemAddress(24), kModemSystemAddress);
  EXPECT_TRUE(CloseAsksToSave());
}

// A saved system whose only change is the settings page's COM port: the close asks, and Yes
// saves the new port to the system's file.
TEST_F(NewSystemWindow, AChangedCOMPortAloneIsWorkTheCloseAsksAbout) {
  ASSERT_NE(start_.program, nullptr);
  ChoosePort(kPort);
  tree().AddUnitNode();
  const std::filesystem::path file = fixture_.Folder() / "plant.762S";
  {
    ModalScript script;
    script.Dialog("SaveDialog", uitest::ChooseFile(QString::fromStdString(file.string())));
    window().findChild<QAction*>("Menu_FileSaveAs")->trigger();
    ASSERT_TRUE(script.Finished());
  }
  ASSERT_TRUE(tree().IsSaved());
  ASSERT_EQ(SavedSystemPort(file), "3");

  ChoosePort(kOtherPort);
  EXPECT_TRUE(CloseAsksToSave());
  ModalScript script;
  script.Message(kSaveBeforeExit, MessageAnswer::Yes, MessageKind::Warning);
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(SavedSystemPort(file), "4");
}

}  // namespace
