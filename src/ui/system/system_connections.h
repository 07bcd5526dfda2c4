#pragma once
// What the system tree does with its connections and across its units: connections added and
// edited with their association and path (no path twice under one unit), the over-radio session
// on a connection, the reports, the serial-number exchange and Find. It works on the tree's
// nodes and pages (TFrame_Connections lets it), and holds the session, whose parts the tree then
// keeps (Delete refused, the system cleared only after the session ends).

#include <QObject>

#include <memory>
#include <vector>

#include "model/routing/routing_paths.h"
#include "ui/dialogs/unit_candidate.h"
#include "ui/dialogs/unit_list_form.h"
#include "ui/system/radio_session.h"

class QTreeWidgetItem;

namespace ui {

class TFrame_Connections;
class TFrame_Modem;

class SystemConnections : public QObject, private RadioSessionTree {
  Q_OBJECT

 public:
  explicit SystemConnections(TFrame_Connections& tree);
  ~SystemConnections() override;

  // --- Queries of the connection dialog ---

  // The units a connection of the node (a unit, or a connection of it) may reach: every other
  // unit, in tree order.
  std::vector<UnitCandidate> GetAssociationCandidates(QTreeWidgetItem* node) const;
  // The path along which the first unit reaches the second by their configurations; empty unless
  // both are unit nodes.
  model::TRoutingPath GetPathBetweenUnits(QTreeWidgetItem* from, QTreeWidgetItem* to) const;
  // Whether the path is allowed for a connection of the node (a unit, or a connection being
  // edited): not when another connection of the same unit has the same path.
  bool IsDuplicatePath(QTreeWidgetItem* node, const model::TRoutingPath& path) const;

  // --- Commands ---

  // "Add Connection" on a unit or one of its connections; "Edit Connection" on a connection.
  // True when the tree changed.
  bool AddConnection(QTreeWidgetItem* node);
  bool EditConnection(QTreeWidgetItem* node);
  // "Report": the system report on the root, a unit's summary on a unit, each in a new window.
  bool ReportNode(QTreeWidgetItem* node);
  // "Exchange Serial Number" on a unit: the unit to exchange with from the unit list (shown only
  // when it lists one), the question, then the exchange.
  bool ExchangeSerialNumber(QTreeWidgetItem* node);
  // Find: a unit from the unit list, selected and shown.
  bool Find();
  // "BER Test" on a connection: the bit error rate test of its unit along its path.
  bool RunBER(QTreeWidgetItem* connection);

  // --- The over-radio session ---

  RadioSession& Session() { return session_; }
  // "Configure Over Radio" / "Remote Config" on a connection with an associated unit.
  bool ConnectRemote(QTreeWidgetItem* connection);
  // The user chose another node while the session runs.
  void SessionNodeChosen(QTreeWidgetItem* node);
  // Before New, Open, a recent file or a dropped file: a running session is ended first (the
  // user may keep it, and then the action stops). True when no session runs.
  bool EndSessionFirst();

 signals:
  void remoteConnected();
  void remoteDisconnected();
  // The context menu's "Remote Config" and "Disconnect": run as the main window's commands.
  void remoteConfigRequested();
  void disconnectRequested();
  // The context menu's "BER", run as the main window's BER Test.
  void berRequested();

 private:
  // RadioSessionTree.
  QWidget* DialogParent() override;
  void SelectNode(QTreeWidgetItem* node, bool show) override;
  void ShowPage(TFrame_Modem& page) override;
  void Repaint() override;
  void RemoteConnected() override;
  void RemoteDisconnected() override;

  void MakeCurrent(QTreeWidgetItem* node);
  QTreeWidgetItem* UnitNodeOf(QTreeWidgetItem* node) const;
  // The system's units as the unit list shows them, in tree order.
  std::vector<UnitListUnit> ListedUnits() const;
  bool RunConnectionDialog(QTreeWidgetItem* unitNode, QTreeWidgetItem* connectionNode);

  TFrame_Connections& tree_;
  RadioSession session_;
};

}  // namespace ui
