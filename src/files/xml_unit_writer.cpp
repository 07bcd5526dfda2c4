// Writing units: the unit element of unit and system files, and the system file's units with
// their ports, retries and connections in tree order.
#include <string>

#include "files/xml_attributes.h"
#include "files/xml_config_document.h"
#include "model/serial_link.h"

namespace files {

namespace {

// The attributes of a unit element and of its "DeviceDetails", in the order they are written.
constexpr const char* kUnitAttributes[] = {"Name", "SerialNumber",     "PM",
                                           "AT",   "RadioDetailsInit", "DutyCycleInit"};
constexpr const char* kDeviceDetailsAttributes[] = {"ModemFirmware", "Date", "RadioFirmware",
                                                    "FrequencyModel"};

template <std::size_t N>
bool AppendAttributes(pugi::xml_node element, const char* const (&names)[N]) {
  bool ok = static_cast<bool>(element);
  for (const char* name : names) ok = ok && element.append_attribute(name);
  return ok;
}

}  // namespace

bool TXMLConfigDocument::AddUnitNode(const std::string& name) {
  std::string elementName = "Unit";
  if (SystemFile) elementName += std::to_string(++UnitCounter);
  pugi::xml_node unit = UnitsElement().append_child(elementName.c_str());
  const bool ok = AppendAttributes(unit, kUnitAttributes) && SetAttribute(unit, "Name", name) &&
                  AppendAttributes(unit.append_child("DeviceDetails"), kDeviceDetailsAttributes);
  CurrentUnitNode = unit;
  return ok || Fail("the element of unit '" + name + "' could not be added");
}

bool TXMLConfigDocument::WriteUnit(pugi::xml_node& node, bool addNew,
                                   const model::TK762Runit& unit) {
  if (addNew) {
    if (!AddUnitNode(unit.Name)) return false;
    node = CurrentUnitNode;
  }
  const model::TUnitIdentification& identity = unit.StoredIdentity;
  const pugi::xml_node details = node.child("DeviceDetails");
  const bool ok = SetAttribute(node, "SerialNumber", identity.SerialNumber) &&
                  SetAttribute(node, "PM", identity.RadioVariant) &&
                  SetAttribute(node, "AT", unit.ConfigurationText()) &&
                  SetAttribute(node, "RadioDetailsInit", BooleanText(unit.ConfigurationRead)) &&
                  SetAttribute(node, "DutyCycleInit", BooleanText(unit.Firmware3Features)) &&
                  SetAttribute(details, "ModemFirmware", identity.ModemFirmware) &&
                  SetAttribute(details, "Date", identity.Date) &&
                  SetAttribute(details, "RadioFirmware", identity.RadioFirmware) &&
                  SetAttribute(details, "FrequencyModel", identity.RadioBoardType);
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
  // Port and retries go in even when the unit failed, as they always did; the save fails anyway.
  const bool linkWritten = WritePort(element, unit) && WriteRetries(element, unit);
  return written && linkWritten && WriteConnections(element, unitNode);
}

bool TXMLConfigDocument::WritePort(pugi::xml_node unitElement, const model::TK762Runit& unit) {
  return SetAttribute(unitElement, "Port", std::int64_t{unit.OwnLink->CommPort} - 1) ||
         Fail("the port of unit '" + unit.Name + "' could not be written");
}

bool TXMLConfigDocument::WriteRetries(pugi::xml_node unitElement, const model::TK762Runit& unit) {
  return SetAttribute(unitElement, "Retries", unit.RetryLimitOverRadio) ||
         Fail("the retries of unit '" + unit.Name + "' could not be written");
}

bool TXMLConfigDocument::WriteConnections(pugi::xml_node unitElement,
                                          const SystemFileUnit& unitNode) {
  // Present even when the unit has no connection.
  const pugi::xml_node connections = unitElement.append_child("Connections");
  if (!connections)
    return Fail("the connections of unit '" + unitNode.unit->Name + "' could not be written");
  int counter = 0;
  for (const model::TRoutingPathTreeViewObj* path : unitNode.connections) {
    ++counter;
    if (!path)
      return Fail("connection " + std::to_string(counter) + " of unit '" + unitNode.unit->Name +
                  "' has no path");
    if (!WriteConnection(connections, "Con" + std::to_string(counter), *path)) return false;
  }
  return true;
}

bool TXMLConfigDocument::WriteConnection(pugi::xml_node connections, const std::string& name,
                                         const model::TRoutingPathTreeViewObj& path) {
  const pugi::xml_node connection = connections.append_child(name.c_str());
  return (SetAttribute(connection, "Path", path.AsText()) &&
          SetAttribute(connection, "Association", path.AssociatedName)) ||
         Fail("connection " + name + " could not be written");
}

}  // namespace files
