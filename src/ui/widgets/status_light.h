#pragma once
// A status light: a small square that shows one line or event of a serial port as lit or unlit.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "portlib/status_lights.h"

namespace ui {

// 13 x 13 pixels, red when lit and green when unlit, with a raised edge. With a glyph, the left
// half of the glyph shows the lit state and the right half the unlit one, the glyph's top-left
// pixel colour letting the parent show through; the light then takes the size of one half. A
// status-light controller (portlib::TZlSLController) switches it through portlib::TZlLight.
class TZlCustomStatusLight : public QWidget, public portlib::TZlLight {
  Q_OBJECT

 public:
  static constexpr int kSize = 13;

  explicit TZlCustomStatusLight(QWidget* parent = nullptr);
  ~TZlCustomStatusLight() override;

  bool Lit() const override { return lit_; }
  void SetLit(bool value) override;
  QColor LitColor() const { return litColor_; }
  void SetLitColor(const QColor& color);
  QColor UnlitColor() const { return unlitColor_; }
  void SetUnlitColor(const QColor& color);
  const QPixmap& Glyph() const { return glyph_; }
  // An empty pixmap removes the glyph; the light keeps its size then.
  void SetGlyph(const QPixmap& glyph);
  bool HasGlyph() const { return hasGlyph_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintGlyph(QPainter& painter);
  void PaintSquare(QPainter& painter);

  QPixmap glyph_;
  bool lit_ = false;
  QColor litColor_{255, 0, 0};
  QColor unlitColor_{0, 128, 0};
  bool hasGlyph_ = false;
};

// The light as placed on a window; all behaviour is TZlCustomStatusLight's.
class TZlStatusLight : public TZlCustomStatusLight {
  Q_OBJECT

 public:
  using TZlCustomStatusLight::TZlCustomStatusLight;
};

}  // namespace ui
