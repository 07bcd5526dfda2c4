// The system file as a whole: its load with the root, version and security checks, and the
// commit of a fully read system into the tree; saving it, and saving a unit file.
#include <exception>
#include <string>
#include <utility>

#include "files/xml_attributes.h"
#include "files/xml_config_document.h"
#include "files/xml_config_tag.h"
#include "files/xml_file_text.h"
#include "files/xml_messages.h"
#include "model/program/file_util.h"

namespace files {

namespace {

using Kind = model::MessageKind;
using Buttons = model::MessageButtons;

// The file version text is parsed after skipping this many leading characters, or all of them when
// it is shorter; "Ver1.2.0" is parsed as "1.2.0".
constexpr std::size_t kFileVersionPrefixLength = 3;  // "Ver"
// Passed to GetSystemAddress of the first loaded unit when the file gives no readable system
// address.
constexpr int kSystemAddressPair = 24;               // S24/S25

void ShowError(SystemFileHost& tree, const std::string& text) {
  tree.message(Kind::Error, Buttons::Ok, text);
}

}  // namespace

// Reads and parses into a fresh document first, so a read or parse failure shows its error and
// leaves this object untouched. Only then is the new document swapped in and LoadFile run; on
// failure the document, name and system flag are put back.
bool TXMLConfigDocument::OpenSystemFile(const std::filesystem::path& file, SystemFileHost& tree) {
  std::string bytes;
  std::string error;
  auto parsed = std::make_unique<pugi::xml_document>();
  if (!ReadConfigurationFile(file, bytes, error)) {
    ShowError(tree, std::string(XMLMessages::kOpeningFile) + error);
    return false;
  }
  if (!ParseConfigurationText(bytes, *parsed, error)) {
    ShowError(tree, std::string(XMLMessages::kOpeningFile) + file.string() + ": " + error);
    return false;
  }
  // The new file is taken only once the tree holds it; until then the previous one stays, name
  // and all, so that a failed load leaves nothing that a later save would write over it.
  std::swap(document_, parsed);
  // The new name is set before the load because CheckRootTag quotes FileName in its message; the
  // old one is kept to restore.
  std::string previousName = std::exchange(FileName, file.string());
  const bool previousSystemFile = SystemFile;
  if (LoadFile(tree)) return true;
  // Swapping again restores the previous document and leaves the rejected one in parsed, freed
  // when the function returns.
  std::swap(document_, parsed);
  FileName = std::move(previousName);
  SystemFile = previousSystemFile;
  // Cleared so that it cannot refer into the rejected document.
  CurrentUnitNode = pugi::xml_node();
  // One message per failure: none here after a cancelled version question or after a step that
  // already showed its own.
  if (!Cancelled && !ErrorReported)
    ShowError(tree, XMLMessages::WithDetails(XMLMessages::kReadingFile, LastError));
  return false;
}

// Builds a new document from the tree and writes it; FileName changes only once the write has
// succeeded.
bool TXMLConfigDocument::SaveSystemFile(const std::filesystem::path& file, SystemFileHost& tree) {
  LastError.clear();
  SystemFile = true;
  ClearDocument();
  bool built = false;
  try {
    // Exceptions from building become LastError, so both failure paths show the same "Error Saving
    // file, " message.
    built = NewDocument() && SaveSystem(tree);
  } catch (const std::exception& error) {
    LastError = error.what();
  }
  if (!built) {
    ShowError(tree, std::string(XMLMessages::kSavingFile) + LastError);
    return false;
  }
  // Only EInOutError is caught here; any other exception from SaveToFile leaves this function.
  try {
    SaveToFile(file);
  } catch (const model::EInOutError& error) {
    ShowError(tree, std::string(XMLMessages::kSavingFile) + error.what());
    return false;
  }
  FileName = file.string();
  return true;
}

// Like SaveSystemFile, but the cause goes back to the caller in error instead of a message box,
// and exceptions from building are not caught.
bool TXMLConfigDocument::SaveUnitFile(const std::filesystem::path& file,
                                      const model::TK762Runit& unit, std::string& error) {
  LastError.clear();
  SystemFile = false;
  ClearDocument();
  pugi::xml_node node;
  if (!NewDocument() || !WriteUnit(node, true, unit)) {
    error = LastError;
    return false;
  }
  try {
    SaveToFile(file);
  } catch (const model::EInOutError& failure) {
    error = failure.what();
    return false;
  }
  FileName = file.string();
  return true;
}

// Resets every per-load flag and collected warning before LoadSystem, so nothing carries over from
// an earlier load; an exception becomes LastError and a false result.
bool TXMLConfigDocument::LoadFile(SystemFileHost& tree) {
  Cancelled = ErrorReported = UpgradeFile = AddressMissing = false;
  PasswordAccepted = true;
  LastError.clear();
  pending_ = LoadedSystem{};
  skippedConnections_.clear();
  replacedValues_.clear();
  systemStringWarning_.clear();
  bool loaded = false;
  try {
    loaded = LoadSystem(tree);
  } catch (const std::exception& error) {
    LastError = error.what();
  }
  // Drops partly read units and settings at once instead of keeping them until the next load.
  if (!loaded) pending_ = LoadedSystem{};
  return loaded;
}

// Steps run in order: root, system flag, versions with the user's consent, system settings, then
// units. The tree is replaced only after all of them succeed, and the warnings follow the
// replacement.
bool TXMLConfigDocument::LoadSystem(SystemFileHost& tree) {
  if (!CheckRootTag(tree)) return false;
  ReadSystemFlag();
  std::string softwareText;
  if (!ReadVersions(tree, softwareText) || !ConfirmVersion(tree, softwareText)) return false;
  // A failure that showed no message of its own gets the generic details message; ErrorReported
  // then stops OpenSystemFile adding another.
  if (!ReadSystemConfig(tree)) {
    if (!ErrorReported) ShowError(tree, std::string(XMLMessages::kFileDetails));
    ErrorReported = true;
    return false;
  }
  // Only element children reach LoadUnitFrames, so comments and text between units are passed
  // over; the first unit that fails stops the load.
  for (pugi::xml_node unit = FirstUnitNode(); unit; unit = unit.next_sibling()) {
    if (unit.type() == pugi::node_element && !LoadUnitFrames(unit, tree)) return false;
  }
  RenameRepeatedUnits();
  // A file without a readable address takes the first unit's.
  if (AddressMissing && !pending_.units.empty()) {
    pending_.settings.SystemAddress = static_cast<std::uint16_t>(
        pending_.units.front().unit->GetSystemAddress(kSystemAddressPair));
  }
  // std::exchange hands the collected system to the tree and leaves pending_ empty in one step.
  tree.replaceSystem(std::exchange(pending_, LoadedSystem{}));
  // Each report shows a warning only when it has something to list.
  ReportSystemString(tree);
  ReportReplacedValues(tree);
  ReportSkippedConnections(tree);
  return true;
}

bool TXMLConfigDocument::CheckRootTag(SystemFileHost& tree) {
  if (HasConfigRoot()) return true;
  ShowError(tree, XMLMessages::NotAConfigurationFile(FileName, ApplicationTitle));
  ErrorReported = true;
  return false;
}

// Both attributes must be present before either is parsed; the first failing check picks the one
// message shown. softwareText receives the raw software text for the version question.
bool TXMLConfigDocument::ReadVersions(SystemFileHost& tree, std::string& softwareText) {
  const pugi::xml_node details = DetailsElement();
  const auto software = ReadAttributeText(details, "SoftwareVersion");
  const auto file = ReadAttributeText(details, "FileVersion");
  std::string_view failure;
  if (!software || !file) {
    failure = XMLMessages::kVersionInformation;
  } else if (!SoftwareVersion.Parse(*software)) {
    failure = XMLMessages::kSoftwareVersion;
  } else if (!FileVersion.Parse(std::string_view(*file).substr(
                 std::min(kFileVersionPrefixLength, file->size())))) {
    failure = XMLMessages::kFileVersion;
  }
  if (failure.empty()) {
    softwareText = *software;
    return true;
  }
  ShowError(tree, std::string(failure));
  ErrorReported = true;
  return false;
}

// The file's version against the program's own: a file of another version is loaded only when
// the user agrees; one of an earlier version brings no security settings.
bool TXMLConfigDocument::ConfirmVersion(SystemFileHost& tree, const std::string& softwareText) {
  model::TVersionObj program;
  program.Parse(model::GetFullVersion());
  // The sign decides: 0 loads without asking, negative marks an upgrade of an older file, positive
  // asks about a later one.
  const int order = SoftwareVersion.Compare(program);
  if (order == 0) return true;
  UpgradeFile = order < 0;
  const std::string question =
      UpgradeFile ? XMLMessages::EarlierVersionQuestion(softwareText, HoldsSecuritySettings())
                  : XMLMessages::LaterVersionQuestion(softwareText);
  // Any answer but Ok cancels; Cancelled keeps OpenSystemFile from adding its own error.
  if (tree.message(Kind::Warning, Buttons::OkCancel, question) == model::MessageAnswer::Ok)
    return true;
  Cancelled = true;
  return false;
}

// A system string or key mode, or any of the values those store.
bool TXMLConfigDocument::HoldsSecuritySettings() const {
  const pugi::xml_node details = DetailsElement();
  // "ST" counts only when it reads as an integer from 1 to kSecurityModeRange.max; the other three
  // count when merely present.
  return ReadAttributeInteger(details, "ST", 1, kSecurityModeRange.max).has_value() ||
         details.attribute("PW") || details.attribute("SS") || details.attribute("AK");
}

void TXMLConfigDocument::ReportReplacedValues(SystemFileHost& tree) {
  if (replacedValues_.empty()) return;
  // The heading is followed by a blank line, then one line per replaced value.
  std::string text = std::string(XMLMessages::kReplacedValues) + "\r\n";
  for (const std::string& value : replacedValues_) text += "\r\n" + value;
  tree.message(Kind::Warning, Buttons::Ok, text);
}

void TXMLConfigDocument::ReportSystemString(SystemFileHost& tree) {
  if (!systemStringWarning_.empty()) tree.message(Kind::Warning, Buttons::Ok, systemStringWarning_);
}

void TXMLConfigDocument::ReportSkippedConnections(SystemFileHost& tree) {
  if (skippedConnections_.empty()) return;
  // Unlike the replaced values, the connections follow the heading with no blank line between.
  std::string text = "These connections could not be read and were left out:";
  for (const std::string& connection : skippedConnections_) text += "\r\n" + connection;
  tree.message(Kind::Warning, Buttons::Ok, text);
}

}  // namespace files
