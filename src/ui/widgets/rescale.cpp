/*
 * Holds the program-wide scale in one static State and applies it. InitScale and InitScaleFor set
 * the factor as pixels per inch over 96. The Rescale entry points pass that factor, together with
 * the container classes, to the layout helpers, and do nothing when the factor is exactly 1 or
 * their switch is off.
 */
#include "ui/widgets/rescale.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include "ui/widgets/control_layouts.h"

namespace ui::Rescale {
namespace {

constexpr int kDesignPixelsPerInch = 96;

// The containers whose children are rescaled. Scroll areas, spin boxes and combo boxes place
// their own parts, so they are not descended into.
const ClassList& ContainerClasses() {
  static const ClassList classes = {&QGroupBox::staticMetaObject, &QTabWidget::staticMetaObject,
                                    &QFrame::staticMetaObject};
  return classes;
}

bool Scales() { return Current().Factor != 1.0; }

}  // namespace

State& Current() {
  static State state;
  return state;
}

void InitScale(bool scaleSelf) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int perInch = scaleSelf && screen != nullptr
                          ? static_cast<int>(screen->logicalDotsPerInch() + 0.5)
                          : kDesignPixelsPerInch;
  InitScaleFor(perInch);
}

void InitScaleFor(int pixelsPerInch) {
  State& state = Current();
  // Zero or a negative count falls back to 96, a factor of 1.
  state.Numerator = pixelsPerInch > 0 ? pixelsPerInch : kDesignPixelsPerInch;
  state.Denominator = kDesignPixelsPerInch;
  state.Factor = static_cast<double>(state.Numerator) / state.Denominator;
}

void RescaleForm(QWidget* form) {
  if (form == nullptr || !Scales() || !Current().FormFixOn) return;
  ui::RescaleForm(form, ContainerClasses(), {}, Current().Factor);
}

void RescaleFrame(QWidget* frame) {
  if (frame == nullptr || !Scales() || !Current().FrameScaleOn) return;
  ui::RescaleFrame(frame, ContainerClasses(), {}, false, Current().Factor);
}

int ScaleValue(int n) {
  return Current().FormFixOn ? ScaleHalfEven(n, Current().Factor) : n;
}

}  // namespace ui::Rescale
