/*
 * Implements the dialog that ties a connection node of the tree to a unit and to the routing path
 * that reaches it. The caller passes the candidates. Two optional callbacks, PathBetween_ to
 * propose a path between nodes and PathCheck_ to reject a path, come from outside, and the dialog
 * only keeps the node pointers. Selecting a list row proposes a path in the routing frame, and
 * every change in the frame reruns the check. OK is enabled only while the path is allowed, names
 * a destination and has no duplicates. The updating_ flag keeps ListClick quiet while the code
 * fills, selects or sorts the list.
 */
#include "ui/dialogs/connection_and_association_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

#include "ui/dialogs/routing_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/list_sorting.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/rescale.h"
#include "ui/widgets/routing_frame.h"

namespace ui {

namespace {

constexpr int kMinimumWidth = 250;
constexpr int kMinimumHeight = 220;
constexpr int kNameWidth = 201;
constexpr int kAddrWidth = 40;
constexpr int kNameColumn = 0;
constexpr int kAddrColumn = 1;
// Each row keeps its candidate's index in Candidates under this role, so sorting the rows does not
// break the link. The closing no-unit row keeps kNoUnitRow.
constexpr int kCandidateRole = Qt::UserRole;
constexpr int kNoUnitRow = -1;

}  // namespace

TForm_ConnectionAndAssociation::TForm_ConnectionAndAssociation(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_ConnectionAndAssociation");
  SetDialogFrame(this);
  setWindowTitle(tr(RoutingTexts::kAssociationCaption));
  BuildControls();
  // Never smaller than the path editor needs, so that no entry is squeezed.
  setMinimumSize(minimumSizeHint().expandedTo(QSize(kMinimumWidth, kMinimumHeight)));
  Rescale::RescaleForm(this);

  // The path check and the path between units are the tree's: a failure there is shown and the
  // dialog stays usable.
  connect(ListView_Units, &QTreeWidget::itemSelectionChanged, this, [this] {
    try {
      ListClick();
    } catch (const std::exception& error) {
      ShowError(this, error.what());
    }
  });
  connect(ListView_Units, &QTreeWidget::itemDoubleClicked, this,
          &TForm_ConnectionAndAssociation::ListDblClick);
  connect(ListView_Units->header(), &QHeaderView::sectionClicked, this,
          &TForm_ConnectionAndAssociation::ColumnClick);
  connect(Frame_Routing, &TFrame_Routing::OnChange, this, [this] {
    try {
      PathCheckRun();
    } catch (const std::exception& error) {
      ShowError(this, error.what());
    }
  });
  // Only this handler clears Cancelled_, which showEvent sets on every showing. Cancel, Escape and
  // the close box therefore leave it set.
  connect(Button_OK, &QPushButton::clicked, this, [this] {
    Cancelled_ = false;
    accept();
  });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_ConnectionAndAssociation::BuildControls() {
  ListView_Units = new QTreeWidget(this);
  ListView_Units->setObjectName("ListView_Units");
  ListView_Units->setAccessibleName(tr(RoutingTexts::kUnits));
  ListView_Units->setRootIsDecorated(false);
  ListView_Units->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Units->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Units->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The third, unnamed column holds the remote-access and no-unit notes, and it stretches to fill
  // the remaining width.
  ListView_Units->setHeaderLabels({tr(RoutingTexts::kUnitName), tr(RoutingTexts::kAddr), QString()});
  ListView_Units->setColumnWidth(kNameColumn, kNameWidth);
  ListView_Units->setColumnWidth(kAddrColumn, kAddrWidth);
  ListView_Units->header()->setStretchLastSection(true);
  ListView_Units->header()->setSectionsClickable(true);
  Frame_Routing = new TFrame_Routing(this);
  Label_Error = new QLabel(this);
  Label_Error->setObjectName("Label_Error");
  Label_Error->setTextFormat(Qt::PlainText);
  Button_OK = new QPushButton(tr(RoutingTexts::kOK), this);
  Button_OK->setObjectName("Button_OK");
  Button_OK->setDefault(true);
  Button_Cancel = new QPushButton(tr(RoutingTexts::kCancel), this);
  Button_Cancel->setObjectName("Button_Cancel");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label_Error, 1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListView_Units, 1);
  layout->addWidget(Frame_Routing);
  layout->addLayout(buttons);
}

bool TForm_ConnectionAndAssociation::ExecuteNew(QTreeWidgetItem* node,
                                                const std::vector<UnitCandidate>& candidates) {
  // The node pointers are stored, not owned. The caller must keep them alive while the dialog is
  // in use.
  Node_ = node;
  // Nothing of an earlier use is kept: its unit's node may be gone from the tree by now.
  AssociationNode_ = nullptr;
  Button_OK->setEnabled(false);
  Label_Error->clear();
  Candidates = candidates;
  FillList();
  // A connection path names no port: the choice is hidden and left at RS232.
  Frame_Routing->SetPortIndex(0);
  Frame_Routing->SetPortEnabled(false);
  Frame_Routing->SetPortVisible(false);
  Frame_Routing->SetFirstRepeaterZero(true);
  Frame_Routing->SetPath(model::TRoutingPath{});
  // Returns false when there are no candidates; the list then holds only the no-unit row.
  return !Candidates.empty();
}

bool TForm_ConnectionAndAssociation::ExecuteEdit(QTreeWidgetItem* connectionNode,
                                                 const std::vector<UnitCandidate>& candidates,
                                                 const model::TRoutingPath& path,
                                                 QTreeWidgetItem* associatedNode) {
  // ExecuteNew resets the list and the frame first, and the stored path then replaces the empty
  // one.
  const bool any = ExecuteNew(connectionNode, candidates);
  Frame_Routing->SetPath(path);
  // updating_ stops setCurrentItem from running ListClick, which would otherwise replace the
  // stored path with a proposed one.
  updating_ = true;
  for (int i = 0; i < ListView_Units->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListView_Units->topLevelItem(i);
    const UnitCandidate* candidate = CandidateOf(row);
    const QTreeWidgetItem* rowNode = candidate != nullptr ? candidate->node : nullptr;
    // A null associatedNode matches the no-unit row, because that row's candidate is null.
    if (rowNode == associatedNode) {
      ListView_Units->setCurrentItem(row);
      AssociationNode_ = associatedNode;
      break;
    }
  }
  updating_ = false;
  return any;
}

void TForm_ConnectionAndAssociation::FillList() {
  updating_ = true;
  ListView_Units->clear();
  for (std::size_t i = 0; i < Candidates.size(); ++i) {
    const UnitCandidate& candidate = Candidates[i];
    auto* row = new QTreeWidgetItem(ListView_Units);
    row->setText(kNameColumn, candidate.name);
    if (candidate.unitAddress >= 1) row->setText(kAddrColumn, QString::number(candidate.unitAddress));
    if (candidate.remoteAccessDisabled) row->setText(2, tr(RoutingTexts::kRemoteAccessDisabled));
    row->setData(kNameColumn, kCandidateRole, static_cast<int>(i));
  }
  // The no-unit row is added last, after every candidate.
  auto* none = new QTreeWidgetItem(ListView_Units);
  none->setText(kNameColumn, tr(RoutingTexts::kNoUnit));
  none->setText(2, tr(RoutingTexts::kNoAssociatedUnit));
  none->setData(kNameColumn, kCandidateRole, kNoUnitRow);
  updating_ = false;
}

const UnitCandidate* TForm_ConnectionAndAssociation::CandidateOf(const QTreeWidgetItem* row) const {
  const int index = row->data(kNameColumn, kCandidateRole).toInt();
  // Any index out of range, including kNoUnitRow, gives null. Null is how the no-unit row is
  // recognised.
  return index >= 0 && index < static_cast<int>(Candidates.size())
             ? &Candidates[static_cast<std::size_t>(index)]
             : nullptr;
}

model::TRoutingPath TForm_ConnectionAndAssociation::Path() const { return Frame_Routing->GetPath(); }

void TForm_ConnectionAndAssociation::showEvent(QShowEvent* event) {
  // Cancelled_ starts true at each showing, so any close other than OK reports a cancel.
  Cancelled_ = true;
  QDialog::showEvent(event);
}

// Choosing a unit proposes the path to it: the one the tree knows, or the unit's address alone.
void TForm_ConnectionAndAssociation::ListClick() {
  if (updating_) return;
  const QList<QTreeWidgetItem*> selected = ListView_Units->selectedItems();
  // With nothing selected, OK is disabled and the frame is left as it is.
  if (selected.isEmpty()) {
    Button_OK->setEnabled(false);
    return;
  }
  Button_OK->setEnabled(true);
  const UnitCandidate* candidate = CandidateOf(selected.front());
  AssociationNode_ = candidate != nullptr ? candidate->node : nullptr;
  model::TRoutingPath path;
  // No path is requested for the no-unit row or when no PathBetween_ is set, so the path stays
  // empty.
  if (AssociationNode_ != nullptr && PathBetween_) path = PathBetween_(Node_, AssociationNode_);
  Frame_Routing->SetPath(path);
  const int address = candidate != nullptr ? candidate->unitAddress : 0;
  // An empty proposal for a unit with an address from 1 to 127 gets that address as its
  // destination. For example, unit 12 with no known path gets destination 12.
  if (model::RoutingPaths::PathLength(path) == 0 && address >= 1 && address <= 127)
    Frame_Routing->EnterDestination(address);
  // PathCheckRun has the last word on OK and may disable it again after the enable above.
  PathCheckRun();
}

void TForm_ConnectionAndAssociation::ListDblClick() {
  // A double-click acts as OK only while OK is enabled, so it cannot accept a path the check
  // refused.
  if (Button_OK->isEnabled()) Button_OK->click();
}

// The tree is asked first, so that a check that fails leaves OK as it was.
void TForm_ConnectionAndAssociation::PathCheckRun() {
  // Without a PathCheck_, every path is allowed.
  const bool allowed = !PathCheck_ || PathCheck_(Node_, Frame_Routing->GetPath());
  // OK also needs a destination above 0 and an empty DuplicateSet.
  Button_OK->setEnabled(allowed && Frame_Routing->GetDestinationAddress() > 0 &&
                        Frame_Routing->DuplicateSet().none());
  Label_Error->setText(allowed ? QString() : tr(RoutingTexts::kIdenticalPath));
}

// Each click on a column turns its order round; every column starts ascending, so the first
// click sorts it descending.
void TForm_ConnectionAndAssociation::ColumnClick(int column) {
  // SortAscending_ holds one flag per sortable column, and clicks on any other section are
  // ignored.
  if (column < 0 || column >= static_cast<int>(SortAscending_.size())) return;
  SortColumn_ = column;
  bool& ascending = SortAscending_[static_cast<std::size_t>(column)];
  ascending = !ascending;
  // updating_ keeps the reordering from being handled as a user selection.
  updating_ = true;
  SortTopLevelRows(ListView_Units, [column, ascending](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    int order = 0;
    if (column == kAddrColumn) {
      const int x = ColumnNumber(a, column);
      const int y = ColumnNumber(b, column);
      // (x > y) - (x < y) yields -1, 0 or 1. For example, 3 against 12 gives -1, so 3 sorts first
      // when ascending.
      order = (x > y) - (x < y);
    } else {
      // The comparison is case-sensitive, by character code, so every upper-case letter sorts
      // before any lower-case letter.
      order = QString::compare(a->text(column), b->text(column), Qt::CaseSensitive);
    }
    // Descending order inverts the test, not the operands, so with order > 0 the larger value
    // comes first.
    return ascending ? order < 0 : order > 0;
  });
  updating_ = false;
}

}  // namespace ui
