// The system tree: its nodes and what they hold, building and naming them, the queries, units
// added, deleted and renamed, the selection guard and the connections' captions. The context menu
// is system_tree_menu.cpp, the units' configurations and the system's settings
// system_tree_configurations.cpp, the system file's side system_tree_files.cpp.
#include "ui/system/system_tree.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "files/attribute_rules.h"
#include "model/program/unique_name.h"
#include "ui/dialogs/aes_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/program_services.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_connections.h"
#include "ui/system/system_texts.h"
#include "ui/system/system_tree_items.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/text_controls.h"

namespace ui {

using systemtree::TreeNodeKind;

namespace {

constexpr int kIndent = 19;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string NodeText(const QTreeWidgetItem* node) { return node->text(0).toStdString(); }

void AppendInTreeOrder(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& nodes) {
  nodes.push_back(node);
  for (int i = 0; i < node->childCount(); ++i) AppendInTreeOrder(node->child(i), nodes);
}

// The box moved (and, when larger, cut) so that it lies inside the area.
QRect KeptInside(QRect box, const QRect& area) {
  box.setSize(box.size().boundedTo(area.size()));
  if (box.right() > area.right()) box.moveRight(area.right());
  if (box.bottom() > area.bottom()) box.moveBottom(area.bottom());
  if (box.left() < area.left()) box.moveLeft(area.left());
  if (box.top() < area.top()) box.moveTop(area.top());
  return box;
}

// The tree's header, which is never shown: a column is as wide as its nodes' captions. (A header
// measures its own text in bold, which would load a bold font at the program's start for nothing.)
class CaptionsOnlyHeader : public QHeaderView {
 public:
  explicit CaptionsOnlyHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  QSize sectionSizeFromContents(int) const override { return {}; }
};

}  // namespace

// Unit names are edited in place; the tree decides whether the new name is taken.
class TFrame_Connections::NameDelegate : public QStyledItemDelegate {
 public:
  explicit NameDelegate(TFrame_Connections& tree) : QStyledItemDelegate(&tree), tree_(tree) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (!tree_.MayRename(tree_.TreeView_Connections->itemFromIndex(index))) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  // A row is lower than a line edit, and the tree may be narrower than the name: the box takes
  // the height it needs, centred on the row, and the room of the name, kept inside the tree's
  // visible area, so the name shows while it is edited.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    const QRect row = editor->geometry();
    const int nameWidth = editor->fontMetrics().horizontalAdvance(index.data().toString());
    QRect box(0, 0, std::max(row.width(), editor->minimumSizeHint().width() + nameWidth),
              std::max(row.height(), editor->sizeHint().height()));
    box.moveTopLeft(QPoint(row.left(), row.center().y() - box.height() / 2));
    editor->setGeometry(KeptInside(box, editor->parentWidget()->rect()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel*,
                    const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* node = tree_.TreeView_Connections->itemFromIndex(index);
    if (edit == nullptr || node == nullptr) return;
    const std::string name = edit->text().toStdString();
    try {
      tree_.RenameUnit(node, name);
    } catch (const std::exception& error) {
      ShowError(&tree_, error.what());
    }
  }

 private:
  TFrame_Connections& tree_;
};

TFrame_Connections::TFrame_Connections(const ProgramServices& services,
                                       TFrame_SystemConfig& systemPage, QWidget* parent)
    : QWidget(parent), services_(services), systemPage_(systemPage) {
  setObjectName(QStringLiteral("Frame_Connections"));
  SystemDocument.ApplicationTitle = services_.Settings().Title;
  SystemDocument.RandomSystemAddress = &TFrame_SystemConfig::RandomSystemAddress;
  connections_ = new SystemConnections(*this);
  BuildFrame();
  BuildPopupMenu();
  ConnectSystemPage();
  ClearModified();
  ExpandRoot();
}

TFrame_Connections::~TFrame_Connections() {
  // The pages go with their nodes, before the tree widget; nothing is shown on the way.
  const QSignalBlocker blocker(TreeView_Connections);
  owner_ = nullptr;
  TreeView_Connections->clear();
}

void TFrame_Connections::BuildFrame() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Label_ModemConnections = new QLabel(Text(SystemTexts::kModemConnections), this);
  Label_ModemConnections->setObjectName(QStringLiteral("Label_ModemConnections"));
  // The tree starts narrow: the caption wraps rather than being cut.
  Label_ModemConnections->setWordWrap(true);
  TreeView_Connections = new QTreeWidget(this);
  TreeView_Connections->setObjectName(QStringLiteral("TreeView_Connections"));
  TreeView_Connections->setHeader(new CaptionsOnlyHeader(TreeView_Connections));
  TreeView_Connections->setHeaderHidden(true);
  TreeView_Connections->setColumnCount(1);
  // A narrow tree scrolls sideways rather than cutting a connection's caption short.
  TreeView_Connections->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TreeView_Connections->header()->setStretchLastSection(false);
  TreeView_Connections->setIndentation(kIndent);
  TreeView_Connections->setSelectionBehavior(QAbstractItemView::SelectRows);
  TreeView_Connections->setSelectionMode(QAbstractItemView::SingleSelection);
  // A click on the selected unit edits its name, as F2 does; only unit nodes are editable.
  TreeView_Connections->setEditTriggers(QAbstractItemView::SelectedClicked);
  TreeView_Connections->setItemDelegate(new NameDelegate(*this));
  TreeView_Connections->setContextMenuPolicy(Qt::PreventContextMenu);
  TreeView_Connections->viewport()->installEventFilter(this);
  TreeView_Connections->installEventFilter(this);
  layout->addWidget(NameByLabel(Label_ModemConnections, TreeView_Connections));
  layout->addWidget(TreeView_Connections, 1);

