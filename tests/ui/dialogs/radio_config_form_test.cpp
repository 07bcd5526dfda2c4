// The radio configuration dialog on a unit model without a link: the colour of each frequency by
// the increment and the ranges, Enter's nearest valid frequency, Save refused while a frequency is
// invalid (nothing reaches the unit), the increment of the smaller boards, the over-radio form
// and the 5 W warning. Sending to a unit is tested through the modem page against the fake modem.
#include <gtest/gtest.h>

#include <QAccessibleActionInterface>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "modal_script.h"
#include "user_reach.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/dialogs/radio_config_form.h"
#include "ui/widgets/bubble_hint.h"

namespace {

using model::MessageAnswer;
using model::MessageKind;

// Board types of the stored identity and the product index they give.
constexpr int kQ310Board = 0;  // product 2 (variant 0) or 3 (variant 1)
constexpr int kOtherBoard = 1;  // product 1
constexpr int kQ20VBoard = 2;   // product 0

class RadioConfigForm : public ::testing::Test {
 protected:
  RadioConfigForm() {
    SetBoard(kQ310Board, 0);
    model::TRadioSettings& radio = unit.Read.Radio;
    radio.TxFrequency = 460.00625;
    radio.RxFrequency = 460.0125;
    radio.TxMin = 450;
    radio.TxMax = 470;
    radio.RxMin = 455;
    radio.RxMax = 465;
    radio.ChannelStep = 0;
    radio.PowerIndex = 1;
  }

  void SetBoard(int board, int variant) {
    unit.StoredIdentity.RadioBoardType = static_cast<std::uint8_t>(board);
    unit.StoredIdentity.RadioVariant = static_cast<std::uint8_t>(variant);
    unit.LoadProductIndex(unit.StoredIdentity);
  }
  void Prepare() { form.Prepare(unit, {}); }

  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = form.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  QLineEdit* Tx() { return Control<QLineEdit>("Edit_TxFreq"); }
  QLineEdit* Rx() { return Control<QLineEdit>("Edit_RxFreq"); }
  static bool Red(QLineEdit* edit) { return edit->palette().color(QPalette::Text) == Qt::red; }
  void ChooseStep(int step) {
    QTest::mouseClick(Control<QRadioButton>(step == 0 ? "RadioButton_Step6250"
                                                      : "RadioButton_Step5000"),
                      Qt::LeftButton, {}, QPoint(6, 6));
  }

