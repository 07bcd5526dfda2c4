#pragma once
// The part of the modem page above its status bar. It asks for the whole size of what it holds,
// so a window with room shows all of it, yet it may be smaller: on a screen too small for the
// page it scrolls, and the status bar below it stays in view. When what it holds grows or
// shrinks (a mode that shows more settings, more tabs), its own wanted size follows, so the
// window around the page can follow too.

#include <QScrollArea>

namespace ui::page {

class PageScrollArea : public QScrollArea {
 public:
  explicit PageScrollArea(QWidget* contents, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* event) override;
};

}  // namespace ui::page
