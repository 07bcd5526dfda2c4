// Untrusted bytes as system files and unit files. The first byte chooses how the rest is used:
// as the whole file, or as the values of a well-formed system file's attributes (split at "|"),
// so that the readers of every value are reached, not only the XML parser; it also chooses the
// typed password. A load either replaces the system with one that saves and loads again alike, or
// leaves the tree untouched; a unit file either loads or leaves the unit as it was. Bytes that are
// not XML are refused at a byte position within them.
// Or the rest is the choices of a system built as a user could build it: every save of it that
// succeeds loads back as the same system.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/xml_config_document.h"
#include "model/link/serial_link.h"
#include "model/program/version.h"
#include "plain_system_tree.h"
#include "system_generator.h"

namespace {

using files::TXMLConfigDocument;
using filestest::PlainSystemTree;

void Require(bool condition) {
  if (!condition) std::abort();
}

// The attributes a templated input fills, most telling first; missing ones keep their defaults.
struct Field {
  const char* name;
  std::string fallback;
};
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"ST", "2"},
      {"PW", "BDB53DF5FDC6749DB211355D38734B8ED7D7146F"},
      {"AK", "1A99C6D0B7118FEF8A551D6BAB906F65"},
      {"SS", "1A9289AAE06DFA9CE7312751A79D616ADE4B77C73AFC0BB4953CB0FDC6F7BF21A98C4D3B"},
      {"AT", " &M0 &U1 #E2 S24=18 S25=52 FT=460 (300-512) &P0=5:3,12"},
      {"Name", "Unit_1"},
      {"SerialNumber", "1000000001"},
      {"Path", "2,140"},
      {"Association", "Unit_1"},
      {"SA", "4660"},
      {"Port", "2"},
      {"Retries", "5"},
      {"FrequencyModel", "2"},
      {"PM", "1"},
      {"RadioDetailsInit", "True"},
      {"DutyCycleInit", "0"},
      {"ModemFirmware", "-M V3.10"},
      {"RadioFirmware", "Q310 V1.2"},
      {"CommPort", "3"},
      {"AdvancedUser", "False"},
      {"SysCFG", ""},
      {"FileVersion", "Ver1.0.0.1"},
      {"SoftwareVersion", model::GetFullVersion()},
  };
  return fields;
}

std::string Escaped(std::string_view value) {
  std::string text;
  for (char c : value) {
    if (c == '&')
      text += "&amp;";
    else if (c == '<')
      text += "&lt;";
    else if (c == '"')
      text += "&quot;";
    else
      text += c;
  }
  return text;
}

std::string Attribute(const std::vector<std::string_view>& values, const char* name) {
  const auto& fields = Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (std::string_view(fields[i].name) != name) continue;
    const std::string_view value = i < values.size() ? values[i] : fields[i].fallback;
    return std::string(" ") + name + "=\"" + Escaped(value) + "\"";
  }
  std::abort();
}

std::string TemplatedFile(std::string_view bytes) {
  std::vector<std::string_view> values;
  while (!bytes.empty() && values.size() < Fields().size()) {
    const std::size_t bar = bytes.find('|');
    values.push_back(bytes.substr(0, bar));
    bytes = bar == std::string_view::npos ? std::string_view() : bytes.substr(bar + 1);
  }
  const auto a = [&values](const char* name) { return Attribute(values, name); };
  return "<?xml version=\"1.0\"?>\n<_762RMConfig>\n<Details" + a("SoftwareVersion") +
         a("FileVersion") + a("SysCFG") + a("CommPort") + a("ST") + a("SA") + a("AdvancedUser") +
         a("PW") + a("SS") + a("AK") + "/>\n<Units>\n<Unit1" + a("Name") + a("SerialNumber") +
         a("PM") + a("AT") + a("RadioDetailsInit") + a("DutyCycleInit") + a("Port") + a("Retries") +
         ">\n<DeviceDetails" + a("ModemFirmware") + a("RadioFirmware") + a("FrequencyModel") +
         "/>\n<Connections><Con1" + a("Path") + a("Association") +
         "/></Connections>\n</Unit1>\n</Units>\n</_762RMConfig>\n";
}

void QueuePassword(PlainSystemTree& tree, std::uint8_t choice) {
  if (choice == 0) tree.passwords.push_back("secret1");
  if (choice == 1) tree.passwords.push_back("");
  if (choice == 2) tree.passwords.push_back("wrong12");
}

