#pragma once
// "Hint": a borderless balloon that stays on top beside or below a control to explain it. It holds
// its text for three seconds, then fades out and closes; while the mouse rests on the text the
// fade waits. It can be dragged, and closed with its close image. A caller that wants the
// instance freed after it faded sets FreeOnClose.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;
class QToolButton;

namespace ui {

// Where the balloon goes beside a control whose client origin on the screen is `origin`: to its
// right, or to its left when the right leaves too little of the screen for the shape; asked for
// the left, to its left unless that would leave the screen.
QPoint BubbleBesidePosition(QPoint origin, QSize control, QSize shape, QSize window, QRect screen,
                            bool leftSide);
// The same below (or above) the control.
QPoint BubbleBelowPosition(QPoint origin, QSize control, QSize shape, QSize window, QRect screen,
                           bool above);
// The opacity after one fade step from `opacity` (255 = opaque); the tick that finds it below 10
// closes the balloon.
int NextBubbleOpacity(int opacity);
inline constexpr int kBubbleClosingOpacity = 10;

class TForm_BubbleHint : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kHoldTime{3000};
  static constexpr std::chrono::milliseconds kFadeStep{10};

  explicit TForm_BubbleHint(QWidget* parent = nullptr);

  // The text in a label of width x height; the balloon takes (width + 55) x (height + 35).
  void SetHint(const QString& text, int width, int height);
  void PlaceBesideControl(const QWidget* control, bool leftSide);
  void PlaceBelowControl(const QWidget* control, bool above);
  // Shows the balloon, or restarts its fade when it is showing.
  void Popup();

  // Frees the balloon once it has faded or was closed.
  void SetFreeOnClose(bool free);

  QString HintText() const;
  int Opacity() const { return opacity_; }
  // One tick of the fade timer (the timer calls it; tests call it to step the fade).
  void FadeTick();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartFade();
  void ResetFade();
  void ApplyOpacity();
  QSize ShapeSize() const;
  static QPoint ClientOrigin(const QWidget* control);
  QRect ScreenOf(const QWidget* control) const;

  QLabel* Label_Hint;
  QToolButton* Image_Close;
  QTimer Timer_Fader;
  int opacity_ = 255;
  bool mouseOverText_ = false;
  bool dragging_ = false;
  QPoint lastCursor_;
};

}  // namespace ui
