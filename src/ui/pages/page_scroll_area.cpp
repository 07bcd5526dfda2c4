#include "ui/pages/page_scroll_area.h"

#include <QEvent>

#include "ui/pages/modem_page_texts.h"

namespace ui::page {

PageScrollArea::PageScrollArea(QWidget* contents, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("ScrollBox_Page"));
  setAccessibleName(PageText(kUnitSettings));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(contents);
}

// A scroll area caps its wanted size at a few dozen lines of text; the page wants all of it.
QSize PageScrollArea::sizeHint() const {
  const int frame = 2 * frameWidth();
  if (widget() == nullptr) return {frame, frame};
  return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame, frame);
}

// The contents laid themselves out anew (their layout reports to the viewport, not to this
// area's parent): the page's layout learns that this area wants another size.
bool PageScrollArea::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::event(event);
}

}  // namespace ui::page
