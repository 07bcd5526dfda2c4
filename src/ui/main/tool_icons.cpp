/*
 * Makes the tool bar's icons as QIcons backed by a QIconEngine that draws them whenever Qt asks.
 * DrawnToolIcon wraps an engine that holds only the icon's id. Each paint picks the id's drawing
 * through DrawingOf, scales the 24-unit design square to the rectangle and sets a round outline
 * pen with no fill, so the drawing functions work in design units only.
 */
#include "ui/main/tool_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace ui {
namespace {

// Each icon is drawn in a 24 x 24 square; the engine scales it to the size asked for.
constexpr qreal kDesign = 24;

// A sheet with its top right corner cut from (14,3) to (19,8); the polyline draws the folded flap
// along that cut.
void DrawNew(QPainter& p) {
  QPainterPath page;
  page.moveTo(6, 3);
  page.lineTo(14, 3);
  page.lineTo(19, 8);
  page.lineTo(19, 21);
  page.lineTo(6, 21);
  page.closeSubpath();
  p.drawPath(page);
  p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
}

void DrawOpen(QPainter& p) {
  p.drawPolyline(QPolygonF({{3, 19}, {3, 5}, {9, 5}, {11, 7}, {18, 7}, {18, 10}}));
  p.drawPolygon(QPolygonF({{3, 19}, {7, 10}, {22, 10}, {18, 19}}));
}

void DrawSave(QPainter& p) {
  p.drawPolygon(QPolygonF({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}}));
  p.drawRect(QRectF(8, 4, 7, 5));
  p.drawRect(QRectF(7, 13, 10, 7));
}

// An arrow between the program (above) and the unit's box (below).
void DrawArrowAndBox(QPainter& p, bool down) {
  // The box is open at the top, with sides from y 14 to 20. For a read, the head's tip is at the
  // shaft's lower end (y 15) and its arms rise to y 10; for a write, the tip is at y 3 and the
  // arms drop to y 8.
  p.drawPolyline(QPolygonF({{4, 14}, {4, 20}, {20, 20}, {20, 14}}));
  p.drawLine(QPointF(12, 3), QPointF(12, 15));
  const qreal tip = down ? 15 : 3;
  const qreal back = down ? 10 : 8;
  p.drawPolyline(QPolygonF({{7, back}, {12, tip}, {17, back}}));
}

void DrawRead(QPainter& p) { DrawArrowAndBox(p, true); }
void DrawWrite(QPainter& p) { DrawArrowAndBox(p, false); }

// A circle that turns back on itself: the factory settings again.
void DrawDefaults(QPainter& p) {
  // Qt counts arc angles in sixteenths of a degree, so this arc starts at 100° and sweeps 290°
  // counter-clockwise to 30°. The head's corner (10,5) lies near the arc's start.
  p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 290 * 16);
  p.drawPolyline(QPolygonF({{5, 3}, {10, 5}, {7, 9}}));
}

void DrawStats(QPainter& p) {
  p.drawPolyline(QPolygonF({{3, 3}, {3, 21}, {21, 21}}));
  p.drawRect(QRectF(6, 13, 3, 8));
  p.drawRect(QRectF(11, 8, 3, 13));
  p.drawRect(QRectF(16, 11, 3, 10));
}

void DrawHelp(QPainter& p) {
  p.drawEllipse(QRectF(3, 3, 18, 18));
  QPainterPath mark;
  mark.moveTo(9, 10);
  mark.cubicTo(9, 6, 15, 6, 15, 10);
  mark.cubicTo(15, 12, 12, 12, 12, 15);
  p.drawPath(mark);
  p.drawPoint(QPointF(12, 18));
}

void DrawTerminal(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 4, 18, 14), 2, 2);
  p.drawPolyline(QPolygonF({{6, 8}, {9, 11}, {6, 14}}));
  p.drawLine(QPointF(11, 14), QPointF(16, 14));
  p.drawLine(QPointF(8, 21), QPointF(16, 21));
}

// The power sign: the unit starts again.
void DrawReset(QPainter& p) {
  // The negative span sweeps clockwise from 60° round the bottom to 120°, so the 60° gap is
  // centred on the top, where the stroke from y 3 to 12 passes.
  p.drawArc(QRectF(4, 5, 16, 16), 60 * 16, -300 * 16);
  p.drawLine(QPointF(12, 3), QPointF(12, 12));
}

// An "A" of lines in a rounded square.
void DrawAdvanced(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 3, 3);
  p.drawPolyline(QPolygonF({{7, 18}, {12, 6}, {17, 18}}));
  p.drawLine(QPointF(9, 14), QPointF(15, 14));
}

using Drawing = void (*)(QPainter&);

// A value outside the enum falls out of the switch and gets the New drawing.
Drawing DrawingOf(ToolIcon icon) {
  switch (icon) {
    case ToolIcon::New: return DrawNew;
    case ToolIcon::Open: return DrawOpen;
    case ToolIcon::Save: return DrawSave;
    case ToolIcon::Read: return DrawRead;
    case ToolIcon::Write: return DrawWrite;
    case ToolIcon::Defaults: return DrawDefaults;
    case ToolIcon::Stats: return DrawStats;
    case ToolIcon::Help: return DrawHelp;
    case ToolIcon::Terminal: return DrawTerminal;
    case ToolIcon::Reset: return DrawReset;
    case ToolIcon::Advanced: return DrawAdvanced;
  }
  return DrawNew;
}

class DrawnIconEngine : public QIconEngine {
 public:
  explicit DrawnIconEngine(ToolIcon icon) : icon_(icon) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QApplication::palette();
    // Only Disabled greys the lines; every other mode takes the active text colour, and the on/off
    // state is ignored.
    const QPalette::ColorGroup group =
        mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // The smaller side keeps the proportions: a 48 x 32 rectangle gives 32 / 24 ≈ 1.33 and a
    // 32-pixel square at its top left, not centred. The 1.6 pen becomes about 2.1 pixels.
    const qreal scale = std::min(rect.width(), rect.height()) / kDesign;
    painter->scale(scale, scale);
    QPen pen(palette.color(group, QPalette::WindowText), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    DrawingOf(icon_)(*painter);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    // Filled first because a new QPixmap's contents are undefined and the drawing covers only its
    // lines.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  QIconEngine* clone() const override { return new DrawnIconEngine(icon_); }

 private:
  ToolIcon icon_;
};

}  // namespace

QIcon DrawnToolIcon(ToolIcon icon) { return QIcon(new DrawnIconEngine(icon)); }

}  // namespace ui