// A text that is not XML is refused at a byte of it or at its end.
void RequirePositionWithin(const std::string& error, std::size_t size) {
  constexpr std::string_view kAtByte = " at byte ";
  const std::size_t at = error.rfind(kAtByte);
  Require(at != std::string::npos);
  Require(std::stoull(error.substr(at + kAtByte.size())) <= size);
}

void FuzzSystemFile(const std::string& text, std::uint8_t passwordChoice) {
  TXMLConfigDocument document;
  std::string error;
  if (!document.LoadFromText(text, error)) {
    RequirePositionWithin(error, text.size());
    return;
  }
  PlainSystemTree tree;
  QueuePassword(tree, passwordChoice);
  if (!document.LoadFile(tree)) {
    Require(tree.replacements == 0);
    return;
  }
  Require(tree.replacements == 1);
  Require(tree.settings.SecurityMode <= 2);
  Require(tree.settings.Password.empty() || files::IsValidSystemPassword(tree.settings.Password));

  // What was loaded saves, and loads again as the same system.
  document.SystemFile = true;
  document.ClearDocument();
  Require(document.NewDocument() && document.SaveSystem(tree));
  TXMLConfigDocument again;
  Require(again.LoadFromText(document.SaveToText(), error));
  PlainSystemTree reloaded;
  reloaded.passwords.push_back(tree.settings.Password);
  Require(again.LoadFile(reloaded));
  files::TSystemSettings expected = tree.settings;
  expected.SystemName.clear();  // not stored in the file
  Require(reloaded.settings == expected);
  Require(reloaded.advanced == tree.advanced);
  Require(reloaded.nodes.size() == tree.nodes.size());
  for (std::size_t i = 0; i < tree.nodes.size(); ++i)
    Require(filestest::UnitRecord(*reloaded.nodes[i].unit, reloaded.nodes[i].connections) ==
            filestest::UnitRecord(*tree.nodes[i].unit, tree.nodes[i].connections));
}

void FuzzUnitFile(const std::string& text) {
  TXMLConfigDocument document;
  std::string error;
  if (!document.LoadFromText(text, error)) return;
  model::NullUnitHost host;
  model::TK762Runit unit(host);
  unit.Edited.Configuration.UnitAddress = 99;
  const std::string before = unit.ConfigurationText();
  if (!document.ReadUnitIdentity(unit, document.FirstUnitNode(), true)) {
    Require(unit.ConfigurationText() == before);
    Require(unit.StoredIdentity.SerialNumber == 0);
  }
}

// Two bytes a choice, in order; zero once they run out.
std::function<std::uint64_t()> Choices(std::string_view bytes) {
  return [bytes]() mutable {
    std::uint64_t value = 0;
    const std::size_t taken = std::min<std::size_t>(bytes.size(), 2);
    for (std::size_t i = 0; i < taken; ++i)
      value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[i])) << (8 * i);
    bytes.remove_prefix(taken);
    return value;
  };
}

void FuzzGeneratedSystem(std::string_view bytes) {
  filestest::SystemGenerator choices(Choices(bytes));
  PlainSystemTree original;
  filestest::BuildSystem(choices, original);
  TXMLConfigDocument writer;
  writer.SystemFile = true;
  writer.ClearDocument();
  if (!writer.NewDocument() || !writer.SaveSystem(original)) return;
  TXMLConfigDocument reader;
  std::string error;
  Require(reader.LoadFromText(writer.SaveToText(), error));
  PlainSystemTree loaded;
  loaded.passwords.push_back(original.settings.Password);
  Require(reader.LoadFile(loaded) && filestest::SaysOnlyWhatTheSystemBrings(loaded));
  Require(loaded.settings == original.settings && loaded.advanced == original.advanced);
  Require(loaded.nodes.size() == original.nodes.size());
  for (std::size_t i = 0; i < original.nodes.size(); ++i)
    Require(filestest::UnitRecord(*loaded.nodes[i].unit, loaded.nodes[i].connections) ==
            filestest::UnitRecord(*original.nodes[i].unit, original.nodes[i].connections));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (control & 8) {
    FuzzGeneratedSystem(rest);
    return 0;
  }
  const std::string text = (control & 1) ? TemplatedFile(rest) : std::string(rest);
  FuzzSystemFile(text, static_cast<std::uint8_t>((control >> 1) & 3));
  FuzzUnitFile(text);
  return 0;
}
