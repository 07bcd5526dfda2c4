#pragma once
// Dragging a splitter's handle with the mouse, as a user widens or narrows its first pane.

#include <QPoint>
#include <QSplitter>
#include <QTest>

namespace uitest {

// Presses on the middle of the splitter's handle, moves it the distance along the splitter's
// orientation (positive: to the right or down) and releases it there.
inline void DragSplitter(QSplitter* splitter, int distance) {
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip = handle->rect().center();
  const QPoint to = grip + (splitter->orientation() == Qt::Horizontal ? QPoint(distance, 0)
                                                                      : QPoint(0, distance));
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, to);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
}

}  // namespace uitest
