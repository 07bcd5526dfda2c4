#pragma once
// "Association Connection" for an existing connection: the user picks the unit the connection
// reaches from the units it may belong to. A unit whose remote access is off can still be chosen;
// its row warns.

#include <QDialog>

#include <vector>

#include "ui/dialogs/unit_candidate.h"

class QPushButton;
class QTreeWidget;

namespace ui {

class TForm_ConnectionAssociation : public QDialog {
  Q_OBJECT

 public:
  explicit TForm_ConnectionAssociation(QWidget* parent = nullptr);

  // Lists the candidates (their names, and the warning where remote access is off); true when
  // there is at least one. Nothing is chosen until the user picks a row.
  bool LoadUnits(const std::vector<UnitCandidate>& candidates);
  // After the modal run: false only when OK closed the dialog; then SelectedNode() is the chosen
  // candidate's node.
  bool Cancelled() const { return Cancelled_; }
  QTreeWidgetItem* SelectedNode() const { return SelectedNode_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ListClick();
  void ListDblClick();

  QTreeWidget* ListBox_UnitList;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;
  QTreeWidgetItem* SelectedNode_ = nullptr;
  std::vector<UnitCandidate> Candidates;
  bool Cancelled_ = true;
};

}  // namespace ui
