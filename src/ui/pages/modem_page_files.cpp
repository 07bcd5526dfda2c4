// The modem page's unit file: opening one (with or without the check that it belongs to the
// page's unit), saving it under its name or another, and the check that a file about to be
// replaced holds the same unit. A file is taken only when all of it was read, and the page keeps
// its file name until a load or save succeeded, so a failed one leaves nothing that a later Save
// would write over.
#include <filesystem>
#include <memory>

#include "files/file_extension.h"
#include "files/xml_config_document.h"
#include "files/xml_messages.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/modem_page_texts.h"
#include "ui/pages/program_services.h"
#include "ui/widgets/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace ui {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;
using page::PageMessage;

namespace {

constexpr std::chrono::milliseconds kFileStatusTime{1500};

}  // namespace

std::string TFrame_Modem::WithDefaultExtension(const std::string& file) {
  return files::WithFileExtension(file, ConfigFileExtension());
}

FileDialogSetup TFrame_Modem::FileDialog() const {
  FileDialogSetup setup;
  setup.filter = QString::fromStdString(ConfigFileFilter());
  setup.defaultSuffix = QString::fromStdString(ConfigFileExtension()).mid(1);
  setup.fileName = QString::fromStdString(lastFile_);
  setup.confirmOverwrite = false;
  return setup;
}

// An edit still being typed counts as a change the file would replace.
bool TFrame_Modem::OpenConfigFile(bool checkSerial, bool readIdentity) {
  const bool pending = AskMainCancel();
  if ((pending || state_.HoldsUnsavedChanges()) &&
      ShowMessage(this, MessageKind::Warning, MessageButtons::OkCancel,
                  PageMessage(page::kReplaceCurrentConfiguration)) != MessageAnswer::Ok)
    return false;
  const std::optional<QString> file = ChooseFileToOpen(this, FileDialog());
  if (!file) return false;
  return LoadConfigFile(checkSerial, readIdentity, file->toStdString());
}

bool TFrame_Modem::LoadConfigFile(bool checkSerial, bool readIdentity, const std::string& file) {
  auto loaded = std::make_unique<files::TXMLConfigDocument>();
  loaded->ApplicationTitle = services_.Settings().Title;
  loaded->FileName = file;
  std::string error;
  if (!loaded->LoadFromFile(file, error)) {
    ShowError(this, std::string(files::XMLMessages::kOpeningFile) + error);
    return false;
  }
  if (!loaded->HasConfigRoot()) {
    ShowError(this, files::XMLMessages::NotAConfigurationFile(file, loaded->ApplicationTitle));
    return false;
  }
  const pugi::xml_node unitNode = loaded->FirstUnitNode();
  if (checkSerial && !FileBelongsToUnit(*loaded, unitNode)) return false;
  if (!unitNode || !loaded->ReadUnitIdentity(*unit_, unitNode, readIdentity)) {
    ShowError(this, files::XMLMessages::WithDetails(PageMessage(page::kErrorReadingFile),
                                                    loaded->LastError));
    return false;
  }
  document_ = std::move(loaded);
  lastFile_ = file;
  unit_->AssignReadToEdit();
  UnitToControls();
  ShowFileStatus(page::PageText(page::kLoaded), kFileStatusTime);
  state_.Loaded();
  emit fileLoaded(this);
  return true;
}

bool TFrame_Modem::FileBelongsToUnit(files::TXMLConfigDocument& file, pugi::xml_node unitNode) {
  std::int64_t serial = 0;
  if (!unitNode || !file.ReadSerialNumber(unitNode, serial)) {
    ShowError(this, PageMessage(page::kErrorFileSerial));
    return false;
  }
  if (serial != unit_->StoredIdentity.SerialNumber) {
    ShowError(this, PageMessage(page::kFileForDifferentUnit) + std::to_string(serial));
    return false;
  }
  return true;
}

bool TFrame_Modem::SaveConfigFile() {
  if (AskMainCancel()) return false;
  if (document_->FileName.empty()) return SaveConfigFileAs();
  return SaveToFile(document_->FileName);
}

bool TFrame_Modem::WriteConfigFile() {
  if (AskMainCancel()) return false;
  if (document_->FileName.empty()) return SaveConfigFileAs();
  return WriteUnitFile(WithDefaultExtension(document_->FileName));
}

bool TFrame_Modem::SaveConfigFileAs() {
  if (AskMainCancel()) return false;
  const std::optional<QString> chosen = ChooseFileToSave(this, FileDialog());
  if (!chosen) return false;
  const std::string file = WithDefaultExtension(chosen->toStdString());
  if (std::filesystem::exists(file) &&
      ShowMessage(this, MessageKind::Confirmation, MessageButtons::YesNoCancel,
                  PageMessage(page::kFileExists)) != MessageAnswer::Yes)
    return false;
  return SaveToFile(file);
}

bool TFrame_Modem::SaveToFile(const std::string& file) {
  return SaveToFileChecked(WithDefaultExtension(file));
}

// A file that holds another unit is replaced only when the user says so; No saves under another
// name instead.
bool TFrame_Modem::SaveToFileChecked(const std::string& file) {
  const std::int64_t ours = unit_->StoredIdentity.SerialNumber;
  std::int64_t theirs = ours;
  files::TXMLConfigDocument existing;
  std::string error;
  if (std::filesystem::exists(file) && existing.LoadFromFile(file, error)) {
    const pugi::xml_node unitNode = existing.FirstUnitNode();
    if (!unitNode || !existing.ReadSerialNumber(unitNode, theirs)) theirs = ours;
  }
  if (theirs != ours) {
    switch (ShowMessage(this, MessageKind::Warning, MessageButtons::YesNoCancel,
                        PageMessage(page::kDifferentUnitInFile))) {
      case MessageAnswer::Yes: break;
      case MessageAnswer::No: return SaveConfigFileAs();
      default: return false;
    }
  }
  return WriteUnitFile(file);
}

// The unit file is built in a document of its own and written whole; only then does the page
// take it (and its name).
bool TFrame_Modem::WriteUnitFile(const std::string& file) {
  auto saved = std::make_unique<files::TXMLConfigDocument>();
  saved->ApplicationTitle = services_.Settings().Title;
  std::string error;
  if (!saved->SaveUnitFile(file, *unit_, error)) {
    ShowError(this, files::XMLMessages::WithDetails(PageMessage(page::kErrorSavingFile), error));
    return false;
  }
  document_ = std::move(saved);
  lastFile_ = file;
  if (!systemMode_) ClearModified();
  ShowFileStatus(page::PageText(page::kSaved), kFileStatusTime);
  emit fileSaved(this);
  return true;
}

// --- A unit's configuration as text, for the system tree ---

std::string TFrame_Modem::UnitText() const { return unit_->ConfigurationText(); }

bool TFrame_Modem::LoadUnitText(std::string_view text) {
  if (!unit_->LoadConfigurationText(text)) return false;
  unit_->AssignReadToEdit();
  UnitToControls();
  SetModifiedUnsynchronised(true);
  return true;
}

}  // namespace ui
