/*
 * Installs a delegate on the list that paints each cell as the style does, then draws a line along
 * the cell's right and bottom edges in the palette's mid colour.
 */
#include "ui/widgets/grid_lines.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace ui {
namespace {

class GridLinesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep the pen change from reaching later painting.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect cell = option.rect;
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
  }
};

}  // namespace

void ShowGridLines(QAbstractItemView* list) { list->setItemDelegate(new GridLinesDelegate(list)); }

}  // namespace ui
