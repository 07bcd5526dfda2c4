// The system tree's side of the system file: New, Open, the recent files, Load, Save and Save As,
// the modified state, and what the file layer saves from and loads into (files::SystemFileHost).
#include <QDir>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <exception>
#include <filesystem>

#include "files/file_extension.h"
#include "files/recent_files.h"
#include "ui/dialogs/password_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/program_services.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_texts.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_items.h"
#include "ui/widgets/file_dialogs.h"
#include "ui/widgets/message_box.h"

namespace ui {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FolderOf(const std::string& file) {
  if (file.empty()) return {};
  return QString::fromStdString(std::filesystem::path(file).parent_path().string());
}

}  // namespace

void TFrame_Connections::SetFileExtension(const std::string& extension) {
  if (!extension.empty() && extension.front() == '.') fileExtension_ = extension;
}

// --- The modified state ---

// Changes kept outside the tree's own flag: the settings page's, and a unit's port or retries.
bool TFrame_Connections::UnsavedSettings() const {
  if (!systemPage_.IsSaved()) return true;
  for (QTreeWidgetItem* node : GetUnitNodes())
    if (AsUnit(node)->LinkChanged()) return true;
  return false;
}

bool TFrame_Connections::IsModified() const {
  return RootNode() != nullptr && modified_.IsModified(UnsavedSettings());
}

bool TFrame_Connections::IsSaved() const {
  return RootNode() != nullptr && modified_.IsSaved(UnsavedSettings());
}

void TFrame_Connections::SetModified() { modified_.SetModified(); }

void TFrame_Connections::ClearModified() { modified_.Clear(); }

bool TFrame_Connections::AnyUnitModified() const {
  for (QTreeWidgetItem* node : GetUnitNodes()) {
    const TFrame_Modem* page = AsUnit(node)->Page();
    if (page != nullptr && !page->State().newConfig && !page->State().saved) return true;
  }
  return false;
}

void TFrame_Connections::MarkUnitsSaved() {
  for (QTreeWidgetItem* node : GetUnitNodes()) {
    UnitItem* item = AsUnit(node);
    item->MarkLinkSaved();
    if (TFrame_Modem* page = item->Page()) page->ClearModified();
  }
}

// --- The tree as a whole ---

void TFrame_Connections::ExpandRoot() {
  if (QTreeWidgetItem* root = RootNode()) {
    // A root without children would show no expanded state.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    root->setExpanded(true);
  }
}

void TFrame_Connections::ClearSystem() {
  // Nothing a session holds may go while it runs.
  connections_->Session().End(RootNode());
  ExpandRoot();
  pendingNode_ = nullptr;
  if (owner_ != nullptr) {
    for (QTreeWidgetItem* node : GetUnitNodes())
      if (TFrame_Modem* page = AsUnit(node)->Page()) owner_->ForgetPage(page);
  }
  const QSignalBlocker blocker(TreeView_Connections);
  for (QTreeWidgetItem* node : GetUnitNodes()) delete node;
  TreeView_Connections->setCurrentItem(RootNode());
}

void TFrame_Connections::AddToRecentFiles(const std::string& file) {
  if (recentFiles_ == nullptr) return;
  recentFiles_->AddRecentFile(file);
  recentFiles_->Save();
}

// --- New and Open ---

bool TFrame_Connections::NewSystem() {
  if (IsModified() && !IsSaved() &&
      message(MessageKind::Warning, MessageButtons::OkCancel,
              std::string(SystemTexts::kReplaceConfiguration)) != MessageAnswer::Ok)
    return false;
  // The next Save As starts where the system replaced was kept.
  saveDialogFolder_ = FolderOf(SystemDocument.FileName.empty() ? saveDialogName_
                                                               : SystemDocument.FileName);
  saveDialogName_.clear();
  UnitNameCounter = 0;
  ClearSystem();
  ClearModified();
  systemPage_.ResetToDefaults();
  SetUseGlobalSecurity(false);
  SystemDocument.FileName.clear();
  RootNode()->setText(0, QString::fromStdString(systemPage_.Settings().SystemName));
  ExpandRoot();
  if (owner_ != nullptr) {
    owner_->ShowSystemPage();
    owner_->SystemFileChanged();
  }
  emit selectionChanged();
  return true;
}

// The question before a system with unsaved work is replaced; true when the caller may go on.
bool TFrame_Connections::AskToSaveFirst() {
  // A value typed last counts (the tool button took no focus); one that does not parse is work
  // that a load would lose.
  const bool pending = !CanLeaveCurrentUnit();
  if (!pending && (!IsModified() || (IsSaved() && !AnyUnitModified()))) return true;
  switch (message(MessageKind::Warning, MessageButtons::YesNoCancel,
                  std::string(SystemTexts::kSystemNotSaved))) {
    case MessageAnswer::No: return true;
    case MessageAnswer::Yes:
      SaveSystemFile();
      return IsSaved() && !AnyUnitModified();
    default: return false;
  }
}

bool TFrame_Connections::OpenSystemFile() {
  if (!AskToSaveFirst()) return false;
  FileDialogSetup setup;
  setup.caption = Text(SystemTexts::kOpenCaption);
  setup.filter = QString::fromStdString(dialogFilter_);
  setup.folder = QDir::currentPath();
  const std::optional<QString> file = ChooseFileToOpen(window(), setup);
  if (!file) return false;
  const bool loaded = LoadSystemFile(file->toStdString());
  ExpandRoot();
  return loaded;
}

