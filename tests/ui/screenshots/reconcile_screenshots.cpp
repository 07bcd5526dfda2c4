// The dialogs that reconcile the modem on the cable with a system's units: a new modem, another
// unit's modem (with a configuration that has a serial number and one that has none), and a
// write to a modem the system does not hold, before and after an option is chosen.
#include <QRadioButton>
#include <QTest>

#include "screenshots.h"
#include "ui/dialogs/connected_unit_no_config_form.h"
#include "ui/dialogs/different_unit_form.h"
#include "ui/dialogs/new_unit_form.h"

K762_SCREENSHOTS(reconcile) {
  ui::TForm_NewUnit newUnit;
  sink.Save(&newUnit, "new_unit");

  ui::TForm_DifferentUnit different;
  different.Prepare({"Unit_1", 1111111111}, {"Pump Station North", 2222222222});
  sink.Save(&different, "different_unit");
  different.Prepare({"Unit_3", 0}, {"Unit_2", 2222222222});
  sink.Save(&different, "different_unit_no_serial");

  ui::TForm_ConnectedUnitNoConfig notInProject;
  sink.Save(&notInProject, "connected_unit_no_config");
  auto* option = notInProject.findChild<QRadioButton*>("RadioButton_AddAsNewUnit");
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
  sink.Save(&notInProject, "connected_unit_no_config_chosen");
}
