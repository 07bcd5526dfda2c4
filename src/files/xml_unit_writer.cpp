// Writing units: the unit element of unit and system files, and the system file's units with
// their ports, retries and connections in tree order.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/xml_attributes.h"
#include "files/xml_config_document.h"
#include "model/link/serial_link.h"
#include "model/routing/routing_paths.h"
#include "model/text/text_builder.h"

namespace files {

namespace {

// The attributes of a unit element after "Name" and those of its "DeviceDetails", in the order
// they are written; PutUnitValues gives their values in the same order.
constexpr const char* kUnitAttributes[] = {"SerialNumber", "PM", "AT", "RadioDetailsInit",
                                           "DutyCycleInit"};
constexpr const char* kDeviceDetailsAttributes[] = {"ModemFirmware", "Date", "RadioFirmware",
                                                    "FrequencyModel"};

template <std::size_t N>
bool AppendAttributes(pugi::xml_node element, const char* const (&names)[N]) {
  bool ok = static_cast<bool>(element);
  for (const char* name : names) ok = ok && element.append_attribute(name);
  return ok;
}

// The unit's values into its element and its "DeviceDetails", in the order of the tables above;
// put either appends each attribute with its value or sets it by name.
template <typename Put>
bool PutUnitValues(pugi::xml_node element, pugi::xml_node details, const model::TK762Runit& unit,
                   Put put) {
  const model::TUnitIdentification& identity = unit.StoredIdentity;
  return put(element, "SerialNumber", identity.SerialNumber) &&
         put(element, "PM", std::int64_t{identity.RadioVariant}) &&
         put(element, "AT", std::string_view(unit.ConfigurationText())) &&
         put(element, "RadioDetailsInit", BooleanText(unit.ConfigurationRead)) &&
         put(element, "DutyCycleInit", BooleanText(unit.Firmware3Features)) &&
         put(details, "ModemFirmware", std::string_view(identity.ModemFirmware)) &&
         put(details, "Date", std::string_view(identity.Date)) &&
         put(details, "RadioFirmware", std::string_view(identity.RadioFirmware)) &&
         put(details, "FrequencyModel", std::int64_t{identity.RadioBoardType});
}

// An element name of a prefix and a number ("Unit12", "Con3"), written in place: the system file
// names every unit and connection so, and a string of its own for each cost more than the name.
class NumberedName {
 public:
  NumberedName(std::string_view prefix, std::int64_t number) {
    char* end = std::copy(prefix.begin(), prefix.end(), text_);
    end = std::to_chars(end, text_ + sizeof text_ - 1, number).ptr;
    *end = '\0';
  }
  const char* c_str() const { return text_; }

 private:
  char text_[32];  // the longest prefix here with the longest 64-bit number
};

}  // namespace

bool TXMLConfigDocument::AddUnitElement(const std::string& name) {
  // A system file numbers its units; a unit file has one.
  const NumberedName numbered("Unit", SystemFile ? ++UnitCounter : 0);
  const char* elementName = SystemFile ? numbered.c_str() : "Unit";
  pugi::xml_node unit = AppendElement(UnitsElement(), elementName);
  CurrentUnitNode = unit;
  return (AppendCounted(unit, "Name", name) && AppendElement(unit, "DeviceDetails")) ||
         Fail("the element of unit '" + name + "' could not be added");
}

bool TXMLConfigDocument::AddUnitNode(const std::string& name) {
  return AddUnitElement(name) &&
         ((AppendAttributes(CurrentUnitNode, kUnitAttributes) &&
           AppendAttributes(CurrentUnitNode.child("DeviceDetails"), kDeviceDetailsAttributes)) ||
          Fail("the element of unit '" + name + "' could not be added"));
}

// A new element takes each attribute with its value in one step, in the order AddUnitNode would
// give; an element that has them gets them set by name.
bool TXMLConfigDocument::WriteUnit(pugi::xml_node& node, bool addNew,
                                   const model::TK762Runit& unit) {
  bool ok = false;
  if (addNew) {
    if (!AddUnitElement(unit.Name)) return false;
    node = CurrentUnitNode;
    // "DeviceDetails" is the new element's only child.
    ok = PutUnitValues(node, node.first_child(), unit,
                       [this](pugi::xml_node element, const char* name, auto value) {
                         return AppendCounted(element, name, value);
                       });
  } else {
    ok = PutUnitValues(node, node.child("DeviceDetails"), unit,
                       [this](pugi::xml_node element, const char* name, auto value) {
                         return SetCounted(element, name, value);
                       });
  }
  return ok || Fail("unit '" + unit.Name + "' could not be written");
}

bool TXMLConfigDocument::SaveSystem(SystemFileHost& tree) {
  if (!WriteSystemConfig(tree)) return false;
  const std::vector<SystemFileUnit> units = tree.units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (!WriteUnitFrame(units[i], i)) return false;
  return true;
}

bool TXMLConfigDocument::WriteUnitFrame(const SystemFileUnit& unitNode, std::size_t index) {
  if (!unitNode.unit)
    return Fail("unit node " + std::to_string(index + 1) + " of the tree has no unit page");
  const model::TK762Runit& unit = *unitNode.unit;
  pugi::xml_node element;
  const bool written = WriteUnit(element, true, unit);
  // Port and retries go in even when the unit failed, so the element stays whole; the save fails
  // anyway.
  const bool linkWritten = WritePort(element, unit) && WriteRetries(element, unit);
  return written && linkWritten && WriteConnections(element, unitNode);
}

// The unit element is new: its port and retries are appended after the attributes it has.
bool TXMLConfigDocument::WritePort(pugi::xml_node unitElement, const model::TK762Runit& unit) {
  return AppendCounted(unitElement, "Port", std::int64_t{unit.OwnLink->CommPort} - 1) ||
         Fail("the port of unit '" + unit.Name + "' could not be written");
}

bool TXMLConfigDocument::WriteRetries(pugi::xml_node unitElement, const model::TK762Runit& unit) {
  return AppendCounted(unitElement, "Retries", unit.RetryLimitOverRadio) ||
         Fail("the retries of unit '" + unit.Name + "' could not be written");
}

bool TXMLConfigDocument::WriteConnections(pugi::xml_node unitElement,
                                          const SystemFileUnit& unitNode) {
  // Present even when the unit has no connection.
  const pugi::xml_node connections = AppendElement(unitElement, "Connections");
  if (!connections)
    return Fail("the connections of unit '" + unitNode.unit->Name + "' could not be written");
  int counter = 0;
  for (const model::TRoutingPathTreeViewObj* path : unitNode.connections) {
    ++counter;
    if (!path)
      return Fail("connection " + std::to_string(counter) + " of unit '" + unitNode.unit->Name +
                  "' has no path");
    if (!WriteConnection(connections, NumberedName("Con", counter).c_str(), *path)) return false;
  }
  return true;
}

bool TXMLConfigDocument::WriteConnection(pugi::xml_node connections, const char* name,
                                         const model::TRoutingPathTreeViewObj& path) {
  const pugi::xml_node connection = AppendElement(connections, name);
  // The path's text as AsText gives it, written in place: the element takes a copy of its own.
  std::array<char, model::RoutingPaths::kPathTextRoom> pathText;
  const char* const pathEnd = model::RoutingPaths::WritePathText(pathText.data(), path.Path);
  return (AppendCounted(connection, "Path", std::string_view(pathText.data(), pathEnd)) &&
          AppendCounted(connection, "Association", path.AssociatedName)) ||
         Fail(std::string("connection ") + name + " could not be written");
}

}  // namespace files
