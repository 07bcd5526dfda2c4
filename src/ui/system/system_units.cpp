/*
 * Defines the destructor and the default mismatch report, which ignores compareSerial.
 */
#include "ui/system/system_units.h"

#include "ui/system/system_unit_texts.h"
#include "ui/widgets/message_box.h"

namespace ui {

SystemUnits::~SystemUnits() = default;

void SystemUnits::ReportLocalModemMismatch(bool /*compareSerial*/) {
  ShowError(DialogParent(), sysio::kCommunicationError);
}

}  // namespace ui
