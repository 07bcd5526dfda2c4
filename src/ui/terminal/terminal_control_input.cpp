// The terminal control's input: the mouse selection, copy and paste through the clipboard, keys
// typed to the emulator, and the focus. The rest of the control is terminal_control.cpp.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "glyph_map.h"
#include "terminal_keys.h"
#include "ui/terminal/terminal_control.h"

namespace terminal {

namespace {

int MapQtKey(int key) {
  switch (key) {
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Backtab: return kKeyBacktab;
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Return: return kKeyReturn;
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
    case Qt::Key_AltGr: case Qt::Key_CapsLock: case Qt::Key_NumLock:
      return kKeyModifier;
    default: return key > 0 && key < 0x100 ? key : kKeyOther;
  }
}

// Text as screen bytes; a character no screen byte shows becomes '?'.
std::string ToScreenBytes(const QString& text) {
  std::string bytes;
  for (char32_t codePoint : text.toUcs4()) {
    bytes += static_cast<char>(UnicodeToCp437(codePoint).value_or('?'));
  }
  return bytes;
}

TZlKeyPress ToKeyPress(const QKeyEvent& event) {
  TZlKeyPress key;
  key.Key = MapQtKey(event.key());
  key.Ctrl = event.modifiers() & Qt::ControlModifier;
  key.Shift = event.modifiers() & Qt::ShiftModifier;
  key.Alt = event.modifiers() & Qt::AltModifier;
  key.Text = ToScreenBytes(event.text());
  return key;
}

}  // namespace

// ---- Selection, copy and paste

bool TZlTerminal::SelectionPresent() const { return emulator_->Buffer().Selection().Present(); }

void TZlTerminal::SelectAt(QPoint point, bool start) {
  TZlTerminalSelection& selection = emulator_->Buffer().Selection();
  const int row = view_.RowAt(point.y());
  const int col = view_.ColumnAt(point.x());
  if (start) selection.Start(row, col);
  else selection.ExtendTo(row, col);
  LazyPaintStep();
}

void TZlTerminal::ClearSelection() {
  emulator_->Buffer().Selection().Clear();
  LazyPaintStep();
}

void TZlTerminal::SetMouseSelect(bool on) {
  mouseSelect_ = on;
  if (!on) ClearSelection();
}

void TZlTerminal::CopyToClipboard() {
  if (!SelectionPresent()) return;
  const std::string text = Cp437ToUtf8(emulator_->Buffer().Selection().Text());
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TZlTerminal::PasteFromClipboard() {
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty()) return;
  const std::string bytes = ToScreenBytes(text);
  try {
    if (pasteToScreen_ && pasteToPort_ && comPort_) {
      for (char ch : bytes) {
        WriteChar(ch);
        comPort_->SendChar(ch);
      }
      return;
    }
    if (pasteToScreen_) WriteString(bytes);
    if (pasteToPort_ && comPort_) comPort_->SendString(bytes);
  } catch (const std::exception&) {
    // A closed port takes no paste; what reached the screen stays.
  }
}

void TZlTerminal::mousePressEvent(QMouseEvent* event) {
  if (!mouseSelect_ || event->button() != Qt::LeftButton) {
    QAbstractScrollArea::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  mouseSelecting_ = true;
  const QPoint point = event->position().toPoint();
  lastMouse_ = QPoint(std::clamp(point.x(), 0, std::max(0, view_.TextWidth() - 1)),
                      std::clamp(point.y(), 0, std::max(0, view_.TextHeight() - 1)));
  SelectAt(lastMouse_, true);
}

void TZlTerminal::mouseMoveEvent(QMouseEvent* event) {
  if (!mouseSelecting_) return;
  lastMouse_ = event->position().toPoint();
  SelectAt(lastMouse_, false);
}

void TZlTerminal::mouseReleaseEvent(QMouseEvent* event) {
  if (!mouseSelecting_ || event->button() != Qt::LeftButton) return;
  if (autoCopy_) CopyToClipboard();
  mouseSelecting_ = false;
  if (cursorMoved_) ScheduleLazyPaint();  // the follow held back during the drag
}

// ---- The wheel

// Over the text or over a scroll bar, each line the wheel turns is a line step of the scroll
// bars, as their arrows give: at the screen's first row a line up goes on into the scroll-back. A
// notch turns as many lines as the desktop says; finer wheels add up to whole lines.
void TZlTerminal::ScrollByWheel(QPoint angleDelta) {
  constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
  wheelRest_ += angleDelta * QApplication::wheelScrollLines();
  const auto step = [](QScrollBar* bar, int& rest) {
    for (; rest >= kNotch; rest -= kNotch) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (; rest <= -kNotch; rest += kNotch)
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  };
  step(verticalScrollBar(), wheelRest_.ry());
  step(horizontalScrollBar(), wheelRest_.rx());
}

// The wheel is taken where it reaches a scroll bar: a turn over the text comes here too, since the
// scroll area hands the viewport's wheel on to its bar. The bar's own wheel stops at the screen's
// first row, where a line up must go on into the scroll-back.
bool TZlTerminal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel &&
      (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
    ScrollByWheel(static_cast<QWheelEvent*>(event)->angleDelta());
    event->accept();
    return true;
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

// ---- Keys and focus

void TZlTerminal::SendTyped(std::uint8_t byte) {
  if (byte == 0) return;
  emulator_->KeyPress(byte);
  if (!useLazyDisplay_) LazyPaintStep();
}

void TZlTerminal::keyPressEvent(QKeyEvent* event) {
  const TZlKeyResult result = TranslateKey(ToKeyPress(*event), {mouseSelecting_, SelectionPresent()});
  switch (result.Action) {
    case TZlKeyAction::Copy:
      CopyToClipboard();
      break;
    case TZlKeyAction::CancelSelection:
      mouseSelecting_ = false;
      ClearSelection();
      break;
    case TZlKeyAction::Character:
      SendTyped(result.Byte);
      break;
    case TZlKeyAction::Ignore:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

bool TZlTerminal::event(QEvent* event) {
  // Keys the terminal uses never reach the window's shortcuts or default buttons.
  if (event->type() == QEvent::ShortcutOverride && wantAllKeys_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (TranslateKey(ToKeyPress(*key), {mouseSelecting_, SelectionPresent()}).Action !=
        TZlKeyAction::Ignore) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

bool TZlTerminal::focusNextPrevChild(bool next) {
  return wantAllKeys_ ? false : QAbstractScrollArea::focusNextPrevChild(next);
}

void TZlTerminal::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update(caretShown_);
}

void TZlTerminal::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  if (mouseSelecting_) {
    mouseSelecting_ = false;
    ClearSelection();
  }
  viewport()->update(caretShown_);
}

}  // namespace terminal
