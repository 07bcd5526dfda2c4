#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "files/attribute_rules.h"
#include "files/system_file_host.h"
#include "files/xml_attributes.h"
#include "files/xml_text_estimate.h"
#include "model/program/version.h"
#include "model/unit/unit_model.h"

namespace files {

// The XML document of a unit file (one unit, default extension ".762") or a system file (the
// system settings and every unit with its COM port, retries and connections, ".762S"). Both have
// one shape: the root element named by XML_Unit::GetConfigTag(), "Details", then "Units" with
// one element per unit; attributes are written in a fixed order and every value is text.
//
// Nothing here throws to its caller except SaveToFile. Reading never takes a value it cannot
// check: a load that fails changes nothing that was loaded before (the system tree keeps its
// system, a unit keeps its configuration, the document keeps its file name).
//
// Files are written through a temporary file renamed into place, as UTF-8 with LF line ends; files declared as Windows-1252 or Latin-1 are read as Windows-1252.
class TXMLConfigDocument {
 public:
  static constexpr std::string_view kFileVersion = "Ver1.0.0.1";
  static constexpr std::string_view kDetailsName = "System";
  static constexpr int kPasswordDigestLength = 40;
  static constexpr int kSystemStringMinimum = 34;  // scrambled system strings are padded to this
  static constexpr int kDefaultRetries = 5;
  static constexpr int kMaxRetries = 8;
  // The numbers the reader takes back as they were written; the writer refuses others.
  static constexpr IntegerRange kRetriesRange{0, kMaxRetries};                   // "Retries"
  // "Port", the COM port number less one.
  static constexpr IntegerRange kPortRange{0, std::numeric_limits<std::int32_t>::max() - 1};
  static constexpr IntegerRange kRadioVariantRange{0, 255};                      // "PM"
  static constexpr IntegerRange kBoardTypeRange{0, 2};                           // "FrequencyModel"
  static constexpr IntegerRange kCommPortRange{1, std::numeric_limits<std::int32_t>::max()};
  static constexpr IntegerRange kSecurityModeRange{0, 2};                        // "ST"
  // The port numbers the reader also takes, mapped to COM1 without a word: a negative "Port" (a
  // unit without a listed port is written with -1) and a "CommPort" below 1 (0 when no port was
  // chosen). Text that is no number, and numbers beyond 32 bits, are replaced with a warning.
  static constexpr IntegerRange kReadPortRange{std::numeric_limits<std::int32_t>::min(),
                                               kPortRange.max};
  static constexpr IntegerRange kReadCommPortRange{std::numeric_limits<std::int32_t>::min(),
                                                   kCommPortRange.max};

  TXMLConfigDocument();
  ~TXMLConfigDocument();
  TXMLConfigDocument(const TXMLConfigDocument&) = delete;
  TXMLConfigDocument& operator=(const TXMLConfigDocument&) = delete;

  // --- Whole files: what the system tree and the unit pages call (xml_system_file.cpp) ---

  // Loads the system file into the tree. Every failure has been shown through the tree's
  // message box when this returns false: "Error Opening File: " + the cause for a file that
  // cannot be read or parsed, the messages of LoadFile, and "Error reading configuration File"
  // (with its details) for a failure that showed none. Only a load that succeeded replaces the
  // tree's system and sets FileName; after a failed or cancelled one the previous system and
  // file name stay, so a later save never overwrites the file that failed.
  bool OpenSystemFile(const std::filesystem::path& file, SystemFileHost& tree);
  // Builds the system file from the tree and writes it. When any part cannot be written, nothing
  // is written and "Error Saving file, " + the cause is shown; so it is for a failed write. True,
  // with FileName set, once the file is in place.
  bool SaveSystemFile(const std::filesystem::path& file, SystemFileHost& tree);
  // Builds the unit file of the unit and writes it; false, with nothing written and the cause in
  // error, otherwise. Sets FileName on success.
  bool SaveUnitFile(const std::filesystem::path& file, const model::TK762Runit& unit,
                    std::string& error);

