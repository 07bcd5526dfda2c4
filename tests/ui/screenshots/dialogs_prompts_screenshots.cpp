// The prompts through which the unit model asks the user, and the calibration dialog, each with
// the contents it has in use: a password being typed, a retry count, a change summary before a
// write, a signal strength stream, the two system addresses.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "model/unit/unit_host.h"
#include "model/unit/unit_model.h"
#include "screenshots.h"
#include "ui/dialogs/calibrate_form.h"
#include "ui/dialogs/comms_retries_form.h"
#include "ui/dialogs/connection_change_warning_form.h"
#include "ui/dialogs/enter_field_form.h"
#include "ui/dialogs/filter_by_unit_addr_form.h"
#include "ui/dialogs/password_form.h"
#include "ui/dialogs/rssi_form.h"
#include "ui/dialogs/security_choice_form.h"
#include "ui/dialogs/sys_addr_diff_form.h"
#include "ui/dialogs/system_string_form.h"

namespace {

// Reports 131 and answers every move with 131, so the calibration dialog shows a fixed reading.
class StillUnit : public model::CalibrationControl {
 public:
  int value() const override { return 131; }
  int moveTo(int) override { return 131; }
};

// Sends key clicks to the named line edit, so the form's own text handlers run as they would for a
// user typing.
void Type(QWidget& window, const char* edit, const QString& text) {
  QTest::keyClicks(window.findChild<QLineEdit*>(edit), text);
}

// The summary the model writes before a write over the radio that moves the unit to another
// address and radio speed and closes its remote access.
std::string ChangeSummary() {
  model::NullUnitHost host;
  model::TK762Runit unit(host);
  // Over the radio, the read and link values agree and the edited ones differ. The summary
  // therefore covers address 1 to 5, radio baud index 2 to 1, and remote access 1 to 0.
  unit.ConnectionChannel = model::TConnectionChannel::OverRadio;
  unit.Read.Configuration.UnitAddress = unit.LinkUnitAddress = 1;
  unit.Edited.Configuration.UnitAddress = 5;
  unit.Read.Configuration.RadioBaud = unit.LinkSettings.RadioBaud = 2;
  unit.Edited.Configuration.RadioBaud = 1;
  unit.Read.Configuration.RemoteAccess = 1;
  unit.Edited.Configuration.RemoteAccess = 0;
  return unit.ChangeSummaryDetailed();
}

void SavePasswords(uitest::ScreenshotSink& sink) {
  ui::TForm_Password entry;
  entry.SetNewPasswordMode(false);
  entry.SetInitialText("advanced");
  sink.Save(&entry, "password_advanced_access");

  ui::TForm_Password newPassword;
  newPassword.setWindowTitle("New Password");
  // "secret" is six characters, the set minimum, typed into both boxes so the picture shows a
  // matching pair.
  newPassword.SetMinLength(6);
  newPassword.SetMaxLength(34);
  sink.Save(&newPassword, "password_new");
  Type(newPassword, "Edit_Password", "secret");
  Type(newPassword, "Edit_reEnterPassword", "secret");
  sink.Save(&newPassword, "password_new_typed");
}

void SaveRunningWindows(uitest::ScreenshotSink& sink) {
  ui::TForm_CommsRetries retries;
  retries.DisplayRetries(3);
  sink.Save(&retries, "comms_retries");

  ui::TForm_RSSI stream;
  stream.Stop();
  stream.AddText("RSSI Test\r\nPress Enter to stop\r\nSignal Strength\r\n");
  // Twelve lines cycling through -85 to -88 dBm (85 + i % 4).
  for (int i = 0; i < 12; ++i) stream.AddText("-" + std::to_string(85 + i % 4) + " dBm\r\n");
  sink.Save(&stream, "rssi_stream");

  // Statistics as a unit lays them out, in columns of characters.
  stream.Stop();
  stream.AddText("Communication Statistics\r\n");
  stream.AddText("Unit   Sent  Received  Retries  Failed\r\n");
  // Leading spaces right-align each row under the header columns, as the unit lays them out.
  for (const char* row : {"   1   1204      1198        6       0",
                          "  12     87        87        0       0",
                          " 105  30311     29870      441      12"})
    stream.AddText(std::string(row) + "\r\n");
  sink.Save(&stream, "statistics_stream");
}

void SaveWarnings(uitest::ScreenshotSink& sink) {
  ui::TForm_ConnectionChangeWarning warning;
  warning.SetChangingItems(ChangeSummary());
  // The same form and summary are saved once for each warning kind.
  warning.SetWarningKind(ui::TForm_ConnectionChangeWarning::kConnectionDisconnect);
  sink.Save(&warning, "connection_change_warning");
  warning.SetWarningKind(ui::TForm_ConnectionChangeWarning::kFullWrite);
  sink.Save(&warning, "connection_change_warning_full_write");

  ui::TForm_SysAddrDiff address;
  // Two differing addresses are given. The second picture is the same dialog with the unit's
  // address chosen instead.
  address.Prepare(4660, 258);
  sink.Save(&address, "system_address_differs");
  address.findChild<QRadioButton*>("RadioButton_TakeUnit")->setChecked(true);
  sink.Save(&address, "system_address_differs_take_units");
}

void SaveEntries(uitest::ScreenshotSink& sink) {
  ui::TForm_EnterField field;
  field.Prepare("Set Modem Serial Number", "Serial Number", ui::TForm_EnterField::kSerialNumber);
  sink.Save(&field, "enter_field_serial_number");
  Type(field, "Edit_PassWord", "advanced");
  Type(field, "Edit_Field", "2000012345");
  sink.Save(&field, "enter_field_serial_number_typed");
  // The field is cleared first, so the eleven digits replace the earlier number instead of being
  // appended to it.
  field.findChild<QLineEdit*>("Edit_Field")->clear();
  Type(field, "Edit_Field", "98765432101");
  sink.Save(&field, "enter_field_serial_number_out_of_range");
  // The same form is prepared again as a plain text entry with a new title and label.
  field.Prepare("Set Modem Hardware Revision", "Hardware Rev", ui::TForm_EnterField::kText);
  sink.Save(&field, "enter_field_hardware_revision");

  ui::TForm_FilterByUnitAddr filter;
  sink.Save(&filter, "filter_by_unit_address");

  ui::TForm_SystemString systemString;
  sink.Save(&systemString, "system_string");
  // Confirm mode is set before typing, so both boxes exist to be filled.
  systemString.SetConfirmMode(true);
  Type(systemString, "Edit_SystemString", "north-site-2011");
  Type(systemString, "Edit_SystemStringConfirm", "north-site-2011");
  sink.Save(&systemString, "system_string_confirm");

  ui::TForm_SecurityChoice choice;
  sink.Save(&choice, "security_choice");
}

}  // namespace

K762_SCREENSHOTS(prompts) {
  SavePasswords(sink);
  SaveRunningWindows(sink);
  SaveWarnings(sink);
  SaveEntries(sink);

  // The unit is declared before the form, so it is destroyed after the form that was prepared with
  // it.
  StillUnit unit;
  ui::TForm_Calibrate calibrate;
  calibrate.Prepare("Calibrate Power Level 2 (2 W)", unit);
  sink.Save(&calibrate, "calibrate");
}
