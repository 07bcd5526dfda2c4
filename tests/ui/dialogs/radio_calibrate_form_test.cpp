// The radio calibration dialog as it opens, on a unit model without a link: tone reversals off,
// so the power level can change and the calibration steps cannot; the unit's power level; the
// 5 W label by the board; the development buttons. Its exchanges are tested through the modem page
// against the fake modem.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "model/unit/unit_model.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/dialogs/radio_calibrate_form.h"

namespace {

class RadioCalibrateForm : public ::testing::Test {
 protected:
  template <typename Widget>
  Widget* Control(const char* name) {
    auto* control = form.findChild<Widget*>(name);
    if (control == nullptr) ADD_FAILURE() << "no control " << name;
    return control;
  }
  bool Enabled(const char* name) { return Control<QWidget>(name)->isEnabled(); }

  ui::QtUnitHost host;
  model::TK762Runit unit{host};
  ui::TForm_RadioCalibrate form;
};

TEST_F(RadioCalibrateForm, OpensWithTonesOffAndTheUnitsPowerLevel) {
  unit.Read.Radio.PowerIndex = 2;
  form.Prepare(unit, {});
  EXPECT_EQ(form.windowTitle(), "Calibrate Radio");
  EXPECT_EQ(form.Tone(), ui::TForm_RadioCalibrate::kToneOff);
  EXPECT_TRUE(Control<QAbstractButton>("RadioButton_ToneOff")->isChecked());
  auto* power = Control<QComboBox>("ComboBox_PowerLevel");
  EXPECT_EQ(power->count(), 4);
  EXPECT_EQ(power->currentIndex(), 2);
  for (const char* name : {"ComboBox_PowerLevel", "Label_PowerLevel", "Button_RSSIDefault"})
    EXPECT_TRUE(Enabled(name)) << name;
  for (const char* name : {"Button_PowerLevelCalibrate", "Button_C4", "Button_C5", "Button_C6"})
    EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(form.Cancelled());
}

TEST_F(RadioCalibrateForm, FiveWattLabelOnlyForTheStandardBoard) {
  unit.Read.Radio.PowerIndex = 3;
  for (int variant : {0, 1}) {
    unit.StoredIdentity.RadioVariant = static_cast<std::uint8_t>(variant);
    form.Prepare(unit, {});
    EXPECT_EQ(Control<QLabel>("Label_PowerWarning")->isVisibleTo(&form), variant == 0) << variant;
  }
}

TEST_F(RadioCalibrateForm, TheSignalStrengthTestButtonsShowOnlyForDevelopment) {
  for (bool development : {false, true}) {
    form.SetDevelopment(development);
    EXPECT_EQ(Control<QPushButton>("Button_C7")->isVisibleTo(&form), development);
    EXPECT_EQ(Control<QPushButton>("Button_C8")->isVisibleTo(&form), development);
  }
}

}  // namespace
