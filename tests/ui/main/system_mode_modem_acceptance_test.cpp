// The modem on the cable read and written in system mode: a new system takes the first modem's
// address, a read finds the unit the modem is or adds a modem new to the system, a modem without
// a serial number is offered one, a write over another unit's modem waits for the user's OK, and
// the statistics show dashes after a failed read.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <vector>

#include "fake_modem.h"
#include "modal_script.h"
#include "model/link/serial_link.h"
#include "model/unit/unit_model.h"
#include "system_mode_program.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using uitest::SystemModeProgram;

// The statistics of the selected unit: what a status read brought, and "---" after a read that
// failed, not the values of the read before.
TEST_F(SystemModeProgram, StatisticsAfterAFailedReadShowDashes) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  modem.editLocal([](testsupport::FakeUnit& unit) {
    unit.settings.registers[31] = 5;
    unit.settings.registers[32] = 65;
  });
  {
    ModalScript script;
    QTest::mouseClick(settings().findChild<QPushButton*>("BitBtn_LoadNewUnit"), Qt::LeftButton);
    ASSERT_TRUE(script.Finished());
  }
  ASSERT_NE(page(), nullptr);
  auto* alarms = page()->findChild<QLabel*>("Label_Alarms");
  {
    ModalScript script;
    Action("ToolButton_Stats")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(alarms->text(), "Temp, PLL");
  modem.silenceNext(1000);
  ModalScript script;
  script.Message("Error Loading Radio Statisitcs", MessageAnswer::Ok, MessageKind::Error);
  Action("ToolButton_Stats")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(alarms->text(), "---");
  EXPECT_EQ(page()->findChild<QLabel*>("Label_Temperature")->text(), "---");
}

// The modem on the cable is another unit's: Read asks, and "Go to configuration && Load"
// selects that unit and reads the modem into it; the unit that was selected stays as it was.
TEST_F(SystemModeProgram, ReadFindsTheUnitTheModemIs) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  const std::vector<QTreeWidgetItem*> units = AddUnitsWhereTheModemIsTheSecond();
  ASSERT_EQ(units.size(), 2u);
  ModalScript script;
  script.Dialog("Form_DifferentUnit", [](QWidget* dialog) {
    EXPECT_EQ(dialog->findChild<QLabel*>("Label_ConnectedUnit")->text(), "Unit_2");
    EXPECT_EQ(dialog->findChild<QLabel*>("Label_ConfigSN")->text(), "SN: 01111111111");
    auto* go = dialog->findChild<QPushButton*>("Button_GoToConfiguration");
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(go, Qt::LeftButton);
  });
  Action("ToolButton_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().SelectedNode(), units[1]);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().Name, "Unit_2");
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(tree().UnitOfNode(units[0])->Edited.Configuration.UnitAddress, 1);
  EXPECT_EQ(tree().UnitOfNode(units[0])->StoredIdentity.SerialNumber, 1111111111);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
  EXPECT_EQ(modem.transcript().count("AT&V\r"), 1);
}

// A modem new to the system, read while another unit is selected: "Add to project" adds a unit
// at the lowest free address on the selected unit's port and reads the modem into it. A modem
// without a serial number is offered one; No leaves everything as it was.
TEST_F(SystemModeProgram, ReadANewModemOrOneWithoutSerialNumber) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  tree().AddNewConfiguration();
  QTreeWidgetItem* first = tree().GetUnitNodes()[0];
  tree().UnitOfNode(first)->StoredIdentity.SerialNumber = 1111111111;
  {
    ModalScript script;
    script.Dialog("Form_NewUnit", [](QWidget* dialog) {
      auto* add = dialog->findChild<QPushButton*>("Button_AddAsNew");
      ASSERT_NE(add, nullptr);
      QTest::mouseClick(add, Qt::LeftButton);
    });
    Action("ToolButton_ReadUnit")->trigger();
    EXPECT_TRUE(script.Finished());
  }
  ASSERT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(tree().SelectedNode()->text(0), "Unit_2");
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->Unit().OwnLink->CommPort, kPort);
  EXPECT_EQ(page()->Unit().Edited.Configuration.UnitAddress, 5);
  EXPECT_EQ(page()->Unit().StoredIdentity.SerialNumber, 1234567890);
  EXPECT_EQ(tree().UnitOfNode(first)->StoredIdentity.SerialNumber, 1111111111);

  modem.editLocal([](testsupport::FakeUnit& unit) { unit.identity.serialNumber = "EMPTY"; });
  ASSERT_TRUE(tree().SelectNode(first));
  ModalScript script;
  script.Message(
      "The connected unit has not had it serial number initialised!\nWould you like to "
      "initialise it now?",
      MessageAnswer::No, MessageKind::Error);
  Action("ToolButton_ReadUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(tree().UnitCount(), 2);
  EXPECT_EQ(tree().UnitOfNode(first)->StoredIdentity.SerialNumber, 1111111111);
  EXPECT_EQ(tree().UnitOfNode(first)->Edited.Configuration.UnitAddress, 1);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// Writing the selected unit when the modem on the cable is another unit's names that unit and
// writes only after the user's OK.
TEST_F(SystemModeProgram, WriteOverAnotherUnitsModemNeedsOK) {
  ASSERT_NE(start_.program, nullptr);
  SetUpSystem();
  const std::vector<QTreeWidgetItem*> units = AddUnitsWhereTheModemIsTheSecond();
  ASSERT_EQ(units.size(), 2u);
  const char question[] =
      "The connected modem is: 'Unit_2' [01234567890]\n\nPress OK to over-write it's "
      "configuration with the active configuration";
  const auto fakeAddress = [this] {
    int address = 0;
    modem.editLocal([&](testsupport::FakeUnit& unit) { address = unit.address(); });
    return address;
  };
  {
    ModalScript script;
    script.Message(question, MessageAnswer::Cancel, MessageKind::Warning);
    Action("ToolButton_WriteUnit")->trigger();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(fakeAddress(), 5);
  }
  ModalScript script;
  script.Message(question, MessageAnswer::Ok, MessageKind::Warning);
  Action("ToolButton_WriteUnit")->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(fakeAddress(), 1);
  EXPECT_EQ(tree().SelectedNode(), units[0]);
  EXPECT_TRUE(window().centralWidget()->isEnabled());
}

// A new system: the root expanded, a usable address, individual security with the system's
// password and key controls shut; the first modem loaded into it brings its system address,
// which the system takes without a question since no other unit holds the old one.
TEST_F(SystemModeProgram, TheFirstModemLoadedGivesTheSystemItsAddress) {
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
  EXPECT_EQ(settings().GetSystemAddress(), kSystemAddress);
  EXPECT_EQ(Control<QSpinBox>("SpinEdit_SystemAddr")->value(), kSystemAddress);
  EXPECT_EQ(page()->Unit().GetSystemAddress(24), kSystemAddress);
  EXPECT_TRUE(CloseAsksToSave());
}

}  // namespace
