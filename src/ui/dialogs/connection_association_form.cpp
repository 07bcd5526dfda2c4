/*
 * Lets the user pick, from a list of candidate units, the one an existing connection reaches.
 * LoadUnits fills the list and clears the earlier choice; each row stores its index into
 * Candidates, and a selection change looks that index up and records the candidate's node. OK, or
 * a double-click on a selected row, closes the dialog as accepted. showEvent resets Cancelled_
 * each time the dialog appears, so LoadUnits runs before the modal run and Cancelled() and
 * SelectedNode() are read after it.
 */
#include "ui/dialogs/connection_association_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/dialogs/routing_texts.h"
#include "ui/widgets/dialog_frame.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

constexpr int kMinimumWidth = 250;
constexpr int kMinimumHeight = 220;
constexpr int kNameWidth = 201;
// Each row keeps its index into Candidates under this role of column 0; ListClick reads it back to
// find the node.
constexpr int kCandidateRole = Qt::UserRole;
constexpr int kListMargins = 60;
constexpr int kStartHeight = 260;

}  // namespace

TForm_ConnectionAssociation::TForm_ConnectionAssociation(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_ConnectionAssociation");
  SetDialogFrame(this);
  setWindowTitle(tr(RoutingTexts::kAssociationCaption));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  ListBox_UnitList = new QTreeWidget(this);
  ListBox_UnitList->setObjectName("ListBox_UnitList");
  ListBox_UnitList->setAccessibleName(tr(RoutingTexts::kUnits));
  ListBox_UnitList->setRootIsDecorated(false);
  ListBox_UnitList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListBox_UnitList->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox_UnitList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Column 1 has no heading; it holds the remote-access warning on the rows that need it, and
  // stretches to the dialog's width.
  ListBox_UnitList->setHeaderLabels({tr(RoutingTexts::kUnitName), QString()});
  ListBox_UnitList->setColumnWidth(0, kNameWidth);
  ListBox_UnitList->header()->setStretchLastSection(true);
  Button_OK = MakeButton(this, "Button_OK", tr(RoutingTexts::kOK));
  Button_OK->setDefault(true);
  Button_Cancel = MakeButton(this, "Button_Cancel", tr(RoutingTexts::kCancel));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox_UnitList);
  layout->addLayout(ButtonRow({Button_OK, Button_Cancel}));
  // Room for a name and the whole warning at first.
  const int warning = ListBox_UnitList->fontMetrics().horizontalAdvance(tr(RoutingTexts::kRemoteAccessDisabled));
  // For example, a warning text 180 px wide gives a first width of 201 + 180 + 60 = 441 px.
  resize(kNameWidth + warning + kListMargins, kStartHeight);
  Rescale::RescaleForm(this);

  // Selection changes, by mouse or keyboard, drive OK's enabled state and the recorded node.
  connect(ListBox_UnitList, &QTreeWidget::itemSelectionChanged, this,
          &TForm_ConnectionAssociation::ListClick);
  connect(ListBox_UnitList, &QTreeWidget::itemDoubleClicked, this,
          &TForm_ConnectionAssociation::ListDblClick);
  // Only this path clears Cancelled_; Cancel, Escape and the close box leave it true as showEvent
  // set it.
  connect(Button_OK, &QPushButton::clicked, this, [this] {
    Cancelled_ = false;
    accept();
  });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm_ConnectionAssociation::LoadUnits(const std::vector<UnitCandidate>& candidates) {
  // OK stays off until ListClick has recorded a selected row's node, so OK cannot close the dialog
  // on the previous run's choice.
  Button_OK->setEnabled(false);
  // A node of an earlier use may be gone from the tree by now.
  SelectedNode_ = nullptr;
  // Blocking keeps clear() and the new rows from calling ListClick while Candidates is being
  // replaced; the earlier blocking state is kept and restored, not simply lifted.
  const bool blocked = ListBox_UnitList->blockSignals(true);
  ListBox_UnitList->clear();
  // The copy outlives the caller's vector, and the row indices stored below point into it.
  Candidates = candidates;
  for (std::size_t i = 0; i < Candidates.size(); ++i) {
    auto* row = new QTreeWidgetItem(ListBox_UnitList);
    row->setText(0, Candidates[i].name);
    if (Candidates[i].remoteAccessDisabled) row->setText(1, tr(RoutingTexts::kRemoteAccessDisabled));
    // For example, the third candidate's row stores 2, so ListClick reads Candidates[2].node.
    row->setData(0, kCandidateRole, static_cast<int>(i));
  }
  ListBox_UnitList->blockSignals(blocked);
  // An empty list returns false: the dialog would offer nothing to choose.
  return !Candidates.empty();
}

void TForm_ConnectionAssociation::showEvent(QShowEvent* event) {
  // Reset on every show, so a dialog reused after an accepted run reports cancelled unless OK is
  // pressed again.
  Cancelled_ = true;
  QDialog::showEvent(event);
}

void TForm_ConnectionAssociation::ListClick() {
  const QList<QTreeWidgetItem*> selected = ListBox_UnitList->selectedItems();
  // An empty selection disables OK but keeps the node that was chosen before.
  Button_OK->setEnabled(!selected.isEmpty());
  if (selected.isEmpty()) return;
  const int index = selected.front()->data(0, kCandidateRole).toInt();
  SelectedNode_ = Candidates[static_cast<std::size_t>(index)].node;
}

void TForm_ConnectionAssociation::ListDblClick() {
  // A double-click accepts only when a row is selected; going through OK's click also clears
  // Cancelled_.
  if (Button_OK->isEnabled()) Button_OK->click();
}

}  // namespace ui
