/*
 * Paints the light either as a filled square with a raised edge or as one half of a glyph pixmap,
 * depending on whether a glyph is set. Each setter stores its value and calls update(), so the
 * next paint shows it; SetLit returns early when nothing changes, so a controller switching it
 * often causes no extra repaints.
 */
#include "ui/widgets/status_light.h"

#include <QBitmap>
#include <QPainter>

namespace ui {

namespace {

// White top and left edges with grey bottom and right edges give the square its raised look.
const QColor kEdgeLight{255, 255, 255};
const QColor kEdgeShadow{128, 128, 128};

}  // namespace

TZlCustomStatusLight::TZlCustomStatusLight(QWidget* parent) : QWidget(parent) {
  resize(kSize, kSize);
}

TZlCustomStatusLight::~TZlCustomStatusLight() {
  // Controllers forget the light while it is still whole.
  SendFreeNotifications();
}

void TZlCustomStatusLight::SetLit(bool value) {
  if (value == lit_) return;
  lit_ = value;
  update();
}

void TZlCustomStatusLight::SetLitColor(const QColor& color) {
  litColor_ = color;
  update();
}

void TZlCustomStatusLight::SetUnlitColor(const QColor& color) {
  unlitColor_ = color;
  update();
}

void TZlCustomStatusLight::SetGlyph(const QPixmap& glyph) {
  glyph_ = glyph;
  hasGlyph_ = !glyph.isNull();
  // Sized to one half of the glyph: a 26 by 13 glyph gives a 13 by 13 light. An empty glyph leaves
  // the size as it was.
  if (hasGlyph_) setFixedSize(glyph.width() / 2, glyph.height());
  update();
}

QSize TZlCustomStatusLight::sizeHint() const {
  return hasGlyph_ ? QSize(glyph_.width() / 2, glyph_.height()) : QSize(kSize, kSize);
}

void TZlCustomStatusLight::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (hasGlyph_)
    PaintGlyph(painter);
  else
    PaintSquare(painter);
}

void TZlCustomStatusLight::PaintGlyph(QPainter& painter) {
  const int half = glyph_.width() / 2;
  // Lit takes the left half and unlit the right: with width 26, lit copies x 0..12 and unlit x
  // 13..25.
  QPixmap state = glyph_.copy(lit_ ? 0 : half, 0, half, glyph_.height());
  // The top-left pixel of the whole glyph sets the colour masked out in either half.
  const QColor transparent = glyph_.toImage().pixelColor(0, 0);
  state.setMask(state.createMaskFromColor(transparent, Qt::MaskInColor));
  painter.drawPixmap(0, 0, state);
}

void TZlCustomStatusLight::PaintSquare(QPainter& painter) {
  // right and bottom are the last pixels inside, so the edges fall on the outermost rows and
  // columns.
  const int right = width() - 1;
  const int bottom = height() - 1;
  painter.fillRect(rect(), lit_ ? litColor_ : unlitColor_);
  painter.setPen(kEdgeLight);
  painter.drawLine(0, 0, right, 0);
  painter.drawLine(0, 0, 0, bottom);
  painter.setPen(kEdgeShadow);
  painter.drawLine(right, 0, right, bottom);
  painter.drawLine(0, bottom, right, bottom);
}

}  // namespace ui