  // --- The document and its file (xml_config_document.cpp) ---

  // Reads and parses the file (or the bytes) into the document. False, with the document as it
  // was and the cause in error, for a file that cannot be read or is not well-formed XML.
  // FileName is left to the caller, to be set once the file's content has been taken.
  bool LoadFromFile(const std::filesystem::path& file, std::string& error);
  bool LoadFromText(std::string_view bytes, std::string& error);
  // The document as it is written to files.
  std::string SaveToText() const;
  // Writes the document to a temporary file beside the target, renamed into place. Throws
  // model::EInOutError, and then the target is as it was; a document larger than the readers
  // take (kMaxConfigurationFileSize) is not written.
  void SaveToFile(const std::filesystem::path& file) const;

  // Removes every child and attribute of the root; false when there is no root.
  bool ClearDocument();
  // Builds the empty document: the root, "Details" with the program's version, the file version,
  // today's date and "Name", "SysCFG" in a system file, and "Units". UnitCounter := 0.
  bool NewDocument();
  // The first unit element (the first element in "Units"); empty when there is none.
  pugi::xml_node FirstUnitNode() const;
  // Whether the root element has the configuration files' name (XML_Unit::GetConfigTag()).
  bool HasConfigRoot() const;
  // SystemFile := whether "Details" has a readable "SysCFG".
  void ReadSystemFlag();

  // --- Writing units (xml_unit_writer.cpp) ---

  // Appends a unit element ("Unit", or "Unit" + the incremented UnitCounter in a system file)
  // with its six attributes, "Name" set, and "DeviceDetails"; it becomes CurrentUnitNode.
  bool AddUnitNode(const std::string& name);
  // With addNew a new unit element, node := CurrentUnitNode; then the unit's identification,
  // configuration text and read flags into node.
  bool WriteUnit(pugi::xml_node& node, bool addNew, const model::TK762Runit& unit);
  // The security settings, then each unit node of the tree in order with its port, retries and
  // connections; false at the first part that cannot be written, LastError saying which.
  bool SaveSystem(SystemFileHost& tree);

  // --- Reading units (xml_unit_reader.cpp) ---

  // One attribute of a unit element; false when it cannot be read (LastError says why).
  bool ReadUnitName(pugi::xml_node element, std::string& name);
  bool ReadSerialNumber(pugi::xml_node element, std::int64_t& serial);
  bool ReadUnitAttribute(pugi::xml_node element, std::string& text);  // "AT"
  // The flag, true when the attribute cannot be read; the result says whether it could.
  bool ReadRadioDetailsInit(pugi::xml_node element, bool& flag);
  bool ReadDutyCycleInit(pugi::xml_node element, bool& flag);
  // The unit-file reader of the unit page: with readIdentity the name (in a system-flagged
  // document) and the serial number, then the configuration text. The unit changes only when all
  // of it was read: then it takes the values, and its read block is copied to the edited block.
  bool ReadUnitIdentity(model::TK762Runit& unit, pugi::xml_node element, bool readIdentity);
  // The system-file reader of one unit element into a new unit model.
  bool ReadUnit(model::TK762Runit& unit, pugi::xml_node element);

  // --- The system file (xml_system_file.cpp, system_security.cpp) ---

  // Interprets the loaded document as a system file and, when all of it was read, replaces the
  // tree's system with it. Shows the file's own messages and questions through the tree and sets
  // the flags below; false otherwise, with the tree as it was.
  bool LoadFile(SystemFileHost& tree);
  // The system settings into "Details"; the password digest and the scrambled system string or
  // key in modes 1 and 2. False, with nothing written, for a password that is not 6 to 34
  // characters of Windows-1252, or a value the reader would not take back (a system string that
  // breaks the rules of attribute_rules.h, or under a password one that gives no key; a mode or
  // port out of range). A system string stored unprotected is written as it stands.
  bool WriteSystemConfig(SystemFileHost& tree);
  // The system settings from "Details", with the password question in modes 1 and 2. A system
  // string stored unprotected that gives no key is taken as it stands, and a warning after the
  // load says a string or key must be entered before units are written.
  bool ReadSystemConfig(SystemFileHost& tree);

