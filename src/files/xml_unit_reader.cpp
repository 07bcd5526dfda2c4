// Reading units: the unit page's reader of unit files and the system file's reader of one unit
// element with its connections, port and retries; the names a file repeats.
#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "files/loaded_unit_names.h"
#include "files/xml_attributes.h"
#include "files/xml_config_document.h"
#include "model/link/serial_link.h"

namespace files {

namespace {

// Why the configuration text of the element was refused.
std::string ConfigurationTextError(pugi::xml_node element, const model::TK762Runit& unit) {
  const std::string subject = std::string(element.name()) + ": AT";
  if (!unit.LastUnknownToken.empty())
    return subject + " item '" + unit.LastUnknownToken + "' is not understood";
  if (!unit.LastBadValueToken.empty())
    return subject + " item '" + unit.LastBadValueToken + "' is out of range";
  return subject + " holds no configuration";
}

enum DetailsAttribute { kModemFirmware, kDate, kRadioFirmware, kFrequencyModel };
constexpr std::array<const char*, 4> kDetailsAttributeNames = {"ModemFirmware", "Date",
                                                               "RadioFirmware", "FrequencyModel"};
enum ConnectionAttribute { kPath, kAssociation };
constexpr std::array<const char*, 2> kConnectionAttributeNames = {"Path", "Association"};

constexpr std::int64_t kSerialMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kSerialMax = std::numeric_limits<std::int64_t>::max();

}  // namespace

bool TXMLConfigDocument::ReadUnitName(pugi::xml_node element, std::string& name) {
  std::string why;
  auto value = ReadAttributeText(element, "Name", &why);
  if (!value) return Fail(why);
  name = std::move(*value);
  return true;
}

bool TXMLConfigDocument::ReadSerialNumber(pugi::xml_node element, std::int64_t& serial) {
  std::string why;
  const auto value = ReadAttributeInteger(element, "SerialNumber", kSerialMin, kSerialMax, &why);
  if (!value) return Fail(why);
  serial = *value;
  return true;
}

bool TXMLConfigDocument::ReadUnitAttribute(pugi::xml_node element, std::string& text) {
  std::string why;
  auto value = ReadAttributeText(element, "AT", &why);
  if (!value) return Fail(why);
  text = std::move(*value);
  return true;
}

bool TXMLConfigDocument::ReadRadioDetailsInit(pugi::xml_node element, bool& flag) {
  const auto value = ReadAttributeBoolean(element, "RadioDetailsInit");
  flag = value.value_or(true);
  return value.has_value();
}

bool TXMLConfigDocument::ReadDutyCycleInit(pugi::xml_node element, bool& flag) {
  const auto value = ReadAttributeBoolean(element, "DutyCycleInit");
  flag = value.value_or(true);
  return value.has_value();
}

bool TXMLConfigDocument::ReadUnitIdentity(model::TK762Runit& unit, pugi::xml_node element,
                                          bool readIdentity) {
  std::string name = unit.Name;
  std::int64_t serial = unit.StoredIdentity.SerialNumber;
  if (readIdentity) {
    if (SystemFile && !ReadUnitName(element, name)) return false;
    if (!ReadSerialNumber(element, serial)) return false;
  }
  std::string text;
  if (!ReadUnitAttribute(element, text)) return false;
  // The configuration text replaces the read block only when all of it was understood.
  if (!unit.LoadConfigurationText(text)) return Fail(ConfigurationTextError(element, unit));
  unit.Name = std::move(name);
  unit.StoredIdentity.SerialNumber = serial;
  unit.AssignReadToEdit();
  return true;
}

// The names in the order of UnitAttribute.
const std::array<const char*, TXMLConfigDocument::kUnitAttributeCount>
    TXMLConfigDocument::kUnitAttributeNames = {
        "Name", "SerialNumber", "PM", "AT", "RadioDetailsInit", "DutyCycleInit", "Port", "Retries"};

TXMLConfigDocument::UnitAttributes TXMLConfigDocument::FindUnitAttributes(pugi::xml_node element) {
  return FindAttributes(element, kUnitAttributeNames);
}

bool TXMLConfigDocument::ReadUnit(model::TK762Runit& unit, pugi::xml_node element) {
  return ReadUnit(unit, element, FindUnitAttributes(element));
}

bool TXMLConfigDocument::ReadUnit(model::TK762Runit& unit, pugi::xml_node element,
                                  const UnitAttributes& found) {
  std::string why;
  if (!SystemFile) {
    unit.Name = element.name();
  } else if (auto name = ReadAttributeText(found[kName], &why)) {
    unit.Name = std::move(*name);
  } else {
    return Fail(why);
  }
  model::TUnitIdentification& identity = unit.StoredIdentity;
  const auto serial = ReadAttributeInteger(found[kSerialNumber], kSerialMin, kSerialMax, &why);
  if (!serial) return Fail(why);
  identity.SerialNumber = *serial;
  identity.RadioVariant =
      static_cast<std::uint8_t>(IntegerOr(unit.Name, found[kPM], kRadioVariantRange, 0));

  const pugi::xml_node details = element.child("DeviceDetails");
  if (!details) return Fail(std::string(element.name()) + ": DeviceDetails is missing");
  const auto detail = FindAttributes(details, kDetailsAttributeNames);
  // A text that cannot be read keeps the unit's own.
  identity.ModemFirmware = TextOr(unit.Name, detail[kModemFirmware], identity.ModemFirmware);
  identity.Date = TextOr(unit.Name, detail[kDate], identity.Date);
  identity.RadioFirmware = TextOr(unit.Name, detail[kRadioFirmware], identity.RadioFirmware);
  identity.RadioBoardType =
      static_cast<std::uint8_t>(IntegerOr(unit.Name, detail[kFrequencyModel], kBoardTypeRange, 0));

  // The flags are true when they cannot be read.
  unit.ConfigurationRead = BooleanOr(unit.Name, found[kRadioDetailsInit], true);
  unit.Firmware3Features = BooleanOr(unit.Name, found[kDutyCycleInit], true);

  // Each unit keeps the ranges its text gives where they lie inside its board's; a range the
  // text leaves out stays unknown and gets the board's.
  model::TRadioSettings& radio = unit.Read.Radio;
  radio.TxMin = radio.TxMax = radio.RxMin = radio.RxMax = std::numeric_limits<double>::quiet_NaN();
  const auto text = ReadAttributeView(found[kAT], &why);
  bool ok = text ? unit.LoadConfigurationText(*text) || Fail(ConfigurationTextError(element, unit))
                 : Fail(why);
  unit.AssignReadToEdit();
  unit.FitRadioRangesToProduct();
  return ok;
}

bool TXMLConfigDocument::LoadUnitFrames(pugi::xml_node element, SystemFileHost& tree) {
  LoadedUnit loaded{tree.newUnit(), {}};
  const UnitAttributes found = FindUnitAttributes(element);
  if (!ReadUnit(*loaded.unit, element, found)) {
    NameFailedUnit(element, found);
    return false;
  }
  ReadConnections(element, loaded);
  ReadPort(found[kPort], *loaded.unit);
  ReadRetries(found[kRetries], *loaded.unit);
  pending_.units.push_back(std::move(loaded));
  return true;
}

// The user knows a unit by the name given to it, not by the element the file keeps it in: the
// cause of a unit that did not load names it so, when its name could be read.
void TXMLConfigDocument::NameFailedUnit(pugi::xml_node element, const UnitAttributes& found) {
  const std::string prefix = std::string(element.name()) + ": ";
  const auto name = ReadAttributeView(found[kName]);
  if (!SystemFile || !name || name->empty() || LastError.rfind(prefix, 0) != 0) return;
  LastError = std::string(*name) + ": " + LastError.substr(prefix.size());
}

// A connection whose path or association cannot be read is left out and named in a warning
// after the load, so the others still come in and nothing goes without a trace.
// The values are read in place and copied once, into the connection: a system file holds a few
// connections per unit.
void TXMLConfigDocument::ReadConnections(pugi::xml_node element, LoadedUnit& loaded) {
  const pugi::xml_node connections = element.child("Connections");
  // Room for exactly the connections there are: a system file's units are many, and the memory
  // of a loaded system is its units'.
  std::size_t count = 0;
  for (pugi::xml_node connection : connections.children()) {
    if (connection.type() == pugi::node_element) ++count;
  }
  loaded.connections.reserve(count);
  for (pugi::xml_node connection : connections.children()) {
    if (connection.type() != pugi::node_element) continue;
    const auto found = FindAttributes(connection, kConnectionAttributeNames);
    std::string why;
    model::TRoutingPathTreeViewObj path;
    const auto text = ReadAttributeView(found[kPath], &why);
    if (text && !path.SetText(*text))
      why = std::string(connection.name()) + ": Path '" + std::string(*text) +
            "' is not a routing path";
    // A connection without an association reaches no unit of the tree; it is still kept.
    std::optional<std::string_view> association = std::string_view();
    if (why.empty() && found[kAssociation].value != nullptr)
      association = ReadAttributeView(found[kAssociation], &why);
    if (!why.empty() || !association) {
      skippedConnections_.push_back(loaded.unit->Name + ", " + why);
      continue;
    }
    path.AssociatedName = *association;
    loaded.connections.push_back(std::move(path));
  }
}

void TXMLConfigDocument::ReadPort(const FoundAttribute& port, model::TK762Runit& unit) {
  // "Port" is the COM port number less one; a negative or unreadable one gives COM1.
  const std::int64_t number = IntegerOr(unit.Name, port, kReadPortRange, kPortRange.min);
  unit.OwnLink->CommPort = static_cast<int>(std::max(number, kPortRange.min) + 1);
}

void TXMLConfigDocument::ReadRetries(const FoundAttribute& retries, model::TK762Runit& unit) {
  unit.RetryLimitOverRadio =
      static_cast<int>(IntegerOr(unit.Name, retries, kRetriesRange, kDefaultRetries));
}

void TXMLConfigDocument::NoteReplaced(std::string_view owner, const FoundAttribute& found,
                                      std::string_view used) {
  if (found.value == nullptr) return;
  replacedValues_.push_back(std::string(owner) + ", " + found.name + ": '" +
                            ShownText(found.value) + "' replaced with " + std::string(used));
}

void TXMLConfigDocument::RenameRepeatedUnits() {
  for (const RenamedUnit& renamed : MakeUnitNamesUnique(pending_.units)) {
    replacedValues_.push_back(renamed.found + ", Name: '" + ShownText(renamed.found) +
                              "' replaced with '" + ShownText(renamed.used) + "'");
  }
}

std::int64_t TXMLConfigDocument::IntegerOr(std::string_view owner, const FoundAttribute& found,
                                           IntegerRange range, std::int64_t fallback) {
  if (const auto value = ReadAttributeInteger(found, range.min, range.max)) return *value;
  NoteReplaced(owner, found, std::to_string(fallback));
  return fallback;
}

std::string TXMLConfigDocument::TextOr(std::string_view owner, const FoundAttribute& found,
                                       std::string fallback) {
  if (const auto value = ReadAttributeView(found)) return std::string(*value);
  NoteReplaced(owner, found, "'" + ShownText(fallback) + "'");
  return fallback;
}

bool TXMLConfigDocument::BooleanOr(std::string_view owner, const FoundAttribute& found,
                                   bool fallback) {
  if (const auto value = ReadAttributeBoolean(found)) return *value;
  NoteReplaced(owner, found, BooleanText(fallback));
  return fallback;
}

}  // namespace files