  ui::QtUnitHost host;
  model::TK762Runit unit{host};
  ui::TForm_RadioConfig form;
};

TEST_F(RadioConfigForm, OpensOnTheUnitsRadio) {
  Prepare();
  EXPECT_EQ(form.windowTitle(), "Configure Radio");
  EXPECT_EQ(Tx()->text(), "460.00625");
  EXPECT_EQ(Rx()->text(), "460.01250");
  EXPECT_EQ(Control<QLabel>("Label_TxRange")->text(), "(450-470) MHz");
  EXPECT_EQ(Control<QLabel>("Label_RxRange")->text(), "(455-465) MHz");
  EXPECT_TRUE(Control<QRadioButton>("RadioButton_Step6250")->isChecked());
  EXPECT_EQ(Control<QComboBox>("ComboBox_PowerLevel")->currentIndex(), 1);
  EXPECT_EQ(Control<QComboBox>("ComboBox_PowerLevel")->count(), 4);
  EXPECT_EQ(Control<QComboBox>("ComboBox_RadioBandWidth")->currentText(), "Narrow");
  EXPECT_FALSE(Control<QComboBox>("ComboBox_RadioBandWidth")->isVisibleTo(&form));
  EXPECT_EQ(Tx()->maxLength(), 9);
  EXPECT_EQ(Tx()->toolTip(), "Press Enter to select the nearest valid frequency");
  EXPECT_FALSE(Red(Tx()));
  EXPECT_FALSE(Red(Rx()));
}

// Red for a text that is not a number, lies off the grid of the increment or outside the edit's
// own range (TX 450-470, RX 455-465).
TEST_F(RadioConfigForm, EachFrequencyIsRedWhenInvalidForItsRangeAndTheIncrement) {
  const struct {
    int step;
    const char* text;
    bool txRed;
    bool rxRed;
  } cases[] = {
      {0, "460.00625", false, false},
      {1, "460.00625", true, true},  // on the 6250 Hz grid only
      {1, "460.005", false, false},
      {0, "460.005", true, true},
      {0, "452.5", false, true},  // inside the TX range only
      {0, "470.00625", true, true},
      {0, "450", false, true},
      {0, "abc", true, true},
      {0, "", true, true},
      {0, "460,0125", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " step " + std::to_string(c.step));
    Prepare();
    ChooseStep(c.step);
    Tx()->setText(c.text);
    Rx()->setText(c.text);
    EXPECT_EQ(Red(Tx()), c.txRed);
    EXPECT_EQ(Red(Rx()), c.rxRed);
  }
}

// The increment counts however it is chosen: by a click, or by the button's toggle in the
// accessibility interface (a screen reader's, keyboard-driven automation's).
TEST_F(RadioConfigForm, AnotherIncrementChecksBothFrequenciesAgain) {
  Prepare();
  Tx()->setText("460.005");
  Rx()->setText("460.01");
  ASSERT_TRUE(Red(Tx()) && Red(Rx()));
  ChooseStep(1);
  EXPECT_EQ(form.Step(), 1);
  EXPECT_FALSE(Red(Tx()));
  EXPECT_FALSE(Red(Rx()));
  ChooseStep(0);
  EXPECT_TRUE(Red(Tx()) && Red(Rx()));
  ASSERT_TRUE(uitest::DoAccessibleAction(Control<QRadioButton>("RadioButton_Step5000"),
                                         QAccessibleActionInterface::toggleAction()));
  EXPECT_EQ(form.Step(), 1);
  EXPECT_FALSE(Red(Tx()) || Red(Rx()));
}

// Enter puts the nearest frequency of the edit's range on the increment's grid in place of the
// text, and neither saves nor closes the dialog.
TEST_F(RadioConfigForm, EnterTakesTheNearestValidFrequency) {
  const struct {
    const char* edit;
    int step;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"Edit_TxFreq", 0, "460.003", "460.00000"},
      {"Edit_TxFreq", 0, "460.004", "460.00625"},
      {"Edit_TxFreq", 1, "460.0026", "460.00500"},
      {"Edit_TxFreq", 0, "480", "470.00000"},
      {"Edit_TxFreq", 0, "abc", "450.00000"},
      {"Edit_RxFreq", 0, "452", "455.00000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
    uitest::ModalScript script;  // no message may show
    Prepare();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ChooseStep(c.step);
    auto* edit = Control<QLineEdit>(c.edit);
    edit->clear();
    QTest::keyClicks(edit, c.typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), c.shown);
    EXPECT_FALSE(Red(edit));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(script.Finished());
    form.hide();
  }
}

// The message names each invalid frequency, then how to mend it; the dialog stays open and the
// unit model is not asked to send (it has no link: a send would show a port error).
TEST_F(RadioConfigForm, SaveSendsNothingWhileAFrequencyIsInvalid) {
  const std::string hint = "Press enter when editing to selected the nearest valid frequency";
  const struct {
    const char* tx;
    const char* rx;
    std::string message;
  } cases[] = {
      {"abc", "460.0125", "Tx frequency is invalid\r\n" + hint},
      {"460.00625", "470", "Rx frequency is invalid\r\n" + hint},
      {"460.003", "", "Tx frequency is invalid\r\nRx frequency is invalid\r\n" + hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Prepare();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Tx()->setText(c.tx);
    Rx()->setText(c.rx);
    uitest::ModalScript script;
    script.Message(c.message, MessageAnswer::Ok, MessageKind::Error);
    QTest::mouseClick(Control<QWidget>("BitBtn_OK"), Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Tx()->text(), c.tx);
    EXPECT_DOUBLE_EQ(unit.Read.Radio.TxFrequency, 460.00625);
    form.hide();
  }
}

// Frequencies are written and read with "." whatever the user's locale.
TEST_F(RadioConfigForm, FrequenciesIgnoreTheLocale) {
  const QLocale kept;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Prepare();
  EXPECT_EQ(Tx()->text(), "460.00625");
  Tx()->setText("460,00625");
  EXPECT_TRUE(Red(Tx()));
  Tx()->setText("460.00625");
  EXPECT_FALSE(Red(Tx()));
  EXPECT_EQ(Control<QLabel>("Label_RxRange")->text(), "(455-465) MHz");
  QLocale::setDefault(kept);
}

TEST_F(RadioConfigForm, CancelGivesTheCancelledResult) {
  uitest::ModalScript script;
  script.Dialog("Form_RadioConfig", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); });
  EXPECT_EQ(form.Execute(unit, {}), ui::TForm_RadioConfig::kCancelled);
  EXPECT_TRUE(script.Finished());
}