  // --- Fields ---

  std::string FileName;
  std::string ApplicationTitle;  // names the program in "... is not a <title> configuration file"
  bool SystemFile = false;
  std::int32_t UnitCounter = 0;
  pugi::xml_node CurrentUnitNode;
  model::TVersionObj SoftwareVersion;  // of the file being loaded
  model::TVersionObj FileVersion;
  bool Cancelled = false;        // the user declined the version question
  bool ErrorReported = false;    // the load has shown its own message
  bool PasswordAccepted = true;  // false when the password was cancelled or wrong
  bool UpgradeFile = false;      // the file was written by an earlier program version
  bool AddressMissing = false;   // "SA" could not be read
  std::string LastError;         // what the last failed step could not read or write
  // Draws the system address of a file whose "SA" cannot be read.
  std::function<std::uint16_t()> RandomSystemAddress;

 private:
  pugi::xml_node Root() const;
  pugi::xml_node DetailsElement() const;
  pugi::xml_node UnitsElement() const;
  bool Fail(std::string why);
  // A failure of a writer: what could not be written, then the cause a step inside it gave.
  bool FailWriting(std::string what);

  // The writers of the document, which keep textEstimate_ as they append an element or set or
  // append an attribute (SetAttribute and AppendAttribute otherwise). A value is a text or a
  // whole number, as those take it; a text the reader would refuse (attribute_rules.h) is not
  // written, and LastError says why.
  pugi::xml_node AppendElement(pugi::xml_node parent, const char* name);
  template <typename Value>
  bool SetCounted(pugi::xml_node element, const char* name, const Value& value);
  template <typename Value>
  bool AppendCounted(pugi::xml_node element, const char* name, const Value& value);
  template <typename Value>
  bool Storable(pugi::xml_node element, const char* name, const Value& value);
  // False, with LastError naming the attribute, for a number outside its range.
  bool InRange(pugi::xml_node element, const char* name, std::int64_t value, IntegerRange range);

  // Writing (xml_unit_writer.cpp).
  // A unit element as AddUnitNode appends it, with "Name" and "DeviceDetails" only.
  bool AddUnitElement(const std::string& name);
  bool WriteUnitFrame(const SystemFileUnit& unitNode, std::size_t index);
  bool WriteConnections(pugi::xml_node unitElement, const SystemFileUnit& unitNode);
  bool WriteConnection(pugi::xml_node connections, const char* name,
                       const model::TRoutingPathTreeViewObj& path);
  bool WritePort(pugi::xml_node unitElement, const model::TK762Runit& unit);
  bool WriteRetries(pugi::xml_node unitElement, const model::TK762Runit& unit);

  // Reading (xml_unit_reader.cpp, xml_system_file.cpp).
  bool LoadSystem(SystemFileHost& tree);
  bool CheckRootTag(SystemFileHost& tree);
  bool ReadVersions(SystemFileHost& tree, std::string& softwareText);
  bool ConfirmVersion(SystemFileHost& tree, const std::string& softwareText);
  // Whether "Details" holds security settings, which the upgrade of an earlier file clears.
  bool HoldsSecuritySettings() const;
  bool LoadUnitFrames(pugi::xml_node element, SystemFileHost& tree);
  // The attributes of a unit element that a system file's load reads, found in one pass.
  enum UnitAttribute {
    kName,
    kSerialNumber,
    kPM,
    kAT,
    kRadioDetailsInit,
    kDutyCycleInit,
    kPort,
    kRetries,
    kUnitAttributeCount
  };
  using UnitAttributes = std::array<FoundAttribute, kUnitAttributeCount>;
  static const std::array<const char*, kUnitAttributeCount> kUnitAttributeNames;
  static UnitAttributes FindUnitAttributes(pugi::xml_node element);
  void NameFailedUnit(pugi::xml_node element, const UnitAttributes& found);
  bool ReadUnit(model::TK762Runit& unit, pugi::xml_node element, const UnitAttributes& found);
  void ReadConnections(pugi::xml_node element, LoadedUnit& loaded);
  void ReadPort(const FoundAttribute& port, model::TK762Runit& unit);
  void ReadRetries(const FoundAttribute& retries, model::TK762Runit& unit);
  void ReportSkippedConnections(SystemFileHost& tree);

