// The modem page's serial timings in PLC mode: the "PLC Mode" boxes, the question before the
// registers change, the "Recalculate" buttons and what a mode click and New do to them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "modal_script.h"
#include "page_fixture.h"
#include "ui_test_support.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;
using uitest::ModalScript;
using uitest::PageTest;

constexpr const char* kAskRS232 = "Recalculate RS232 Rx Threshold (S18) and Time out (S19)?";
constexpr const char* kAskRS485 = "Recalculate RS485 Rx Threshold (S20) and Time out (S21)?";

class PlcTimings : public PageTest {
 protected:
  int Register(int n) { return edited().SRegisters[n]; }
  // Both spins of a register (its S Regs spin and its copy on the port's page) and the model.
  void ExpectRegister(int n, const char* portSpin, int value) {
    SCOPED_TRACE("S" + std::to_string(n));
    EXPECT_EQ(Register(n), value);
    EXPECT_EQ(Control<QSpinBox>(("SpinEdit_S" + std::to_string(n)).c_str())->value(), value);
    EXPECT_EQ(Control<QSpinBox>(portSpin)->value(), value);
  }
  void Choose(const char* combo, const QString& item) {
    auto* box = Control<QComboBox>(combo);
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    box->setCurrentIndex(index);
  }
  QCheckBox* RS232Box() { return Control<QCheckBox>("CheckBox_RS232PLCMode"); }
  QCheckBox* RS485Box() { return Control<QCheckBox>("CheckBox_RS485PLCMode"); }
};

// A new page (narrow radio at 4800, S14 62, S26 10, RS232 automatic, RS485 at 9600) holds the
// values of its PLC mode, and is new and unmodified all the same.
TEST_F(PlcTimings, ANewPageHoldsItsTimingsAndIsNotModified) {
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "made" : "after New");
    EXPECT_TRUE(RS232Box()->isChecked());
    EXPECT_TRUE(RS485Box()->isChecked());
    ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 0);
    ExpectRegister(19, "SpinEdit_RS232RxTimeout", 2);
    ExpectRegister(20, "SpinEdit_RS485RxBufThresh", 0);
    ExpectRegister(21, "SpinEdit_RS485RxTimeout", 4);
    EXPECT_EQ(page.State(), ui::page::PageState{});
    page.SetModified();
    page.NewConfiguration();
  }
}

// A new baud rate asks before the registers change; No leaves them, and a rate that gives the
// values they hold asks nothing.
TEST_F(PlcTimings, AChangedBaudRateAsksFirst) {
  {
    ModalScript script;
    script.Message(kAskRS232, MessageAnswer::No, MessageKind::Confirmation);
    Choose("ComboBox_RS232BaudRate", "1200");
    EXPECT_TRUE(script.Finished());
  }
  ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 0);
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 2);
  {
    ModalScript script;
    script.Message(kAskRS232, MessageAnswer::Yes, MessageKind::Confirmation);
    Choose("ComboBox_RS232CharType", "N_8_2");
    EXPECT_TRUE(script.Finished());
  }
  ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 192);
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 33);
  {
    ModalScript script;
    script.Message(kAskRS232, MessageAnswer::Yes, MessageKind::Confirmation);
    Choose("ComboBox_RS232CharType", "N_8_1");
    EXPECT_TRUE(script.Finished());
  }
  ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 187);
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 30);
  EXPECT_TRUE(page.State().modified);
  // "automatic" counts as 19200.
  ModalScript script;
  script.Message(kAskRS232, MessageAnswer::Yes);
  Choose("ComboBox_RS232BaudRate", "automatic");
  EXPECT_TRUE(script.Finished());
  ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 0);
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 2);
}

// A change of the radio baud rate or of S14 (taken when its spin is left) works out both ports.
TEST_F(PlcTimings, RadioAndPacketChangesAskForBothPorts) {
  {
    ModalScript script;
    script.Message(kAskRS232, MessageAnswer::Yes).Message(kAskRS485, MessageAnswer::Yes);
    Choose("ComboBox_RS232BaudRate", "1200");
    Choose("ComboBox_RS485BaudRate", "1200");
    EXPECT_TRUE(script.Finished());
  }
  ModalScript script;
  script.Message(kAskRS232, MessageAnswer::Yes).Message(kAskRS485, MessageAnswer::No);
  Reveal(Control<QSpinBox>("SpinEdit_S14"));
  uitest::TypeInto(&page, "SpinEdit_S14", "30");
  QTest::keyClick(Control<QSpinBox>("SpinEdit_S14"), Qt::Key_Return);
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(Register(14), 30);
  ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 87);  // 120 - 120 * (0.225 + 0.05125)
  ExpectRegister(20, "SpinEdit_RS485RxBufThresh", 187);
}

// Acknowledged mode takes RS232 out of PLC mode (0 and 0, no question); RS485 keeps its values.
TEST_F(PlcTimings, AcknowledgedModeEndsRS232PlcMode) {
  {
    ModalScript script;
    script.Message(kAskRS485, MessageAnswer::Yes);
    Choose("ComboBox_RS485BaudRate", "1200");
    EXPECT_TRUE(script.Finished());
  }
  edited().SRegisters[18] = 9;
  page.UnitToControls();
  ModalScript script;
  ClickIndicator(Control<QRadioButton>("RadioButton_AutoConnectMaster"));
  EXPECT_FALSE(RS232Box()->isChecked());
  EXPECT_TRUE(RS485Box()->isChecked());
  ExpectRegister(18, "SpinEdit_RS232RxBufThresh", 0);
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 0);
  ExpectRegister(20, "SpinEdit_RS485RxBufThresh", 187);
  ExpectRegister(21, "SpinEdit_RS485RxTimeout", 30);
  // Back in an unacknowledged mode, RS232 is worked out again.
  ClickIndicator(Control<QRadioButton>("RadioButton_UnAckAutoConnect"));
  EXPECT_TRUE(RS232Box()->isChecked());
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 2);
  EXPECT_TRUE(script.Finished());
}

// Unchecking a box zeroes its port at once; checking it asks; "Recalculate" never asks.
TEST_F(PlcTimings, BoxesAndRecalculateButtons) {
  Reveal(RS485Box());
  ModalScript script;
  ClickIndicator(RS485Box());
  ExpectRegister(21, "SpinEdit_RS485RxTimeout", 0);
  EXPECT_TRUE(page.State().modified);
  script.Message(kAskRS485, MessageAnswer::Yes);
  ClickIndicator(RS485Box());
  EXPECT_TRUE(script.Finished());
  ExpectRegister(21, "SpinEdit_RS485RxTimeout", 4);

  edited().SRegisters[20] = 40;
  page.UnitToControls();
  EXPECT_FALSE(RS485Box()->isChecked()) << "a fill checks only the ports that hold their values";
  QTest::mouseClick(Control<QPushButton>("Button_RS485PLCRecalculate"), Qt::LeftButton);
  // Unchecked: out of PLC mode.
  ExpectRegister(20, "SpinEdit_RS485RxBufThresh", 0);
  ExpectRegister(21, "SpinEdit_RS485RxTimeout", 0);
  Reveal(RS232Box());
  edited().SRegisters[19] = 50;
  QTest::mouseClick(Control<QPushButton>("Button_RS232PLCRecalculate"), Qt::LeftButton);
  ExpectRegister(19, "SpinEdit_RS232RxTimeout", 2);
  EXPECT_TRUE(script.Finished());
}

}  // namespace
