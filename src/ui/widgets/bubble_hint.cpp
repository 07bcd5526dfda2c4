/*
 * Shows a borderless, always-on-top hint balloon next to a control, then fades it out and closes
 * it. The placement functions take a control's global origin, its screen and the balloon's size,
 * and return a position. A QTimer drives the fade: after Popup or showEvent, StartFade sets full
 * opacity and a hold interval. Each FadeTick then shortens the interval to kFadeStep and lowers
 * the opacity through NextBubbleOpacity until it drops below kBubbleClosingOpacity and the balloon
 * closes. The flags mouseOverText_ and dragging_ are shared by the mouse handlers and the label's
 * event filter, which routes the label's events to the same handlers.
 */
#include "ui/widgets/bubble_hint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace ui {
namespace {

// The balloon's design: a sky-blue rounded shape with the text at 16,12 and the close image in
// the top right corner.
constexpr QSize kDesignLabel{217, 46};
// With kShapeExtraWidth and kShapeExtraHeight, the label's size sets the whole balloon: a 217 x 46
// label gives a 272 x 81 balloon.
constexpr QPoint kLabelOrigin{16, 12};
constexpr int kShapeExtraWidth = 55;
constexpr int kShapeExtraHeight = 35;
constexpr int kCloseSize = 25;
constexpr int kCornerRadius = 12;
const QColor kSkyBlue(166, 202, 240);

}  // namespace

QPoint BubbleBesidePosition(QPoint origin, QSize control, QSize shape, QSize window, QRect screen,
                            bool leftSide) {
  // Not leftSide: the balloon goes right of the control unless the room from its right edge to the
  // screen's right edge is narrower than the shape. Example: screen from x 0, width 1920, origin.x
  // 1800, control width 100 gives rightOfControl 1900 and 20 pixels of room; a 272-wide shape then
  // goes to 1800 - 272 = 1528.
  const int rightOfControl = origin.x() + control.width();
  int left = 0;
  if (!leftSide) {
    left = screen.x() + screen.width() - rightOfControl < shape.width() ? origin.x() - shape.width()
                                                                        : rightOfControl;
  } else {
    // leftSide: the balloon goes left of the control unless its left edge would fall before the
    // screen's left edge plus one, in which case it goes to the right.
    left = origin.x() - window.width() - screen.x() < 1 ? rightOfControl
                                                        : origin.x() - window.width();
  }
  return {left, origin.y()};
}

QPoint BubbleBelowPosition(QPoint origin, QSize control, QSize shape, QSize window, QRect screen,
                           bool above) {
  // Mirrors BubbleBesidePosition on the vertical axis: heights replace widths, and the x of the
  // origin is kept.
  const int belowControl = origin.y() + control.height();
  int top = 0;
  if (!above) {
    top = screen.y() + screen.height() - belowControl < shape.height() ? origin.y() - shape.height()
                                                                       : belowControl;
  } else {
    top = origin.y() - window.height() - screen.y() < 1 ? belowControl
                                                        : origin.y() - window.height();
  }
  return {origin.x(), top};
}

// Smaller steps at high opacity and larger ones near the end. Example: 255 loses 1 per tick down
// to 199, 150 goes to 148, 30 to 27 and 20 to 16. A value of 10 becomes 6, and the next tick,
// finding 6 below kBubbleClosingOpacity, closes the balloon.
int NextBubbleOpacity(int opacity) {
  if (opacity >= 200) return opacity - 1;
  if (opacity >= 100) return opacity - 2;
  if (opacity >= 25) return opacity - 3;
  return opacity - 4;
}