bool TFrame_Connections::OpenRecentFile(int number) {
  if (recentFiles_ == nullptr || number < 1 ||
      static_cast<std::size_t>(number) > recentFiles_->RecentFiles.size())
    return false;
  const std::string file = recentFiles_->RecentFiles[static_cast<std::size_t>(number - 1)];
  if (!AskToSaveFirst()) return false;
  return LoadSystemFile(file);
}

bool TFrame_Connections::LoadSystemFile(const std::string& file) {
  // Only a load that succeeded replaces the system and takes the file's name; after any other
  // the previous system stays, with its own file as the one a save writes.
  if (!RunFileStep([&] { return SystemDocument.OpenSystemFile(file, *this); },
                   SystemTexts::kErrorOpeningFile))
    return false;
  TakeFileAsSaved();
  ExpandRoot();
  TreeView_Connections->setCurrentItem(RootNode());
  if (owner_ != nullptr) {
    owner_->ShowSystemPage();
    owner_->SystemFileChanged();
  }
  emit fileLoaded();
  emit selectionChanged();
  return true;
}

bool TFrame_Connections::RunFileStep(const std::function<bool()>& step,
                                     std::string_view failure) {
  try {
    return step();
  } catch (const std::exception& error) {
    message(MessageKind::Error, MessageButtons::Ok, std::string(failure) + error.what());
    return false;
  }
}

void TFrame_Connections::TakeFileAsSaved() {
  modified_.SetSaved();
  systemPage_.SetSaved(true);
  MarkUnitsSaved();
  saveDialogName_ = SystemDocument.FileName;
  AddToRecentFiles(SystemDocument.FileName);
}

// --- Save and Save As ---

bool TFrame_Connections::SaveSystemFile() {
  if (!CanLeaveCurrentUnit()) return false;
  if (SystemDocument.FileName.empty()) return SaveSystemFileAs();
  const std::string file = SystemDocument.FileName;
  // A save that failed leaves the system as modified as it was.
  if (!RunFileStep([&] { return SystemDocument.SaveSystemFile(file, *this); },
                   SystemTexts::kErrorSavingFile))
    return false;
  TakeFileAsSaved();
  if (owner_ != nullptr) owner_->SystemFileChanged();
  emit fileSaved();
  return true;
}

bool TFrame_Connections::SaveSystemFileAs() {
  if (!CanLeaveCurrentUnit()) return false;
  FileDialogSetup setup;
  setup.caption = Text(SystemTexts::kSaveCaption);
  setup.filter = QString::fromStdString(dialogFilter_);
  setup.defaultSuffix = QString::fromStdString(fileExtension_.substr(1));
  setup.fileName = QString::fromStdString(saveDialogName_);
  setup.folder = !saveDialogName_.empty() ? FolderOf(saveDialogName_)
                 : !saveDialogFolder_.isEmpty() ? saveDialogFolder_
                                                : QDir::currentPath();
  const std::optional<QString> chosen = ChooseFileToSave(window(), setup);
  if (!chosen) return false;
  const std::string previous = SystemDocument.FileName;
  SystemDocument.FileName = files::WithFileExtension(chosen->toStdString(), fileExtension_);
  if (SaveSystemFile()) return true;
  // The name of a file that was never written is not kept for the next save.
  SystemDocument.FileName = previous;
  return false;
}

// --- files::SystemFileHost ---

files::TSystemSettings TFrame_Connections::systemSettings() { return systemPage_.Settings(); }

std::vector<files::SystemFileUnit> TFrame_Connections::units() const {
  std::vector<files::SystemFileUnit> views;
  for (QTreeWidgetItem* node : GetUnitNodes()) {
    files::SystemFileUnit view{&AsUnit(node)->Unit(), {}};
    for (int i = 0; i < node->childCount(); ++i)
      view.connections.push_back(&AsConnection(node->child(i))->Path());
    views.push_back(std::move(view));
  }
  return views;
}

std::unique_ptr<model::TK762Runit> TFrame_Connections::newUnit() {
  std::unique_ptr<model::TK762Runit> unit = services_.NewUnit();
  // As a new page sets up its own unit.
  unit->OwnLink->CommPort = 1;
  unit->Name = "Unit";
  return unit;
}

void TFrame_Connections::replaceSystem(files::LoadedSystem system) {
  ClearSystem();
  systemPage_.SetSettings(system.settings);
  RootNode()->setText(0, QString::fromStdString(systemPage_.Settings().SystemName));
  UseGlobalSecurity = system.settings.SecurityMode != 0;
  for (files::LoadedUnit& loaded : system.units) {
    const std::string name = loaded.unit->Name;
    QTreeWidgetItem* node = InsertUnitNode(std::move(loaded.unit), name);
    for (const model::TRoutingPathTreeViewObj& path : loaded.connections)
      AddConnectionNode(node, path);
  }
  ResolveAssociations();
  SetAdvancedFlag(system.advancedMode);
  ApplySystemSettingsToUnits();
  ExpandRoot();
}

model::MessageAnswer TFrame_Connections::message(model::MessageKind kind,
                                                 model::MessageButtons buttons,
                                                 const std::string& text) {
  return ShowMessage(window(), kind, buttons, text);
}

std::optional<std::string> TFrame_Connections::askPassword() {
  TForm_Password dialog(window());
  QString password;
  if (!dialog.GetPassword(password)) return std::nullopt;
  return password.toStdString();
}

}  // namespace ui
