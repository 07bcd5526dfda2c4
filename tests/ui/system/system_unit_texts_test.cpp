// The messages of system-mode reads and writes that name units and serial numbers: the columns
// of the wrong-configuration message, and the texts built around a unit's name.
#include "ui/system/system_unit_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using ui::sysio::NamedUnit;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// The selected configuration is its name right-aligned in 34 characters without a serial number,
// else name (20 characters) and serial number; the connected modem is the selected one when the
// serial numbers agree, else the unit that owns the modem, else blanks and the modem's number.
TEST(SystemUnitTexts, WrongConfigurationColumns) {
  struct Case {
    const char* name;
    const char* selectedName;
    std::int64_t selectedSerial;
    std::int64_t modem;
    std::optional<NamedUnit> owner;
    std::string selectedText, connectedText;
  };
  const Case cases[] = {
      {"no_serial_number", "Unit_1", 0, 22, NamedUnit{"Pump", 22}, Spaces(28) + "Unit_1",
       Spaces(16) + "Pump [00000000022]"},
      {"negative_serial_number", "Unit_1", -1, 22, std::nullopt, Spaces(28) + "Unit_1",
       Spaces(20) + " [00000000022]"},
      {"other_unit_owns_the_modem", "Unit_1", 1111111111, 2222222222,
       NamedUnit{"Unit_2", 2222222222}, Spaces(14) + "Unit_1 [01111111111]",
       Spaces(14) + "Unit_2 [02222222222]"},
      {"no_unit_owns_the_modem", "Unit_1", 1111111111, 3333333333, std::nullopt,
       Spaces(14) + "Unit_1 [01111111111]", Spaces(20) + " [03333333333]"},
      {"same_serial_number", "Unit_1", 1111111111, 1111111111, std::nullopt,
       Spaces(14) + "Unit_1 [01111111111]", Spaces(14) + "Unit_1 [01111111111]"},
      {"names_longer_than_the_column_stay_whole", "A name far longer than thirty-four characters",
       0, 5, NamedUnit{"Twenty-one characters", 5}, "A name far longer than thirty-four characters",
       "Twenty-one characters [00000000005]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NamedUnit selected{c.selectedName, c.selectedSerial};
    EXPECT_EQ(ui::sysio::WrongConfigurationText(selected, c.modem, c.owner),
              "Wrong configuration selected or wrong modem connected!\r\n\r\n"
              "Selected configuration :" +
                  c.selectedText + "\r\nConnected modem:      " + c.connectedText);
  }
}

// A unit's name is text, never a format: "%s" and "%d" in it come out as they are.
TEST(SystemUnitTexts, MessagesAroundUnitNames) {
  EXPECT_EQ(ui::sysio::OverwriteOtherUnitText("Tank %s %d", 2222222222),
            "The connected modem is: 'Tank %s %d' [02222222222]\r\n\r\n"
            "Press OK to over-write it's configuration with the active configuration");
  EXPECT_EQ(ui::sysio::WrongAssociationText("Unit_2"),
            "This remote connection is associated with the wrong unit!\r\n\r\n"
            "Please associate it with: Unit_2");
  EXPECT_EQ(ui::sysio::RemoteNotInSystemText(0, 10000000012),
            "The remote unit has a different serial Number to that expected and is not in this "
            "configuration file\r\n\r\nConfiguration serial Number: \r\n"
            "Remote Serial Number:        10000000012");
  const ui::sysio::ModemDetails details{"01234567890", "2R-M V3.10", "Date: 2011-03-14",
                                        "Q310W V1.07"};
  const std::string tail =
      "Serial Number: 01234567890\r\nModem Firmware version: 2R-M V3.10\r\nDate: 2011-03-14\r\n"
      "Radio Firmware version: Q310W V1.07";
  EXPECT_EQ(ui::sysio::ConnectedModemDetailsText("Unit_2", details),
            "Connected modem details ...\r\n\r\nName: Unit_2\r\n" + tail);
  EXPECT_EQ(ui::sysio::ConnectedModemDetailsText(std::nullopt, details),
            "Connected modem details ...\r\n\r\n" + tail);
}

}  // namespace
