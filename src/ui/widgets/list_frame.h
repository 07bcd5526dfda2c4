#pragma once
// A report list that sorts by the column whose header is clicked, each click on a column turning
// its order round (the first click sorts descending), and tells its owner of every change of the
// selected row (a click, the keys, the accessibility interface) and of double clicks. Texts
// compare character by character; an owner with a column of its own kind (numbers) gives its own
// comparison.

#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

class TFrame_List : public QWidget {
  Q_OBJECT

 public:
  // Negative, 0 or positive as row a comes before, with or after row b in ascending order.
  using ColumnCompare = std::function<int(const QTreeWidgetItem* a, const QTreeWidgetItem* b,
                                          int column)>;

  explicit TFrame_List(QWidget* parent = nullptr);

  QTreeWidget* ListView() const { return ListView_; }

  // Adds a row with the caption in column 0 and the sub-items in the columns after it, with data
  // kept for the owner; returns the row.
  QTreeWidgetItem* AddRow(const QString& caption, const QStringList& subItems,
                          const QVariant& rowData = {});
  // The data stored with a row.
  static QVariant RowData(const QTreeWidgetItem* row);
  // Empties the list and forgets the sort directions.
  void Clear();

  // Sorts by the column as a click on its header does: its direction turns round first.
  void ColumnClick(int column);
  int SortColumn() const { return SortColumn_; }
  bool SortAscending(int column) const;
  int ColumnCount() const { return ColumnCount_; }

  // The comparison of the owner; without one every column compares its texts.
  void SetCompare(ColumnCompare compare) { Compare_ = std::move(compare); }
  // The frame's own comparison: column 0 the captions, column n the n-th sub-item, character by
  // character.
  static int CompareTexts(const QTreeWidgetItem* a, const QTreeWidgetItem* b, int column);

 signals:
  void OnSelectionChange();
  void OnDblClick();

 private:
  void Sort();

  QTreeWidget* ListView_;
  int ColumnCount_ = 0;
  int SortColumn_ = 0;
  std::vector<std::uint8_t> SortAscending_{1};
  ColumnCompare Compare_;
};

}  // namespace ui
