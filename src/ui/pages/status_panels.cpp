#include "ui/pages/status_panels.h"

#include <QEvent>

#include <algorithm>

namespace ui::page {

StatusPanel::StatusPanel(int designWidth, QWidget* parent)
    : QLabel(parent), designWidth_(designWidth) {
  setTextFormat(Qt::PlainText);
}

QSize StatusPanel::minimumSizeHint() const {
  return QLabel::minimumSizeHint().expandedTo({designWidth_, 0});
}

QSize StatusPanel::sizeHint() const { return QLabel::sizeHint().expandedTo({designWidth_, 0}); }

NamePanel::NamePanel(int designWidth, QWidget* parent)
    : QLabel(parent), designWidth_(designWidth) {
  setTextFormat(Qt::PlainText);
}

void NamePanel::SetName(const QString& name) {
  name_ = name;
  // Rich text made from the name as typed (a name with "<" shows as it is), which a tool tip wraps
  // at its blanks rather than cutting it at the screen's edge.
  setToolTip(name.isEmpty() ? QString()
                            : QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>")
                                  .arg(name.toHtmlEscaped()));
  ShowElided();
}

QSize NamePanel::minimumSizeHint() const {
  return {designWidth_, QLabel::minimumSizeHint().height()};
}

QSize NamePanel::sizeHint() const { return {designWidth_, QLabel::sizeHint().height()}; }

void NamePanel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowElided();
}

void NamePanel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) ShowElided();
}

// The panel's text is the name after a blank, cut to the panel's width.
void NamePanel::ShowElided() {
  const int room = std::max(0, contentsRect().width() - 2 * margin());
  const QString text = name_.isEmpty() ? QString() : QStringLiteral(" ") + name_;
  setText(fontMetrics().elidedText(text, Qt::ElideRight, room));
}

}  // namespace ui::page
