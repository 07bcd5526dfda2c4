#pragma once
// TFrame_Connections, the system tree: the left-hand page of the main window in system mode. It
// shows the open system as a tree of three levels (the root, which stands for the system settings
// page; one node per unit; the radio connections of each unit below it), keeps the system's
// modified state, owns the system file's document, and is what the system file is saved from and
// loaded into (files::SystemFileHost).
//
// Each unit node holds its unit model and the unit's modem page. A page is built the first time
// it is needed (shown, or asked for by a command); until then the unit model stands alone, so a
// large system opens quickly. The window shows the pages: the tree tells it through
// SystemTreeOwner, which the system mode implements.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/system_file_host.h"
#include "files/xml_config_document.h"
#include "ui/dialogs/system_source.h"
#include "ui/system/system_tree_rules.h"
#include "ui/system/system_unit_commands.h"
#include "ui/system/system_units.h"

class QLabel;
class QMenu;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace files {
class TK762RMCFGRegEntries;
}

namespace ui {

class ProgramServices;
class TFrame_Modem;
class TFrame_SystemConfig;
class UnitItem;
class ConnectionItem;
class SystemConnections;

// What the tree asks of the main window.
class SystemTreeOwner {
 public:
  virtual ~SystemTreeOwner() = default;
  // The page the menus act on: the selected unit's page, or none.
  virtual TFrame_Modem* CurrentUnitPage() const = 0;
  // Shows the unit's page (makes it current), or the system settings page.
  virtual void ShowUnitPage(TFrame_Modem* page) = 0;
  virtual void ShowSystemPage() = 0;
  // A page is about to go: it must not stay current.
  virtual void ForgetPage(TFrame_Modem* page) = 0;
  virtual void SetAdvancedIndicator(bool on) = 0;
  // The system file was loaded or saved (the caption and the recent files change).
  virtual void SystemFileChanged() = 0;
};

class TFrame_Connections : public QWidget,
                           public files::SystemFileHost,
                           public SystemSource,
                           public SystemUnits {
  Q_OBJECT

 public:
  TFrame_Connections(const ProgramServices& services, TFrame_SystemConfig& systemPage,
                     QWidget* parent = nullptr);
  ~TFrame_Connections() override;

  void SetOwner(SystemTreeOwner* owner) { owner_ = owner; }
  // The recent system files, which every load and save updates (and saves); not owned.
  void SetRecentFiles(files::TK762RMCFGRegEntries* recentFiles) { recentFiles_ = recentFiles; }
  // The system files' extension (".762S") and the open and save dialogs' filter, from the INI.
  void SetFileExtension(const std::string& extension);
  const std::string& GetFileExtension() const { return fileExtension_; }
  void SetDialogFilter(const std::string& filter) { dialogFilter_ = filter; }

  TFrame_SystemConfig& SystemPage() const { return systemPage_; }
  QTreeWidget* Tree() const { return TreeView_Connections; }
  files::TXMLConfigDocument& Document() { return SystemDocument; }

  // --- Queries ---

  systemtree::TreeNodeKind NodeKind(const QTreeWidgetItem* node) const;
  QTreeWidgetItem* RootNode() const;
  QTreeWidgetItem* SelectedNode() const;
  systemtree::TreeNodeKind SelectedNodeKind() const { return NodeKind(SelectedNode()); }
  bool IsEmpty() const;
  int UnitCount() const;
  std::vector<QTreeWidgetItem*> GetUnitNodes() const;
  // The unit model of a unit node (null for other nodes); its page, built when it is not yet.
  model::TK762Runit* UnitOfNode(const QTreeWidgetItem* node) const;
  TFrame_Modem* UnitFrameOfNode(QTreeWidgetItem* node);
  QTreeWidgetItem* FindUnitNodeByFrame(const TFrame_Modem* page) const;
  QTreeWidgetItem* FindUnitNodeByUnit(const model::TK762Runit* unit) const;
  // The unit node whose configuration has the serial number; serial number 0 (none) never
  // matches. The other one: not the node of the given page.
  QTreeWidgetItem* FindUnitNodeBySerial(std::int64_t serial) const;
  QTreeWidgetItem* FindOtherUnitNodeBySerial(const TFrame_Modem* page, std::int64_t serial) const;
  std::vector<int> CollectUnitAddresses() const;
  int NextFreeUnitAddress() const;
  std::string GetSystemFileName() const { return SystemDocument.FileName; }

  // --- Units ---

  // A new unit under the root, named for the lowest free address (which it takes), with a new
  // configuration; the system is modified. Returns its node.
  QTreeWidgetItem* AddUnitNode();
  // Asks, then deletes a unit node (with its connections) or a connection node.
  bool DeleteNode(QTreeWidgetItem* node);
  // Renames a unit node: refused ("Must use a unique name") when another unit has the name, with
  // the reason when the system file could not hold it (a control character, too long), and left
  // as it was for a blank name. True when the name changed.
  bool RenameUnit(QTreeWidgetItem* node, const std::string& name);
  void EditUnitName(QTreeWidgetItem* node);
  // Whether the node's name may be edited: a unit node, outside an over-radio session.
  bool MayRename(QTreeWidgetItem* node) const;
  void CopyConfiguration(QTreeWidgetItem* node);
  void PasteConfiguration(QTreeWidgetItem* node);
  void ClearSerialNumber(QTreeWidgetItem* node);
  // Orders the units, and each unit's connections, by their captions (CompareCaptions; equivalent
  // captions keep their order). The system is modified only when an order changed: true then.
  bool SortNodes();
  // Selects the node (as the user would, through the selection guard) and shows its page.
  bool SelectNode(QTreeWidgetItem* node);
  // The settings page's buttons: a new unit on the page's COM port, selected and shown; "Load"
  // then reads the modem on that port into it through ReadNewUnit.
  QTreeWidgetItem* AddNewConfiguration();
  bool LoadNewUnit();
  // Reads the modem into the current unit page, as the Read command does in system mode.
  std::function<bool()> ReadNewUnit;
  // The RSSI test on the selected unit, as the Communication menu runs it.
  std::function<bool()> RunRSSICommand;
  // The hold on the window that a unit page's own exchanges take (its buttons and channel menu),
  // as the menu commands do; given to each page as it is built.
  std::function<std::shared_ptr<void>(bool raise)> PageWindowLocker;

  // --- The system file ---

  // Asks before replacing unsaved work, then clears the system and starts a new one.
  bool NewSystem();
  bool OpenSystemFile();
  // The recent file of the File menu's item (1..4).
  bool OpenRecentFile(int number);
  // Loads the file; a failed or cancelled load keeps the previous system and file name.
  bool LoadSystemFile(const std::string& file);
  bool SaveSystemFile();
  bool SaveSystemFileAs();
  bool IsModified() const;
  bool IsSaved() const;
  void SetModified();
  void ClearModified();
  bool AnyUnitModified() const;
  void MarkUnitsSaved();
  void ExpandRoot();
  void ClearSystem();

  // --- Settings of the whole system ---

  bool SetAdvancedMode(bool on);
  void SetAdvancedFlag(bool on);
  bool AdvancedMode() const { return AdvancedMode_; }
  void SetUseGlobalSecurity(bool on);
  // Every unit takes the system's address, and its encryption when the system's security applies.
  void ApplySystemSettingsToUnits();
  // False while the current page has an edit that does not parse (the selection stays).
  bool CanLeaveCurrentUnit() override;
  // A unit model opened a port: every page hears it.
  void BroadcastUnitEvent(model::TK762Runit& unit, int portPlusOne,
                          model::TConnectionChannel channel);
  // Message 1028: the page's unit changed; the captions of the connections to it are refreshed.
  void WMUnitChanged(TFrame_Modem* page);

  // --- The context menu ---

  // Sets the items for the node (none, or the tree's node), before the menu pops up.
  void UpdatePopupMenu(QTreeWidgetItem* node);
  QMenu* PopupMenu() const { return PopupMenu_Connection; }
  // Pops the menu up for the node at the viewport point, as a right click does.
  void PopupAt(const QPoint& viewportPoint);
  QAction* ContextAction(systemtree::ContextItem item) const;

  // --- files::SystemFileHost ---
  files::TSystemSettings systemSettings() override;
  bool advancedMode() const override { return AdvancedMode_; }
  std::vector<files::SystemFileUnit> units() const override;
  std::unique_ptr<model::TK762Runit> newUnit() override;
  void replaceSystem(files::LoadedSystem system) override;
  model::MessageAnswer message(model::MessageKind kind, model::MessageButtons buttons,
                               const std::string& text) override;
  std::optional<std::string> askPassword() override;

  // --- The unit commands of system mode, and what they ask of the tree (SystemUnits) ---
  SystemUnitCommands& Commands() { return commands_; }
  QWidget* DialogParent() override { return window(); }
  TFrame_Modem* CurrentUnitPage() override;
  std::vector<TFrame_Modem*> UnitPages() override;
  TFrame_Modem* FindOtherUnitBySerial(const TFrame_Modem* page, std::int64_t serial) override;
  TFrame_Modem* AddUnit() override { return UnitFrameOfNode(AddUnitNode()); }
  void ShowUnit(TFrame_Modem& page) override { SelectNode(FindUnitNodeByFrame(&page)); }
  void SetSystemModified() override { SetModified(); }
  void Repaint() override { window()->repaint(); }
  void RunReadUnitCommand() override { commands_.ReadUnit(); }
  // The over-radio session's (system_connections.cpp).
  TFrame_Modem* SessionRemotePage() override;
  void DisconnectSessionWithoutAsking() override;
  void ReportLocalModemMismatch(bool compareSerial) override;
  // The connections, the session, the reports, the serial-number exchange and Find.
  SystemConnections& Connections() const { return *connections_; }

  // --- SystemSource (the unit models' view of the system settings) ---
  int systemAddress() const override;
  void setSystemAddress(int address) override;
  int unitCount() const override { return UnitCount(); }
  int systemSecurityMode() const override;
  model::TAESKey systemKey() const override;

 signals:
  void selectionChanged();
  void fileLoaded();
  void fileSaved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class NameDelegate;
  // Works on the nodes and pages as the tree's own code does.
  friend class SystemConnections;

  void BuildFrame();
  void BuildPopupMenu();
  void ConnectSystemPage();
  QTreeWidgetItem* InsertUnitNode(std::unique_ptr<model::TK762Runit> unit, const std::string& name);
  void AddConnectionNode(QTreeWidgetItem* unitNode, const model::TRoutingPathTreeViewObj& path);
  void ResolveAssociations();
  void RefreshConnectionNode(QTreeWidgetItem* node);
  void RefreshUnitConnections(QTreeWidgetItem* unitNode);
  void DisassociateFrom(QTreeWidgetItem* unitNode);
  void SetUpPage(TFrame_Modem& page);
  void ApplySystemSettings(model::TK762Runit& unit, TFrame_Modem* page) const;
  UnitItem* AsUnit(const QTreeWidgetItem* node) const;
  ConnectionItem* AsConnection(const QTreeWidgetItem* node) const;
  void CurrentNodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void ShowNode(QTreeWidgetItem* node);
  QTreeWidgetItem* MenuNode();
  void RunMenuCommand(systemtree::ContextItem item);
  void AddToRecentFiles(const std::string& file);
  // Runs a load or save of the system file; an exception becomes an error box that starts with
  // `failure`. True when the step succeeded.
  bool RunFileStep(const std::function<bool()>& step, std::string_view failure);
  // After a load or save: the system, its settings and units are as the file holds them, and the
  // file is the one Save writes, Save As proposes and the recent files list first.
  void TakeFileAsSaved();
  bool AskToSaveFirst();
  void DeleteUnitNode(QTreeWidgetItem* node);
  bool UnsavedSettings() const;

  const ProgramServices& services_;
  TFrame_SystemConfig& systemPage_;
  SystemTreeOwner* owner_ = nullptr;
  files::TK762RMCFGRegEntries* recentFiles_ = nullptr;

  QLabel* Label_ModemConnections = nullptr;
  QTreeWidget* TreeView_Connections = nullptr;
  QMenu* PopupMenu_Connection = nullptr;
  std::vector<QAction*> contextActions_;  // by ContextItem; null for an item not offered
  QAction* deleteKey_ = nullptr;
  QAction* renameKey_ = nullptr;

  files::TXMLConfigDocument SystemDocument;
  std::string fileExtension_ = ".762S";
  std::string dialogFilter_ = "Configuration Files (*.762S)|*.762S|All (*)|*";
  std::string saveDialogName_;   // the name Save As proposes
  QString saveDialogFolder_;     // where Save As starts without a name

  bool AdvancedMode_ = false;
  std::int32_t ConnectionCounter = 0;
  std::int32_t UnitNameCounter = 0;
  QTreeWidgetItem* pendingNode_ = nullptr;  // the node under the last right click
  std::string ClipboardConfiguration;
  bool UseGlobalSecurity = false;
  systemtree::SystemModifiedState modified_;
  bool RemoteSession = false;
  bool changingSelection_ = false;
  SystemUnitCommands commands_{*this};
  SystemConnections* connections_ = nullptr;  // a child of the tree
};

}  // namespace ui
