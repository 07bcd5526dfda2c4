// The radio dialogs of the modem page: the calibration dialog as it opens (with the 5 W warning of
// the standard board, and with the development buttons), and the radio configuration dialog with
// valid and invalid frequencies and in its over-radio form.
#include <QLineEdit>

#include "screenshots.h"
#include "model/unit/unit_model.h"
#include "ui/dialogs/qt_unit_host.h"
#include "ui/dialogs/radio_calibrate_form.h"
#include "ui/dialogs/radio_config_form.h"

namespace {

// A unit of the largest board (standard variant) with a radio read from it.
void PrepareUnit(model::TK762Runit& unit) {
  unit.StoredIdentity.RadioBoardType = 0;
  unit.StoredIdentity.RadioVariant = 0;
  unit.LoadProductIndex(unit.StoredIdentity);
  model::TRadioSettings& radio = unit.Read.Radio;
  radio.TxFrequency = 460.00625;
  radio.RxFrequency = 465.0125;
  radio.TxMin = radio.RxMin = 450;
  radio.TxMax = radio.RxMax = 470;
  radio.ChannelStep = 0;
  radio.PowerIndex = 3;
}

}  // namespace

K762_SCREENSHOTS(radio) {
  ui::QtUnitHost host;
  model::TK762Runit unit(host);
  PrepareUnit(unit);

  {
    ui::TForm_RadioCalibrate calibrate;
    calibrate.Prepare(unit, {});
    sink.Save(&calibrate, "radio_calibrate_5w");
    calibrate.hide();
    calibrate.SetDevelopment(true);
    unit.Read.Radio.PowerIndex = 1;
    calibrate.Prepare(unit, {});
    sink.Save(&calibrate, "radio_calibrate_development");
    calibrate.hide();
  }

  ui::TForm_RadioConfig config;
  config.Prepare(unit, {});
  sink.Save(&config, "radio_config");
  config.hide();
  config.Prepare(unit, {});
  config.findChild<QLineEdit*>("Edit_TxFreq")->setText("abc");
  config.findChild<QLineEdit*>("Edit_RxFreq")->setText("460.003");
  sink.Save(&config, "radio_config_invalid");
  config.hide();
  config.SetOverRadio(true);
  config.Prepare(unit, {});
  sink.Save(&config, "radio_config_over_radio");
}