TForm_BubbleHint::TForm_BubbleHint(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Label_Hint(new QLabel(this)),
      Image_Close(new QToolButton(this)) {
  setObjectName(QStringLiteral("Form_BubbleHint"));
  setWindowTitle(tr("Hint"));
  // A translucent background leaves the corners outside the rounded shape drawn in paintEvent
  // transparent; ShowWithoutActivating keeps focus in the window the user is working in.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  Label_Hint->setObjectName(QStringLiteral("Label_Hint"));
  Label_Hint->setWordWrap(true);
  Label_Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_Hint->setTextFormat(Qt::PlainText);
  // The filter gives the balloon the label's Enter and Leave events, which pause the fade, and its
  // mouse events, which drag the balloon.
  Label_Hint->installEventFilter(this);
  Image_Close->setObjectName(QStringLiteral("Image_Close"));
  Image_Close->setText(QStringLiteral("\u00D7"));
  Image_Close->setAccessibleName(tr("Close"));
  Image_Close->setAutoRaise(true);
  Image_Close->setFixedSize(kCloseSize, kCloseSize);
  // When SetFreeOnClose has set WA_DeleteOnClose, this close also deletes the balloon.
  connect(Image_Close, &QToolButton::clicked, this, &QWidget::close);
  connect(&Timer_Fader, &QTimer::timeout, this, &TForm_BubbleHint::FadeTick);
  // Gives the balloon its design size before any caller sets text.
  SetHint(QString(), kDesignLabel.width(), kDesignLabel.height());
}

void TForm_BubbleHint::SetHint(const QString& text, int width, int height) {
  Label_Hint->setText(text);
  // The label's rectangle is fixed at the design origin, and the fixed window size follows from
  // it, so the balloon cannot be resized.
  Label_Hint->setGeometry(QRect(kLabelOrigin, QSize(width, height)));
  const QSize shape(width + kShapeExtraWidth, height + kShapeExtraHeight);
  setFixedSize(shape);
  // Keeps the close button 4 pixels in from the top right corner; a 272-wide balloon puts it at x
  // 243.
  Image_Close->move(shape.width() - kCloseSize - 4, 4);
}

QString TForm_BubbleHint::HintText() const { return Label_Hint->text(); }

QSize TForm_BubbleHint::ShapeSize() const { return size(); }

QPoint TForm_BubbleHint::ClientOrigin(const QWidget* control) {
  return control->mapToGlobal(QPoint(0, 0));
}

QRect TForm_BubbleHint::ScreenOf(const QWidget* control) const {
  const QScreen* screen = control->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // Uses the control's screen, then the primary screen, and with neither a fixed rectangle, so
  // placement always has a rectangle to work with.
  return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void TForm_BubbleHint::PlaceBesideControl(const QWidget* control, bool leftSide) {
  // The balloon's current size is passed both as the shape and as the window size.
  move(BubbleBesidePosition(ClientOrigin(control), control->size(), ShapeSize(), size(),
                            ScreenOf(control), leftSide));
}

void TForm_BubbleHint::PlaceBelowControl(const QWidget* control, bool above) {
  move(BubbleBelowPosition(ClientOrigin(control), control->size(), ShapeSize(), size(),
                           ScreenOf(control), above));
}

void TForm_BubbleHint::Popup() {
  // A second Popup while the balloon is visible only restarts the hold and fade; show() on a
  // hidden balloon reaches StartFade through showEvent.
  if (isVisible()) {
    StartFade();
  } else {
    show();
  }
}

void TForm_BubbleHint::SetFreeOnClose(bool free) { setAttribute(Qt::WA_DeleteOnClose, free); }

void TForm_BubbleHint::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  raise();
  StartFade();
}

void TForm_BubbleHint::StartFade() {
  // Stopping first means the restart always begins a new hold interval, even if a tick was due.
  Timer_Fader.stop();
  ResetFade();
  update();
  Timer_Fader.start();
  // Clearing mouseOverText_ lets the fade run until the label reports another Enter.
  dragging_ = false;
  mouseOverText_ = false;
}

void TForm_BubbleHint::ResetFade() {
  opacity_ = 255;
  // The first tick after a reset comes only after the hold time, with the opacity still full.
  Timer_Fader.setInterval(kHoldTime);
  ApplyOpacity();
}

void TForm_BubbleHint::ApplyOpacity() { setWindowOpacity(opacity_ / 255.0); }

void TForm_BubbleHint::FadeTick() {
  // Every tick while the pointer rests on the text sets full opacity and a new hold, so the fade
  // only begins kHoldTime after the pointer leaves.
  if (mouseOverText_) {
    ResetFade();
    return;
  }
  // Any tick after the hold shortens the interval to the fade step.
  Timer_Fader.setInterval(kFadeStep);
  if (opacity_ < kBubbleClosingOpacity) {
    Timer_Fader.stop();
    close();
    return;
  }
  opacity_ = NextBubbleOpacity(opacity_);
  ApplyOpacity();
}

void TForm_BubbleHint::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(kSkyBlue.darker(130));
  painter.setBrush(kSkyBlue);
  // The half-pixel inset keeps the antialiased one-pixel border inside the widget, so no edge is
  // clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                          kCornerRadius);
}

void TForm_BubbleHint::mousePressEvent(QMouseEvent* event) {
  dragging_ = true;
  // Global positions are used so events forwarded from the label, whose local coordinates differ,
  // move the balloon the same way.
  lastCursor_ = event->globalPosition().toPoint();
}

void TForm_BubbleHint::mouseMoveEvent(QMouseEvent* event) {
  // Moves happen only during a drag begun by a press, and only while the left button is held.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint cursor = event->globalPosition().toPoint();
  move(pos() + (cursor - lastCursor_));
  lastCursor_ = cursor;
}

void TForm_BubbleHint::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

bool TForm_BubbleHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label_Hint) {
    switch (event->type()) {
      case QEvent::Enter: mouseOverText_ = true; break;
      case QEvent::Leave: mouseOverText_ = false; break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        // The text drags the balloon as the shape does.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) mousePressEvent(mouse);
        else if (event->type() == QEvent::MouseMove) mouseMoveEvent(mouse);
        else mouseReleaseEvent(mouse);
        // Consuming the event keeps the label from handling the mouse itself.
        return true;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui
