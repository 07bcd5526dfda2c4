/*
 * Paints terminal text with Qt. The glyph cache maps each of the 256 byte values, through
 * Cp437ToUnicode, to a glyph index of the font once per SetFont call. The canvas fills each run's
 * cells with its background, draws its non-blank bytes as one glyph run at fixed cell positions,
 * and adds underline and strike lines on request.
 */
#include "ui/terminal/terminal_canvas.h"

#include <QPainter>

#include "glyph_map.h"

namespace terminal {

QColor ToQColor(TZlColor color) {
  // Red sits in the low byte, green in the next and blue in the third, so 0x0000FF gives red.
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

void TZlGlyphCache::SetFont(const QFont& font, int cellWidth, int cellHeight, int ascent) {
  rawFont_ = QRawFont::fromFont(font);
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  ascent_ = ascent;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t codePoint = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    const QString text = QString::fromUcs4(&codePoint, 1);
    const QList<quint32> indexes = rawFont_.glyphIndexesForString(text);
    // A character the font has no glyph for falls back to glyph index 0.
    glyphs_[static_cast<std::size_t>(byte)] = indexes.isEmpty() ? 0 : indexes.front();
  }
}

void TZlQtCanvas::DrawTextRun(const TZlTextRun& run) {
  const int w = glyphs_.CellWidth();
  const int h = glyphs_.CellHeight();
  // A run covers one cell per byte: column 3 with 8-pixel cells starts at x = 24.
  const QRect cells(run.Column * w, run.Row * h, static_cast<int>(run.Text.size()) * w, h);
  painter_.fillRect(cells, ToQColor(run.BackColor));
  drawn_ = drawn_.united(cells);
  const QColor textColor = ToQColor(run.TextColor);
  indexes_.clear();
  positions_.clear();
  for (std::size_t i = 0; i < run.Text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(run.Text[i]);
    // Spaces and NUL bytes get no glyph, because the background fill already shows them blank.
    if (byte == ' ' || byte == 0) continue;
    indexes_.push_back(glyphs_.Glyph(byte));
    // Positions are relative to the run's top-left corner, and y = ascent puts the baseline inside
    // the cell.
    positions_.push_back(QPointF(static_cast<qreal>(i) * w, glyphs_.Ascent()));
  }
  if (!indexes_.isEmpty()) {
    QGlyphRun glyphRun;
    glyphRun.setRawFont(glyphs_.RawFont());
    glyphRun.setGlyphIndexes(indexes_);
    glyphRun.setPositions(positions_);
    painter_.setPen(textColor);
    painter_.drawGlyphRun(cells.topLeft(), glyphRun);
  }
  // QRect::bottom() is top + height - 1, so the underline lies on the cell's second-to-last pixel
  // row.
  if (run.Underline) painter_.fillRect(cells.left(), cells.bottom() - 1, cells.width(), 1, textColor);
  if (run.Strikethrough) painter_.fillRect(cells.left(), cells.top() + h / 2, cells.width(), 1, textColor);
}

}  // namespace terminal
