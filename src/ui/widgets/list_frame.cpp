/*
 * Wraps a single-selection, read-only QTreeWidget that fills the frame and sorts its own top-level
 * rows. AddRow stores the owner's data under Qt::UserRole in column 0 and grows the per-column
 * direction flags. A header click flips the flag of the clicked column and sorts again through
 * SortTopLevelRows, using either the owner's comparison or CompareTexts. Selection changes and
 * double clicks are passed on as the frame's own signals.
 */
#include "ui/widgets/list_frame.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/widgets/list_sorting.h"
#include "ui/widgets/rescale.h"

namespace ui {

namespace {

constexpr int kDataRole = Qt::UserRole;

}  // namespace

TFrame_List::TFrame_List(QWidget* parent) : QWidget(parent) {
  setObjectName("Frame_List");
  ListView_ = new QTreeWidget(this);
  ListView_->setObjectName("ListView");
  ListView_->setRootIsDecorated(false);
  ListView_->setItemsExpandable(false);
  ListView_->setUniformRowHeights(true);
  ListView_->setAllColumnsShowFocus(true);
  ListView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_->setAlternatingRowColors(true);
  ListView_->header()->setSectionsClickable(true);
  // The tree's own sorting is not enabled here; the order comes only from Sort.
  ListView_->header()->setSortIndicatorShown(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListView_);
  Rescale::RescaleFrame(this);

  connect(ListView_, &QTreeWidget::itemSelectionChanged, this, &TFrame_List::OnSelectionChange);
  connect(ListView_, &QTreeWidget::itemDoubleClicked, this, [this] { emit OnDblClick(); });
  connect(ListView_->header(), &QHeaderView::sectionClicked, this, &TFrame_List::ColumnClick);
}

QTreeWidgetItem* TFrame_List::AddRow(const QString& caption, const QStringList& subItems,
                                     const QVariant& rowData) {
  auto* row = new QTreeWidgetItem(ListView_);
  row->setText(0, caption);
  for (int i = 0; i < subItems.size(); ++i) row->setText(i + 1, subItems[i]);
  row->setData(0, kDataRole, rowData);
  // ColumnCount_ counts sub-item columns without the caption, so SortAscending_ holds one more
  // flag, for column 0. Example: two sub-items give ColumnCount_ 2 and three flags.
  const int columns = static_cast<int>(subItems.size());
  if (columns > ColumnCount_) {
    SortAscending_.resize(static_cast<std::size_t>(columns) + 1, 1);
    ColumnCount_ = columns;
  }
  return row;
}

QVariant TFrame_List::RowData(const QTreeWidgetItem* row) {
  return row ? row->data(0, kDataRole) : QVariant();
}

void TFrame_List::Clear() {
  ListView_->clear();
  ColumnCount_ = 0;
  // One ascending flag is left for column 0; SortColumn_ keeps its value.
  SortAscending_.assign(1, 1);
}

bool TFrame_List::SortAscending(int column) const {
  const auto at = static_cast<std::size_t>(column);
  // A column with no flag, a negative one included, counts as ascending.
  return column < 0 || at >= SortAscending_.size() || SortAscending_[at] != 0;
}

void TFrame_List::ColumnClick(int column) {
  if (column < 0) return;
  const auto at = static_cast<std::size_t>(column);
  // A column that no row has reached yet keeps a direction too.
  if (at >= SortAscending_.size()) SortAscending_.resize(at + 1, 1);
  SortColumn_ = column;
  // Every new flag starts at 1, so the first click on a column sets it to 0 and sorts descending.
  SortAscending_[at] = SortAscending_[at] != 0 ? 0 : 1;
  Sort();
}

int TFrame_List::CompareTexts(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int column) {
  return QString::compare(a->text(column), b->text(column), Qt::CaseSensitive);
}

void TFrame_List::Sort() {
  const int column = SortColumn_;
  const bool ascending = SortAscending(column);
  const ColumnCompare compare = Compare_ ? Compare_ : ColumnCompare(&TFrame_List::CompareTexts);
  SortTopLevelRows(ListView_, [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    // For descending order the arguments are swapped rather than the result negated, so equal rows
    // still compare as not less and keep their order in the stable sort.
    return ascending ? compare(a, b, column) < 0 : compare(b, a, column) < 0;
  });
}

}  // namespace ui