// The two smaller boards work on the 6250 Hz grid whatever the unit's record says.
TEST_F(RadioConfigForm, OnlyTheLargestBoardChoosesTheIncrement) {
  const struct {
    int board;
    int product;
    int step;
    bool choosable;
  } cases[] = {
      {kQ20VBoard, 0, 0, false},
      {kOtherBoard, 1, 0, false},
      {kQ310Board, 2, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    SetBoard(c.board, 0);
    unit.Read.Radio.ChannelStep = 1;
    Prepare();
    EXPECT_EQ(form.GetModelKind(), c.product);
    EXPECT_EQ(form.Step(), c.step);
    EXPECT_TRUE(Control<QRadioButton>(c.step == 0 ? "RadioButton_Step6250"
                                                  : "RadioButton_Step5000")
                    ->isChecked());
    EXPECT_EQ(Control<QGroupBox>("RadioGroup_FreqStep")->isEnabled(), c.choosable);
  }
}

TEST_F(RadioConfigForm, OverTheRadioOnlyTheFrequenciesCanChange) {
  form.SetOverRadio(true);
  Prepare();
  EXPECT_FALSE(Control<QGroupBox>("RadioGroup_FreqStep")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>("ComboBox_PowerLevel")->isEnabled());
  EXPECT_FALSE(Control<QLabel>("Label_PowerLevel")->isEnabled());
  EXPECT_TRUE(Tx()->isEnabled());
  EXPECT_TRUE(Rx()->isEnabled());
  form.SetOverRadio(false);
  Prepare();
  EXPECT_TRUE(Control<QGroupBox>("RadioGroup_FreqStep")->isEnabled());
  EXPECT_TRUE(Control<QComboBox>("ComboBox_PowerLevel")->isEnabled());
}

// 5 W from the standard board needs a 2 A supply: the label, and a balloon when the user chose
// it; the high-power variant needs neither.
TEST_F(RadioConfigForm, FiveWattsWarnsOnlyForTheStandardBoard) {
  for (int variant : {0, 1}) {
    SCOPED_TRACE(variant);
    SetBoard(kQ310Board, variant);
    Prepare();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* power = Control<QComboBox>("ComboBox_PowerLevel");
    power->setCurrentIndex(3);
    EXPECT_EQ(Control<QLabel>("Label_PowerWarning")->isVisibleTo(&form), variant == 0);
    // The balloon class has no meta-object of its own: it is found by its name.
    auto* hint = static_cast<ui::TForm_BubbleHint*>(form.findChild<QWidget*>("Form_BubbleHint"));
    EXPECT_EQ(hint != nullptr && hint->isVisible(), variant == 0);
    if (hint != nullptr && variant == 0) {
      EXPECT_EQ(hint->HintText(),
                "WARNING: It is important to use a Power Supply that can supply at least 2 Amps "
                "when configuring a modem to Transmitt at 5 Watts!");
    }
    power->setCurrentIndex(2);
    EXPECT_FALSE(Control<QLabel>("Label_PowerWarning")->isVisibleTo(&form));
    if (hint != nullptr) hint->close();
    form.hide();
  }
}

}  // namespace
