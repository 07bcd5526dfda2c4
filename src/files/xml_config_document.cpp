// The document itself: its file, its empty shape and the elements every reader and writer uses.
#include "files/xml_config_document.h"

#include <cerrno>
#include <ctime>
#include <random>

#include "files/xml_attributes.h"
#include "files/xml_config_tag.h"
#include "files/xml_file_text.h"
#include "model/program/file_util.h"

namespace files {

namespace {

// Each value from 0 to 65535 is equally likely; the generator is a function-local static, seeded
// once from std::random_device on the first call and shared by every document.
std::uint16_t DrawSystemAddress() {
  static std::mt19937 generator{std::random_device{}()};
  return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 65535)(generator));
}

}  // namespace

std::string ShortDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the date does not fit in the 64 bytes, and the result is then an empty
  // string.
  const std::size_t length = std::strftime(text, sizeof text, "%x", &local);
  return std::string(text, length);
}

// RandomSystemAddress is a public std::function, so a caller may replace the drawing; the document
// starts with no root element until NewDocument or a load.
TXMLConfigDocument::TXMLConfigDocument()
    : RandomSystemAddress(DrawSystemAddress), document_(std::make_unique<pugi::xml_document>()) {}

TXMLConfigDocument::~TXMLConfigDocument() = default;

bool TXMLConfigDocument::LoadFromFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!ReadConfigurationFile(file, bytes, error)) return false;
  if (LoadFromText(bytes, error)) return true;
  error = file.string() + ": " + error;
  return false;
}

bool TXMLConfigDocument::LoadFromText(std::string_view bytes, std::string& error) {
  // Parsing into a fresh document leaves document_ and textEstimate_ untouched on failure;
  // replacing the document frees the old nodes, which is why CurrentUnitNode is cleared once it is
  // in place.
  auto parsed = std::make_unique<pugi::xml_document>();
  if (!ParseConfigurationText(bytes, *parsed, error)) return false;
  document_ = std::move(parsed);
  CurrentUnitNode = pugi::xml_node();
  textEstimate_.Restart(bytes.size());
  return true;
}

std::string TXMLConfigDocument::SaveToText() const {
  // The saved text is built with the length the writers or the loaded bytes have counted.
  return SerialiseConfiguration(*document_, textEstimate_.Bytes());
}

void TXMLConfigDocument::SaveToFile(const std::filesystem::path& file) const {
  const std::string text = SaveToText();
  // A larger file would be refused when it is opened again.
  if (text.size() > kMaxConfigurationFileSize)
    throw model::EInOutError("Cannot write " + file.string() + ": larger than the " +
                                 std::to_string(kMaxConfigurationFileSize) +
                                 " bytes that a configuration file may hold",
                             EFBIG);
  model::WriteFileAtomically(file, text);
}

pugi::xml_node TXMLConfigDocument::Root() const { return document_->document_element(); }

pugi::xml_node TXMLConfigDocument::DetailsElement() const { return Root().child("Details"); }

pugi::xml_node TXMLConfigDocument::UnitsElement() const { return Root().child("Units"); }

bool TXMLConfigDocument::Fail(std::string why) {
  LastError = std::move(why);
  return false;
}

bool TXMLConfigDocument::FailWriting(std::string what) {
  // With what "Unit 3": an empty LastError gives "Unit 3 could not be written", and a cause X
  // already set gives "Unit 3: X".
  LastError = LastError.empty() ? what + " could not be written" : what + ": " + LastError;
  return false;
}

bool TXMLConfigDocument::InRange(pugi::xml_node element, const char* name, std::int64_t value,
                                 IntegerRange range) {
  // LastError is untouched for a value in range. Value 9 on a unit element "Unit2" with
  // kRetriesRange gives "Unit2: Retries 9 is not a whole number from 0 to 8".
  return range.Holds(value) ||
         Fail(AttributeSubject(element, name) + " " + std::to_string(value) +
              " is not a whole number from " + std::to_string(range.min) + " to " +
              std::to_string(range.max));
}

bool TXMLConfigDocument::ClearDocument() {
  pugi::xml_node root = Root();
  if (!root) return false;
  root.remove_children();
  root.remove_attributes();
  CurrentUnitNode = pugi::xml_node();
  // The estimate restarts and counts only the root that remains, since its name is kept.
  textEstimate_.Restart();
  textEstimate_.AddElement(root.name());
  return true;
}

bool TXMLConfigDocument::NewDocument() {
  // Reset drops every node, the old root included, so CurrentUnitNode must be cleared; the
  // declaration is appended before the root so that it is written first, and "xml" counts its
  // name.
  document_->reset();
  CurrentUnitNode = pugi::xml_node();
  UnitCounter = 0;
  textEstimate_.Restart();
  textEstimate_.AddElement("xml");
  pugi::xml_node declaration = document_->append_child(pugi::node_declaration);
  pugi::xml_node root = AppendElement(*document_, XML_Unit::GetConfigTag().c_str());
  pugi::xml_node details = AppendElement(root, "Details");
  // The chain stops at the first write that fails; a failed root or "Details" append leaves an
  // empty node, whose writes then fail too.
  bool ok = SetCounted(declaration, "version", "1.0") &&
            SetCounted(declaration, "encoding", "UTF-8") &&
            SetCounted(details, "SoftwareVersion", model::GetFullVersion()) &&
            SetCounted(details, "FileVersion", kFileVersion) &&
            SetCounted(details, "Date", ShortDateText()) &&
            SetCounted(details, "Name", kDetailsName);
  // An empty "SysCFG" is what marks a system file.
  if (SystemFile) ok = ok && SetCounted(details, "SysCFG", "");
  ok = ok && AppendElement(root, "Units");
  return ok || Fail("the document could not be built");
}

pugi::xml_node TXMLConfigDocument::FirstUnitNode() const {
  // Children that are not elements, such as comments, are skipped; a missing "Units" gives an
  // empty node.
  return UnitsElement().find_child(
      [](pugi::xml_node node) { return node.type() == pugi::node_element; });
}

bool TXMLConfigDocument::HasConfigRoot() const {
  return Root() && Root().name() == XML_Unit::GetConfigTag();
}

void TXMLConfigDocument::ReadSystemFlag() {
  // Any present attribute whose text passes the attribute rules sets the flag, whatever its value;
  // a missing one, or one the rules reject, clears it.
  SystemFile = ReadAttributeText(DetailsElement(), "SysCFG").has_value();
}

}  // namespace files
