#pragma once
// The terminal core's canvas on a QPainter: each run is filled with its back colour and its
// characters drawn as the glyphs of code page 437, one per cell, so the columns stay exact
// whatever the font's fractional advance. Remembers the area it drew, for the repaint.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRect>
#include <QVector>

#include <array>

#include "terminal_view.h"

class QPainter;

namespace terminal {

QColor ToQColor(TZlColor color);

class TZlGlyphCache {
 public:
  void SetFont(const QFont& font, int cellWidth, int cellHeight, int ascent);
  const QRawFont& RawFont() const { return rawFont_; }
  quint32 Glyph(std::uint8_t byte) const { return glyphs_[byte]; }
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }
  int Ascent() const { return ascent_; }

 private:
  QRawFont rawFont_;
  std::array<quint32, 256> glyphs_{};
  int cellWidth_ = 8;
  int cellHeight_ = 16;
  int ascent_ = 12;
};

class TZlQtCanvas : public TerminalCanvas {
 public:
  TZlQtCanvas(QPainter& painter, const TZlGlyphCache& glyphs) : painter_(painter), glyphs_(glyphs) {}
  void DrawTextRun(const TZlTextRun& run) override;
  // The union of the runs drawn, in pixels of the view.
  QRect Drawn() const { return drawn_; }

 private:
  QPainter& painter_;
  const TZlGlyphCache& glyphs_;
  QRect drawn_;
  QVector<quint32> indexes_;
  QVector<QPointF> positions_;
};

}  // namespace terminal
