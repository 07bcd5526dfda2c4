/*
 * Builds the messages that name units and serial numbers by joining fixed text with serial numbers
 * formatted by the unit model and with names padded to fixed widths, as printf-style formats would
 * give them. Lines inside a message are separated by "\r\n". The private helpers give the shared
 * pieces (serial text, right alignment, name with serial), and the public builders only choose
 * which pieces to join.
 */
#include "ui/system/system_unit_texts.h"

#include "model/unit/unit_model.h"

namespace ui::sysio {
namespace {

std::string Serial(std::int64_t serial) { return model::TK762Runit::FormatSerialNumber(serial); }

// The text right-aligned in `width` characters, as "%*s" would give it; a longer text whole.
std::string RightAligned(std::string_view text, std::size_t width) {
  // Pads only when the text is shorter than `width`: "Unit_3" (6 characters) in 20 gets 14 spaces
  // before it, while a 25-character name gets none and is not cut.
  std::string aligned(text.size() < width ? width - text.size() : 0, ' ');
  aligned += text;
  return aligned;
}

// "%20s [%s]": a name right-aligned in 20 characters and a serial number in brackets.
std::string NameAndSerial(std::string_view name, std::int64_t serial) {
  return RightAligned(name, 20) + " [" + Serial(serial) + "]";
}

// A configuration without a serial number is named alone ("%34s").
std::string SelectedText(const NamedUnit& selected) {
  // A serial number of 0 or below counts as none. The width 34 is 20 for the name, plus " [", 11
  // digits and "]", so the name alone lines up with the width of a name shown with a serial
  // number.
  if (selected.serial <= 0) return RightAligned(selected.name, 34);
  return NameAndSerial(selected.name, selected.serial);
}

}  // namespace

std::string RemoteNotInSystemText(std::int64_t storedSerial, std::int64_t modemSerial) {
  return "The remote unit has a different serial Number to that expected and is not in this "
         "configuration file\r\n\r\nConfiguration serial Number: " +
         Serial(storedSerial) + "\r\n" + "Remote Serial Number:        " + Serial(modemSerial);
}

std::string WrongAssociationText(std::string_view otherName) {
  return "This remote connection is associated with the wrong unit!\r\n\r\nPlease associate it "
         "with: " +
         std::string(otherName);
}

std::string OverwriteOtherUnitText(std::string_view otherName, std::int64_t modemSerial) {
  return "The connected modem is: '" + std::string(otherName) + "' [" + Serial(modemSerial) + "]" +
         "\r\n\r\n" + "Press OK to over-write it's configuration with the active configuration";
}

std::string WrongConfigurationText(const NamedUnit& selected, std::int64_t modemSerial,
                                   const std::optional<NamedUnit>& owner) {
  const std::string selectedText = SelectedText(selected);
  std::string connectedText;
  // When the modem is the selected unit, its text is repeated; otherwise the owning unit is named,
  // or, without one, a blank name is shown with the modem's serial number. For example, selected
  // serial 5, modem 7 and owner Unit_2 with serial 7 give "Unit_2 [" followed by the serial text
  // and "]".
  if (selected.serial == modemSerial)
    connectedText = selectedText;
  else if (owner)
    connectedText = NameAndSerial(owner->name, owner->serial);
  else
    connectedText = NameAndSerial("      ", modemSerial);
  return "Wrong configuration selected or wrong modem connected!\r\n\r\nSelected configuration :" +
         selectedText + "\r\n" + "Connected modem:      " + connectedText;
}

std::string ConnectedModemDetailsText(const std::optional<std::string>& unitName,
                                      const ModemDetails& details) {
  std::string text = "Connected modem details ...\r\n\r\n";
  // The name line appears only when the modem is a unit of the system.
  if (unitName) text += "Name: " + *unitName + "\r\n";
  text += "Serial Number: " + details.serialText + "\r\n" +
          "Modem Firmware version: " + details.modemFirmware + "\r\n" + details.date + "\r\n" +
          "Radio Firmware version: " + details.radioFirmware;
  return text;
}

}  // namespace ui::sysio