  auto* root = new QTreeWidgetItem(TreeView_Connections);
  root->setText(0, QString::fromStdString(systemPage_.Settings().SystemName));
  TreeView_Connections->setCurrentItem(root);
  connect(TreeView_Connections, &QTreeWidget::currentItemChanged, this,
          &TFrame_Connections::CurrentNodeChanged);
}

void TFrame_Connections::ConnectSystemPage() {
  systemPage_.UnitCount = [this] { return UnitCount(); };
  connect(&systemPage_, &TFrame_SystemConfig::systemAddressChanged, this, [this] {
    try {
      ApplySystemSettingsToUnits();
    } catch (const std::exception& error) {
      ShowError(this, error.what());
    }
  });
  connect(&systemPage_, &TFrame_SystemConfig::addNewConfigRequested, this, [this] {
    try {
      AddNewConfiguration();
    } catch (const std::exception& error) {
      ShowError(this, error.what());
    }
  });
  connect(&systemPage_, &TFrame_SystemConfig::loadNewUnitRequested, this, [this] {
    try {
      LoadNewUnit();
    } catch (const std::exception& error) {
      ShowError(this, error.what());
    }
  });
}

// --- Queries ---

TreeNodeKind TFrame_Connections::NodeKind(const QTreeWidgetItem* node) const {
  if (node == nullptr) return TreeNodeKind::None;
  if (node->parent() == nullptr) return TreeNodeKind::Root;
  if (node->parent()->parent() == nullptr) return TreeNodeKind::Unit;
  return TreeNodeKind::Connection;
}

QTreeWidgetItem* TFrame_Connections::RootNode() const {
  return TreeView_Connections->topLevelItem(0);
}

QTreeWidgetItem* TFrame_Connections::SelectedNode() const {
  return TreeView_Connections->currentItem();
}

bool TFrame_Connections::IsEmpty() const { return UnitCount() == 0; }

int TFrame_Connections::UnitCount() const {
  const QTreeWidgetItem* root = RootNode();
  return root == nullptr ? 0 : root->childCount();
}

std::vector<QTreeWidgetItem*> TFrame_Connections::GetUnitNodes() const {
  std::vector<QTreeWidgetItem*> nodes;
  if (QTreeWidgetItem* root = RootNode())
    for (int i = 0; i < root->childCount(); ++i) nodes.push_back(root->child(i));
  return nodes;
}

UnitItem* TFrame_Connections::AsUnit(const QTreeWidgetItem* node) const {
  if (NodeKind(node) != TreeNodeKind::Unit) return nullptr;
  return static_cast<UnitItem*>(const_cast<QTreeWidgetItem*>(node));
}

ConnectionItem* TFrame_Connections::AsConnection(
    const QTreeWidgetItem* node) const {
  if (NodeKind(node) != TreeNodeKind::Connection) return nullptr;
  return static_cast<ConnectionItem*>(const_cast<QTreeWidgetItem*>(node));
}

model::TK762Runit* TFrame_Connections::UnitOfNode(const QTreeWidgetItem* node) const {
  UnitItem* unit = AsUnit(node);
  return unit == nullptr ? nullptr : &unit->Unit();
}

TFrame_Modem* TFrame_Connections::UnitFrameOfNode(QTreeWidgetItem* node) {
  UnitItem* item = AsUnit(node);
  if (item == nullptr) return nullptr;
  if (item->Page() == nullptr) {
    // Built now, around the unit model that waited for it; it belongs to no window until the
    // main window shows it, and goes with its node.
    auto* page = new TFrame_Modem(services_, item->TakeUnit());
    page->setObjectName(QStringLiteral("Unit%1").arg(model::NextUniqueNumber()));
    item->SetPage(page);
    SetUpPage(*page);
  }
  return item->Page();
}

void TFrame_Connections::SetUpPage(TFrame_Modem& page) {
  page.SetSystemMode(true);
  page.SetUseGlobalSecurity(UseGlobalSecurity);
  page.SetUseGlobalSysAddress(true);
  page.SetAdvancedAccess(AdvancedMode_);
  page.SetAESKeyEditor(&EnterConfirmedKey);
  page.UnitEventHandler = [this](model::TK762Runit& unit, int portPlusOne,
                                 model::TConnectionChannel channel) {
    BroadcastUnitEvent(unit, portPlusOne, channel);
  };
  connect(&page, &TFrame_Modem::unitChanged, this, &TFrame_Connections::WMUnitChanged,
          Qt::DirectConnection);
  page.SetWindowLocker(PageWindowLocker);
  // A radio configured over the radio changes the link under the session: the session's remote
  // unit is hung up, without asking, as after a write that changed its link.
  connect(&page, &TFrame_Modem::radioConfiguredOverRadio, this, [this](TFrame_Modem* configured) {
    if (configured == SessionRemotePage()) DisconnectSessionWithoutAsking();
  });
  page.RefreshControls();
}

QTreeWidgetItem* TFrame_Connections::FindUnitNodeByFrame(const TFrame_Modem* page) const {
  if (page == nullptr) return nullptr;
  for (QTreeWidgetItem* node : GetUnitNodes())
    if (AsUnit(node)->Page() == page) return node;
  return nullptr;
}

QTreeWidgetItem* TFrame_Connections::FindUnitNodeByUnit(const model::TK762Runit* unit) const {
  for (QTreeWidgetItem* node : GetUnitNodes())
    if (&AsUnit(node)->Unit() == unit) return node;
  return nullptr;
}

QTreeWidgetItem* TFrame_Connections::FindUnitNodeBySerial(std::int64_t serial) const {
  return FindOtherUnitNodeBySerial(nullptr, serial);
}

QTreeWidgetItem* TFrame_Connections::FindOtherUnitNodeBySerial(const TFrame_Modem* page,
                                                           std::int64_t serial) const {
  // Serial number 0 is "none": every configuration never read has it, so it names no unit.
  if (serial == 0) return nullptr;
  for (QTreeWidgetItem* node : GetUnitNodes()) {
    const UnitItem* item = AsUnit(node);
    if (page != nullptr && item->Page() == page) continue;
    if (item->Unit().StoredIdentity.SerialNumber == serial) return node;
  }
  return nullptr;
}

TFrame_Modem* TFrame_Connections::CurrentUnitPage() {
  return owner_ != nullptr ? owner_->CurrentUnitPage() : nullptr;
}

std::vector<TFrame_Modem*> TFrame_Connections::UnitPages() {
  std::vector<TFrame_Modem*> pages;
  for (QTreeWidgetItem* node : GetUnitNodes()) pages.push_back(UnitFrameOfNode(node));
  return pages;
}

TFrame_Modem* TFrame_Connections::FindOtherUnitBySerial(const TFrame_Modem* page,
                                                        std::int64_t serial) {
  return UnitFrameOfNode(FindOtherUnitNodeBySerial(page, serial));
}

std::vector<int> TFrame_Connections::CollectUnitAddresses() const {
  std::vector<int> addresses;
  for (QTreeWidgetItem* node : GetUnitNodes())
    addresses.push_back(AsUnit(node)->Unit().Edited.Configuration.UnitAddress);
  return addresses;
}

int TFrame_Connections::NextFreeUnitAddress() const {
  return systemtree::NextFreeUnitAddress(CollectUnitAddresses());
}

// --- Units ---

QTreeWidgetItem* TFrame_Connections::InsertUnitNode(std::unique_ptr<model::TK762Runit> unit,
                                                 const std::string& name) {
  unit->Name = name;
  unit->CheckSystemAddressOnRead = true;
  unit->CheckSecurityOnRead = UseGlobalSecurity;
  auto* node = new UnitItem(std::move(unit));
  node->MarkLinkSaved();
  node->setText(0, QString::fromStdString(name));
  RootNode()->addChild(node);
  return node;
}

QTreeWidgetItem* TFrame_Connections::AddUnitNode() {
  const int address = NextFreeUnitAddress();
  const std::string name = systemtree::NewUnitName(
      address,
      [this](const std::string& text) {
        const auto nodes = GetUnitNodes();
        return std::any_of(nodes.begin(), nodes.end(),
                           [&](QTreeWidgetItem* node) { return NodeText(node) == text; });
      },
      UnitNameCounter);
  QTreeWidgetItem* node = InsertUnitNode(newUnit(), name);
  TFrame_Modem* page = UnitFrameOfNode(node);
  page->NewConfiguration();
  model::TK762Runit& unit = page->Unit();
  if (address > 0) unit.Edited.Configuration.UnitAddress = address;
  SetModified();
  ApplySystemSettings(unit, page);
  ExpandRoot();
  return node;
}

QTreeWidgetItem* TFrame_Connections::AddNewConfiguration() {
  QTreeWidgetItem* node = AddUnitNode();
  TFrame_Modem* page = UnitFrameOfNode(node);
  const int port = systemPage_.SelectedCommPort();
  if (port > 0) page->SetComPort(port);
  page->SetAdvancedAccess(AdvancedMode_);
  SelectNode(node);
  return node;
}

bool TFrame_Connections::LoadNewUnit() {
  QTreeWidgetItem* node = AddNewConfiguration();
  repaint();
  if (SelectedNode() != node || !ReadNewUnit) return false;
  return ReadNewUnit();
}

bool TFrame_Connections::DeleteNode(QTreeWidgetItem* node) {
  // Nothing that an over-radio session works on may go while it runs.
  if (RemoteSession) return false;
  switch (NodeKind(node)) {
    case TreeNodeKind::Unit:
      if (message(model::MessageKind::Information, model::MessageButtons::YesNoCancel,
                  SystemTexts::DeleteUnitQuestion(AsUnit(node)->Unit().Name)) !=
          model::MessageAnswer::Yes)
        return false;
      DeleteUnitNode(node);
      break;
    case TreeNodeKind::Connection: {
      const model::TRoutingPathTreeViewObj& path = AsConnection(node)->Path();
      if (message(model::MessageKind::Information, model::MessageButtons::YesNoCancel,
                  SystemTexts::DeleteConnectionQuestion(path.AsText(), path.AssociatedName)) !=
          model::MessageAnswer::Yes)
        return false;
      if (pendingNode_ == node) pendingNode_ = nullptr;
      delete node;
      break;
    }
    default: return false;
  }
  SetModified();
  return true;
}

void TFrame_Connections::DeleteUnitNode(QTreeWidgetItem* node) {
  UnitItem* item = AsUnit(node);
  DisassociateFrom(node);
  if (pendingNode_ != nullptr && (pendingNode_ == node || pendingNode_->parent() == node))
    pendingNode_ = nullptr;
  const bool wasSelected = SelectedNode() == node || (SelectedNode() != nullptr &&
                                                      SelectedNode()->parent() == node);
  if (item->Page() != nullptr && owner_ != nullptr) owner_->ForgetPage(item->Page());
  {
    // The tree would select a neighbour as the node goes; the system settings are shown instead.
    const QSignalBlocker blocker(TreeView_Connections);
    delete node;
    if (wasSelected) TreeView_Connections->setCurrentItem(RootNode());
  }
  if (wasSelected) ShowNode(RootNode());
  emit selectionChanged();
}

// Connections that reach the unit lose it: their caption becomes the path alone.
void TFrame_Connections::DisassociateFrom(QTreeWidgetItem* unitNode) {
  for (QTreeWidgetItem* owner : GetUnitNodes()) {
    for (int i = 0; i < owner->childCount(); ++i) {
      ConnectionItem* connection = AsConnection(owner->child(i));
      if (connection->Associated() != unitNode) continue;
      connection->Path().AssociatedNode = nullptr;
      RefreshConnectionNode(connection);
    }
  }
}

bool TFrame_Connections::RenameUnit(QTreeWidgetItem* node, const std::string& name) {
  UnitItem* item = AsUnit(node);
  if (item == nullptr) return false;
  model::TK762Runit& unit = item->Unit();
  const QString text = QString::fromStdString(name);
  if (name == unit.Name) return false;
  // The node shows the old name again, with the reason when there is one.
  const auto refuse = [&](std::string_view reason) {
    node->setText(0, QString::fromStdString(unit.Name));
    if (!reason.empty()) ShowError(this, reason);
    return false;
  };
  // A name the system file could not hold would make the next save fail.
  if (const std::string fault = files::EntryFaultText("The unit name", name); !fault.empty())
    return refuse(fault);
  for (QTreeWidgetItem* other : GetUnitNodes()) {
    if (other != node && other->text(0) == text) return refuse(SystemTexts::kMustUseUniqueName);
  }
  if (name.find_first_not_of(" \t") == std::string::npos) return refuse({});
  unit.Name = name;
  node->setText(0, text);
  RefreshUnitConnections(node);
  if (item->Page() != nullptr) item->Page()->RefreshControls();
  SetModified();
  return true;
}

bool TFrame_Connections::MayRename(QTreeWidgetItem* node) const {
  return NodeKind(node) == TreeNodeKind::Unit && !RemoteSession;
}

void TFrame_Connections::EditUnitName(QTreeWidgetItem* node) {
  if (MayRename(node)) TreeView_Connections->editItem(node, 0);
}

// --- Order ---

bool TFrame_Connections::SortNodes() {
  std::vector<QTreeWidgetItem*> before;
  AppendInTreeOrder(RootNode(), before);
  // The tree widget's own sort moves the nodes in place: the selection, the expanded nodes and a
  // session's nodes stay as they were.
  TreeView_Connections->sortItems(0, Qt::AscendingOrder);
  std::vector<QTreeWidgetItem*> after;
  AppendInTreeOrder(RootNode(), after);
  if (after == before) return false;
  SetModified();
  return true;
}

// --- Selection ---

bool TFrame_Connections::SelectNode(QTreeWidgetItem* node) {
  if (node == nullptr) return false;
  TreeView_Connections->setCurrentItem(node);
  return SelectedNode() == node;
}

bool TFrame_Connections::CanLeaveCurrentUnit() {
  TFrame_Modem* page = CurrentUnitPage();
  return page == nullptr || !page->AskMainCancel();
}

void TFrame_Connections::CurrentNodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
  if (changingSelection_) return;
  if (RemoteSession) {
    // The session asks whether to end; its connection stays selected unless it ended.
    try {
      connections_->SessionNodeChosen(current);
    } catch (const std::exception& error) {
      ShowError(this, error.what());
    }
    emit selectionChanged();
    return;
  }
  bool leave = true;
  try {
    leave = CanLeaveCurrentUnit();
  } catch (const std::exception& error) {
    ShowError(this, error.what());
    leave = false;
  }
  if (!leave && previous != nullptr) {
    // The page keeps the focus on the edit that does not parse; the selection stays with it.
    changingSelection_ = true;
    TreeView_Connections->setCurrentItem(previous);
    changingSelection_ = false;
    return;
  }
  try {
    ShowNode(current);
  } catch (const std::exception& error) {
    ShowError(this, error.what());
  }
  emit selectionChanged();
}

void TFrame_Connections::ShowNode(QTreeWidgetItem* node) {
  if (owner_ == nullptr) return;
  switch (NodeKind(node)) {
    case TreeNodeKind::Root: owner_->ShowSystemPage(); break;
    case TreeNodeKind::Unit: owner_->ShowUnitPage(UnitFrameOfNode(node)); break;
    case TreeNodeKind::Connection: break;
    case TreeNodeKind::None: owner_->ShowUnitPage(nullptr); break;
  }
}

// --- Connections ---

void TFrame_Connections::AddConnectionNode(QTreeWidgetItem* unitNode,
                                           const model::TRoutingPathTreeViewObj& path) {
  auto* node = new ConnectionItem(path);
  node->Path().AssociatedNode = nullptr;
  node->setText(0, QString::fromStdString(path.AsText()));
  unitNode->addChild(node);
}

void TFrame_Connections::ResolveAssociations() {
  // Names are unique among the units: one look-up per connection, not a walk over the units.
  const std::vector<QTreeWidgetItem*> units = GetUnitNodes();
  std::unordered_map<std::string, QTreeWidgetItem*> byName;
  for (QTreeWidgetItem* unit : units) byName.emplace(AsUnit(unit)->Unit().Name, unit);
  for (QTreeWidgetItem* owner : units) {
    for (int i = 0; i < owner->childCount(); ++i) {
      ConnectionItem* connection = AsConnection(owner->child(i));
      const auto found = byName.find(connection->Path().AssociatedName);
      if (found == byName.end()) continue;
      connection->Path().AssociatedNode = found->second;
      RefreshConnectionNode(connection);
    }
  }
}

void TFrame_Connections::RefreshConnectionNode(QTreeWidgetItem* node) {
  ConnectionItem* connection = AsConnection(node);
  if (connection == nullptr) return;
  model::TRoutingPathTreeViewObj& path = connection->Path();
  std::string caption = path.AsText();
  if (QTreeWidgetItem* associated = connection->Associated()) {
    const model::TK762Runit& unit = AsUnit(associated)->Unit();
    path.AssociatedName = NodeText(associated);
    path.AssociatedSerial = unit.StoredIdentity.SerialNumber;
    caption += " (" + path.AssociatedName + ")";
    if (unit.Edited.Configuration.RemoteAccess == 0)
      caption += SystemTexts::kRemoteAccessDisabled;
  } else {
    path.AssociatedName.clear();
    path.AssociatedSerial = -1;
  }
  node->setText(0, QString::fromStdString(caption));
}

void TFrame_Connections::RefreshUnitConnections(QTreeWidgetItem* unitNode) {
  if (unitNode == nullptr) return;
  for (QTreeWidgetItem* owner : GetUnitNodes())
    for (int i = 0; i < owner->childCount(); ++i)
      if (AsConnection(owner->child(i))->Associated() == unitNode)
        RefreshConnectionNode(owner->child(i));
}

void TFrame_Connections::WMUnitChanged(TFrame_Modem* page) {
  RefreshUnitConnections(FindUnitNodeByFrame(page));
}

}  // namespace ui
