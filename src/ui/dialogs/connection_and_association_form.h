#pragma once
// "Association Connection" for a new or edited connection of the system tree: the unit the
// connection reaches (or none) and the path to it. A path is accepted only with a destination,
// without repeated addresses, and when the tree's check allows it (no other connection of the
// unit has the same path).

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

#include "model/routing/routing_paths.h"
#include "ui/dialogs/unit_candidate.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ui {

class TFrame_Routing;

class TForm_ConnectionAndAssociation : public QDialog {
  Q_OBJECT

 public:
  // True when the path is allowed for a connection of the node the dialog was opened for.
  using PathCheck = std::function<bool(QTreeWidgetItem* node, const model::TRoutingPath& path)>;
  // The path along which the first unit reaches the second; empty when there is none.
  using PathBetween = std::function<model::TRoutingPath(QTreeWidgetItem* from, QTreeWidgetItem* to)>;

  explicit TForm_ConnectionAndAssociation(QWidget* parent = nullptr);

  // Prepares a new connection of the unit `node`: the candidates and "-- No Unit --", the empty
  // path, nothing chosen, OK disabled. True when there is at least one candidate.
  bool ExecuteNew(QTreeWidgetItem* node, const std::vector<UnitCandidate>& candidates);
  // Prepares the edit of a connection: as ExecuteNew with the connection's node, then its path,
  // and its associated unit (null: none) selected and chosen.
  bool ExecuteEdit(QTreeWidgetItem* connectionNode, const std::vector<UnitCandidate>& candidates,
                   const model::TRoutingPath& path, QTreeWidgetItem* associatedNode);
  void SetPathCheck(PathCheck check) { PathCheck_ = std::move(check); }
  void SetPathBetween(PathBetween between) { PathBetween_ = std::move(between); }

  // After the modal run: false only when OK closed the dialog; then the chosen unit's node (null
  // for no unit) and the path.
  bool Cancelled() const { return Cancelled_; }
  QTreeWidgetItem* AssociationNode() const { return AssociationNode_; }
  model::TRoutingPath Path() const;

  TFrame_Routing* Frame() const { return Frame_Routing; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void FillList();
  void ListClick();
  void ListDblClick();
  void PathCheckRun();
  void ColumnClick(int column);
  const UnitCandidate* CandidateOf(const QTreeWidgetItem* row) const;

  QTreeWidget* ListView_Units;
  TFrame_Routing* Frame_Routing;
  QLabel* Label_Error;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;

  std::vector<UnitCandidate> Candidates;
  QTreeWidgetItem* Node_ = nullptr;
  QTreeWidgetItem* AssociationNode_ = nullptr;
  std::array<bool, 3> SortAscending_{true, true, true};
  int SortColumn_ = 0;
  PathCheck PathCheck_;
  PathBetween PathBetween_;
  bool Cancelled_ = true;
  bool updating_ = false;
};

}  // namespace ui
