/*
 * Carries out the system tree's connection, report, serial-exchange, Find and BER commands by
 * reaching into TFrame_Connections' nodes, pages and flags, and runs the over-radio session. The
 * session reaches the tree through this class's RadioSessionTree side: nodes are selected with the
 * tree's change guard raised, pages are shown through the tree's owner, and RemoteSession is
 * switched on and off. The tree reads that flag to refuse deletes and renames and to hand
 * selection changes to the session.
 */
#include "ui/system/system_connections.h"

#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <exception>
#include <string>

#include "ui/dialogs/connection_and_association_form.h"
#include "ui/dialogs/text_report_form.h"
#include "ui/dialogs/unit_list_form.h"
#include "ui/pages/modem_page.h"
#include "ui/pages/program_services.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_reports.h"
#include "ui/system/system_texts.h"
#include "ui/system/system_tree.h"
#include "ui/system/system_tree_items.h"
#include "ui/system/unit_exchange.h"
#include "ui/widgets/message_box.h"

namespace ui {

using systemtree::TreeNodeKind;

namespace {

constexpr std::string_view kNoUnitsToFind = "No units in configuration to find";

std::string NodeText(const QTreeWidgetItem* node) { return node->text(0).toStdString(); }

std::string NewConnectionText(int counter) {
  return "Connection(" + std::to_string(counter + 1) + ")";
}

}  // namespace

// The tree is the QObject parent, so this object goes with it; session_ is built after tree_,
// taking this object as its RadioSessionTree.
SystemConnections::SystemConnections(TFrame_Connections& tree)
    : QObject(&tree), tree_(tree), session_(*this) {
  // A change of the system's security reaches every unit: whether the system's applies, and the
  // encryption it gives.
  connect(&tree_.systemPage_, &TFrame_SystemConfig::securityChanged, this, [this] {
    try {
      // A security mode other than 0 makes every unit follow the system's security; the units are
      // then updated from the system settings.
      tree_.SetUseGlobalSecurity(tree_.systemPage_.GetSecurityMode() != 0);
      tree_.ApplySystemSettingsToUnits();
    } catch (const std::exception& error) {
      // An exception from the update is shown to the user rather than leaving the slot.
      ShowError(&tree_, error.what());
    }
  });
}

SystemConnections::~SystemConnections() = default;

// The root, a null node or any other kind has no unit, so callers get null and stop.
QTreeWidgetItem* SystemConnections::UnitNodeOf(QTreeWidgetItem* node) const {
  switch (tree_.NodeKind(node)) {
    case TreeNodeKind::Unit: return node;
    case TreeNodeKind::Connection: return node->parent();
    default: return nullptr;
  }
}

// --- Queries ---

std::vector<UnitCandidate> SystemConnections::GetAssociationCandidates(QTreeWidgetItem* node) const {
  std::vector<UnitCandidate> candidates;
  // For the root, own is null and every unit becomes a candidate.
  const QTreeWidgetItem* own = UnitNodeOf(node);
  for (QTreeWidgetItem* unitNode : tree_.GetUnitNodes()) {
    if (unitNode == own) continue;
    const model::TUnitConfiguration& c = tree_.AsUnit(unitNode)->Unit().Edited.Configuration;
    // The flag is set when the unit's edited RemoteAccess is 0, taken from the edited
    // configuration rather than a stored one.
    candidates.push_back({unitNode->text(0), c.UnitAddress, c.RemoteAccess == 0, unitNode});
  }
  return candidates;
}

model::TRoutingPath SystemConnections::GetPathBetweenUnits(QTreeWidgetItem* from,
                                                           QTreeWidgetItem* to) const {
  model::TRoutingPath path;
  const model::TK762Runit* a = tree_.UnitOfNode(from);
  const model::TK762Runit* b = tree_.UnitOfNode(to);
  // The path stays empty unless both nodes are unit nodes.
  if (a != nullptr && b != nullptr) model::TK762Runit::FindPathBetween(*a, *b, path);
  return path;
}

bool SystemConnections::IsDuplicatePath(QTreeWidgetItem* node,
                                        const model::TRoutingPath& path) const {
  QTreeWidgetItem* unitNode = UnitNodeOf(node);
  // With no unit there are no siblings to compare with, so the path passes.
  if (unitNode == nullptr) return true;
  for (int i = 0; i < unitNode->childCount(); ++i) {
    QTreeWidgetItem* other = unitNode->child(i);
    // The connection being edited may keep its own path.
    if (other == node) continue;
    // The first sibling whose path compares equal refuses the path.
    if (tree_.AsConnection(other)->Path().Compare(path) == 0) return false;
  }
  return true;
}

// --- Connections ---

bool SystemConnections::RunConnectionDialog(QTreeWidgetItem* unitNode,
                                            QTreeWidgetItem* connectionNode) {
  TForm_ConnectionAndAssociation dialog(tree_.window());
  dialog.SetPathCheck([this](QTreeWidgetItem* node, const model::TRoutingPath& path) {
    return IsDuplicatePath(node, path);
  });
  dialog.SetPathBetween([this](QTreeWidgetItem* from, QTreeWidgetItem* to) {
    return GetPathBetweenUnits(from, to);
  });
  // A null connection node is not a connection, so the dialog opens as a new connection of the
  // unit.
  ConnectionItem* existing = tree_.AsConnection(connectionNode);
  if (existing != nullptr) {
    dialog.ExecuteEdit(connectionNode, GetAssociationCandidates(unitNode), existing->Path().Path,
                       existing->Associated());
  } else {
    dialog.ExecuteNew(unitNode, GetAssociationCandidates(unitNode));
  }
  dialog.exec();
  if (dialog.Cancelled()) return false;
  // Only a node the tree still holds is taken.
  QTreeWidgetItem* associated = dialog.AssociationNode();
  const std::vector<QTreeWidgetItem*> units = tree_.GetUnitNodes();
  if (std::find(units.begin(), units.end(), associated) == units.end()) associated = nullptr;
  if (existing == nullptr) {
    // The caption comes from the counter: a counter of 0 gives "Connection(1)", and the next new
    // connection gets "Connection(2)".
    existing = new ConnectionItem(model::TRoutingPathTreeViewObj{});
    existing->setText(0, QString::fromStdString(NewConnectionText(tree_.ConnectionCounter)));
    ++tree_.ConnectionCounter;
    unitNode->addChild(existing);
    unitNode->setExpanded(true);
  }
  existing->Path().AssociatedNode = associated;
  existing->Path().Assign(dialog.Path());
  // The refresh comes last, so the caption, associated name and serial follow both the new
  // association and the new path.
  tree_.RefreshConnectionNode(existing);
  tree_.SetModified();
  return true;
}

bool SystemConnections::AddConnection(QTreeWidgetItem* node) {
  QTreeWidgetItem* unitNode = UnitNodeOf(node);
  // On the root or a null node no dialog opens and nothing changes.
  return unitNode != nullptr && RunConnectionDialog(unitNode, nullptr);
}

bool SystemConnections::EditConnection(QTreeWidgetItem* node) {
  if (tree_.NodeKind(node) != TreeNodeKind::Connection) return false;
  return RunConnectionDialog(node->parent(), node);
}

// --- Reports, exchange and Find ---

std::vector<UnitListUnit> SystemConnections::ListedUnits() const {
  std::vector<UnitListUnit> units;
  for (QTreeWidgetItem* unitNode : tree_.GetUnitNodes()) {
    // GetUnitNodes yields only unit nodes, so the dereference has a unit behind it.
    const model::TK762Runit& unit = *tree_.UnitOfNode(unitNode);
    units.push_back({{NodeText(unitNode), unit.Edited.Configuration.UnitAddress,
                      unit.StoredIdentity.SerialNumber},
                     unitNode});
  }
  return units;
}

bool SystemConnections::ReportNode(QTreeWidgetItem* node) {
  // Both reports take the program's operating mode names from the settings.
  const std::vector<std::string>& modes = tree_.services_.Settings().OperatingModeNames;
  std::unique_ptr<model::TSimpleReport> report;
  switch (tree_.NodeKind(node)) {
    case TreeNodeKind::Root: {
      std::vector<const model::TK762Runit*> units;
      for (QTreeWidgetItem* unitNode : tree_.GetUnitNodes())
        units.push_back(tree_.UnitOfNode(unitNode));
      report = systemreports::BuildSystemReport(
          tree_.GetSystemFileName(), tree_.systemPage_.GetSystemAddress(), units, modes);
      break;
    }
    case TreeNodeKind::Unit:
      report = systemreports::BuildUnitReport(*tree_.UnitOfNode(node), modes);
      break;
    // Connections and a null node get no report and no window.
    default: return false;
  }
  ShowTextReport(&tree_, std::move(report));
  return true;
}

bool SystemConnections::ExchangeSerialNumber(QTreeWidgetItem* node) {
  TFrame_Modem* page = tree_.UnitFrameOfNode(node);
  // An exchange needs a unit page and at least one other unit.
  if (page == nullptr || tree_.UnitCount() < 2) return false;
  TForm_UnitList list(tree_.window());
  const QString caption = QStringLiteral("Exchange '%1' SN with").arg(node->text(0));
  list.LoadUnits(caption, ListedUnits(), {page->Unit().StoredIdentity.SerialNumber});
  // With no unit to choose the list is not worth showing.
  if (list.ListedCount() == 0) return false;
  if (list.exec() != QDialog::Accepted) return false;
  TFrame_Modem* other = tree_.UnitFrameOfNode(list.SelectedNode());
  // Choosing nothing, or the same unit, leaves both serial numbers as they were.
  if (other == nullptr || other == page) return false;
  if (!unit_exchange::ConfirmExchangeSerialNumbers(*page, *other)) return false;
  unit_exchange::ExchangeSerialNumbers(*page, *other);
  // Both serial numbers changed, so the connections that reach either unit rewrite their stored
  // serial and caption.
  tree_.RefreshUnitConnections(node);
  tree_.RefreshUnitConnections(list.SelectedNode());
  tree_.SetModified();
  return true;
}

bool SystemConnections::Find() {
  TForm_UnitList list(tree_.window());
  // LoadUnits returns how many units it listed; with none, the user is told and no list opens.
  if (list.LoadUnits(QString(), ListedUnits()) == 0) {
    ShowInformation(tree_.window(), kNoUnitsToFind);
    return false;
  }
  if (list.exec() != QDialog::Accepted || list.SelectedNode() == nullptr) return false;
  // False when the selection does not end on the node, as when the current unit page refuses to be
  // left and the tree puts the selection back.
  return tree_.SelectNode(list.SelectedNode());
}

bool SystemConnections::RunBER(QTreeWidgetItem* connection) {
  ConnectionItem* item = tree_.AsConnection(connection);
  if (item == nullptr) return false;
  TFrame_Modem* page = tree_.UnitFrameOfNode(connection->parent());
  // The test runs on the page of the connection's own unit, along the connection's path.
  return page != nullptr && tree_.commands_.RunBER(*page, item->Path().Path);
}

// --- The over-radio session ---

bool SystemConnections::ConnectRemote(QTreeWidgetItem* connection) {
  ConnectionItem* item = tree_.AsConnection(connection);
  // Only one session runs at a time; a second request is ignored.
  if (item == nullptr || session_.Active()) return false;
  if (item->Associated() == nullptr) {
    ShowInformation(DialogParent(), SystemTexts::kAssociateToConfigure);
    return false;
  }
  QTreeWidgetItem* localNode = connection->parent();
  QTreeWidgetItem* remoteNode = item->Associated();
  SessionConnection c;
  c.connection = connection;
  c.localNode = localNode;
  // UnitFrameOfNode builds a unit's page on first use, so both pages exist before Connect sees
  // them.
  c.local = tree_.UnitFrameOfNode(localNode);
  c.remoteNode = remoteNode;
  c.remote = tree_.UnitFrameOfNode(remoteNode);
  c.path = item->Path().Path;
  return session_.Connect(c);
}

void SystemConnections::SessionNodeChosen(QTreeWidgetItem* node) {
  // Yes ended the session and the node the user chose stays, shown.
  session_.LeaveForNode(node);
}

// With ask set the user may keep a session whose hang-up failed, and the caller's action then
// stops.
bool SystemConnections::EndSessionFirst() { return session_.Disconnect(true); }

// --- The tree's side of the session ---

TFrame_Modem* TFrame_Connections::SessionRemotePage() { return connections_->Session().RemotePage(); }

void TFrame_Connections::DisconnectSessionWithoutAsking() {
  // A changed link leaves no choice: the user is not asked to keep the session.
  connections_->Session().Disconnect(false);
}

void TFrame_Connections::ReportLocalModemMismatch(bool compareSerial) {
  // During a session the session reports the mismatch and may end itself; otherwise the unit side
  // reports it.
  if (connections_->Session().Active())
    connections_->Session().ReportLocalModemMismatch(compareSerial);
  else
    SystemUnits::ReportLocalModemMismatch(compareSerial);
}

// --- RadioSessionTree ---

QWidget* SystemConnections::DialogParent() { return tree_.window(); }

void SystemConnections::SelectNode(QTreeWidgetItem* node, bool show) {
  MakeCurrent(node);
  if (node != nullptr && node == session_.ConnectionNode()) {
    // A click makes its row current first and then highlights it, after the question it raised:
    // the session's connection is selected once more when that click is done with.
    QTimer::singleShot(0, this, [this] { MakeCurrent(session_.ConnectionNode()); });
  }
  // A connection node shows no page; a unit node shows its page and the root the system settings.
  if (show) tree_.ShowNode(node);
  // Listeners learn of the change even when nothing is shown.
  emit tree_.selectionChanged();
}

// Current and highlighted, as the session's own move: no question, no page shown.
void SystemConnections::MakeCurrent(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  // The previous guard value is put back, so a call made inside another guarded change leaves the
  // guard raised for it; while the guard is up, CurrentNodeChanged returns at once.
  const bool changing = tree_.changingSelection_;
  tree_.changingSelection_ = true;
  tree_.TreeView_Connections->setCurrentItem(node);
  tree_.changingSelection_ = changing;
}

void SystemConnections::ShowPage(TFrame_Modem& page) {
  // With no main window attached, nothing is shown.
  if (tree_.owner_ != nullptr) tree_.owner_->ShowUnitPage(&page);
}

void SystemConnections::Repaint() { tree_.window()->repaint(); }

void SystemConnections::RemoteConnected() {
  // With the flag set, the tree refuses Delete and renames and sends each selection change to the
  // session.
  tree_.RemoteSession = true;
  emit remoteConnected();
}

void SystemConnections::RemoteDisconnected() {
  // Clearing the flag gives Delete, renames and ordinary selection back to the tree.
  tree_.RemoteSession = false;
  emit remoteDisconnected();
}

}  // namespace ui