  // A value that the load cannot take as it stands is replaced, and the load goes on; every
  // replacement is listed in one warning after the load (ReportReplacedValues): the owner (a
  // unit's name, or the system settings), the attribute, the value found and the value used. An
  // attribute that is missing is given its default without a word.
  void NoteReplaced(std::string_view owner, const FoundAttribute& found, std::string_view used);
  // The attribute's whole number when it lies in the range, else the fallback.
  std::int64_t IntegerOr(std::string_view owner, const FoundAttribute& found, IntegerRange range,
                         std::int64_t fallback);
  // The attribute's boolean when it can be read, else the fallback.
  bool BooleanOr(std::string_view owner, const FoundAttribute& found, bool fallback);
  // The attribute's text when it can be read, else the fallback.
  std::string TextOr(std::string_view owner, const FoundAttribute& found, std::string fallback);
  // A unit name that an earlier unit of the file carries is replaced too (loaded_unit_names.h).
  void RenameRepeatedUnits();
  void ReportReplacedValues(SystemFileHost& tree);
  void ReportSystemString(SystemFileHost& tree);

  // Security (system_security.cpp).
  bool ReadSecuritySettings(SystemFileHost& tree, TSystemSettings& record);
  // The stored value, deciphered with the keystream when the file is protected.
  bool ReadSystemString(SystemFileHost& tree, model::TPseudoRandByte& keystream, bool isProtected,
                        TSystemSettings& record);
  void ReadKey(SystemFileHost& tree, model::TPseudoRandByte& keystream, bool isProtected,
               TSystemSettings& record);
  void ReadSystemAddress(SystemFileHost& tree, TSystemSettings& record);

  std::unique_ptr<pugi::xml_document> document_;
  // The saved text's length as the writers have built it, or as the bytes of a loaded document.
  SavedTextEstimate textEstimate_;
  LoadedSystem pending_;                         // the system being loaded
  std::vector<std::string> skippedConnections_;  // connections the load left out, and why
  std::vector<std::string> replacedValues_;      // values the load replaced (NoteReplaced)
  std::string systemStringWarning_;              // the system string read gives no key, and why
};

// The counting writers are inline: the names they are given are mostly literals, whose lengths
// are then known when the code is compiled.
inline pugi::xml_node TXMLConfigDocument::AppendElement(pugi::xml_node parent, const char* name) {
  textEstimate_.AddElement(name);
  return parent.append_child(name);
}

template <typename Value>
bool TXMLConfigDocument::Storable(pugi::xml_node element, const char* name, const Value& value) {
  if constexpr (std::is_arithmetic_v<Value>) {
    return true;
  } else {
    const TextFault fault = FindTextFault(value);
    return !fault || Fail(AttributeSubject(element, name) + " " + TextFaultText(fault));
  }
}

template <typename Value>
bool TXMLConfigDocument::SetCounted(pugi::xml_node element, const char* name, const Value& value) {
  if (!Storable(element, name, value)) return false;
  textEstimate_.AddAttribute(name, value);
  return SetAttribute(element, name, value);
}

template <typename Value>
bool TXMLConfigDocument::AppendCounted(pugi::xml_node element, const char* name,
                                       const Value& value) {
  if (!Storable(element, name, value)) return false;
  textEstimate_.AddAttribute(name, value);
  return AppendAttribute(element, name, value);
}

// Today's date in the user's short date format, as "Details" carries it.
std::string ShortDateText();

}  // namespace files
