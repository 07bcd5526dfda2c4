/*
 * Builds a unit's serial-port sections, RS485 and RS232, as simple sections handed to the caller;
 * every row gets the section's tag.
 */
#include "model/reports/reports.h"
#include "model/reports/unit_report_rows.h"
#include "model/unit/unit_model.h"

namespace model {

// RS485 shows baud rate (ATR) and character type (AT&A). RS232 uses ATC and AT&B for those and
// adds flow control (AT&K).
std::unique_ptr<TSimpleReport> TK762Runit::RS485ReportSection(const TRS485Settings& settings,
                                                              int tag) {
  auto section = std::make_unique<TSimpleReport>(tag, "RS485");
  section->Add<TFieldReport762RMBaudRateRS485>(tag, "Baud_Rate", settings.BaudIndex, "ATR");
  section->Add<TFieldReport762RMCharacterType>(tag, "Character_Type", settings.CharacterType,
                                               "AT&A");
  return section;
}

std::unique_ptr<TSimpleReport> TK762Runit::RS232ReportSection(const TRS232Settings& settings,
                                                              int tag) {
  auto section = std::make_unique<TSimpleReport>(tag, "RS232");
  section->Add<TFieldReport762RMBaudRateRS232>(tag, "Baud_Rate", settings.BaudIndex, "ATC");
  section->Add<TFieldReport762RMCharacterType>(tag, "Character_Type", settings.CharacterType,
                                               "AT&B");
  section->Add<TFieldReport762RMFlowControl>(tag, "Flow Control", settings.FlowControl, "AT&K");
  return section;
}

}  // namespace model
