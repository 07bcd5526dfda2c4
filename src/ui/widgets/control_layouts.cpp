/*
 * Rescales widget trees by a factor in three passes. CollectControlLayouts builds a tree of
 * records by following each widget's direct non-window children, filtered by class lists.
 * CaptureControlLayouts fills each record with geometry and constraints. ScaleControlLayouts
 * rewrites the records and ApplyControlLayouts writes them back, setting constraints before
 * geometry. Rounding is half-to-even for positions, sizes and maximums, and slack-adjusted ceiling
 * for minimums and window sizes. RescaleForm and RescaleFrame capture everything before any widget
 * is resized, so all scaling starts from the unchanged values.
 */
#include "ui/widgets/control_layouts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

// Products that should be whole or exact halves come out a hair off in binary (200 x 1.575 is
// 315.00000000000006); within this distance they count as exact.
constexpr double kSlack = 1e-9;

int RoundHalfEven(double value)
{
  const double below = std::floor(value);
  const double fraction = value - below;
  // Only near-halves go to the even neighbour: 4.5 becomes 4 and 7.5 becomes 8 (7 is odd), and
  // -2.5 becomes -2. Other values use std::round.
  if (std::abs(fraction - 0.5) < kSlack) {
    return static_cast<int>(std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
  }
  return static_cast<int>(std::round(value));
}

int CeilSlack(double value)
{
  // Subtracting the slack first keeps a product like 315.00000000000006 at 315 instead of 316.
  return static_cast<int>(std::ceil(value - kSlack));
}

int CapturedMaximum(int value)
{
  // Maps Qt's "no maximum" to the 0 that records use for "none".
  return value >= QWIDGETSIZE_MAX ? 0 : value;
}

SizeConstraints ConstraintsOf(const QWidget* widget)
{
  // The values follow the field order of SizeConstraints: maxHeight, maxWidth, minHeight,
  // minWidth.
  return {CapturedMaximum(widget->maximumHeight()), CapturedMaximum(widget->maximumWidth()),
          widget->minimumHeight(), widget->minimumWidth()};
}

// Maximums go first, so a constraint that grows is never held back by the old one.
void ApplyConstraints(QWidget* widget, const SizeConstraints& c)
{
  // A 0 is skipped, so a constraint the record has as none leaves the widget's current value
  // unchanged.
  if (c.maxHeight > 0) widget->setMaximumHeight(c.maxHeight);
  if (c.maxWidth > 0) widget->setMaximumWidth(c.maxWidth);
  if (c.minHeight > 0) widget->setMinimumHeight(c.minHeight);
  if (c.minWidth > 0) widget->setMinimumWidth(c.minWidth);
}

const QLabel* AutoSizedLabel(const QWidget* control)
{
  const auto* label = qobject_cast<const QLabel*>(control);
  // Only labels that do not wrap count as auto-sized; a wrapping label scales its width like other
  // controls.
  return label && !label->wordWrap() ? label : nullptr;
}

bool HeightFollowsFont(const QWidget* control)
{
  // Built once on first use; inherits() also matches subclasses, such as QDoubleSpinBox under
  // QAbstractSpinBox.
  static const ClassList kFontHeightClasses = {
      &QLabel::staticMetaObject, &QLineEdit::staticMetaObject,
      &QAbstractSpinBox::staticMetaObject, &QComboBox::staticMetaObject};
  return IsInstanceOfAny(control, kFontHeightClasses);
}

int ScaledLeft(const ControlLayout& record, double factor)
{
  const QLabel* label = AutoSizedLabel(record.control);
  const Qt::Alignment horizontal =
      label ? label->alignment() & Qt::AlignHorizontal_Mask : Qt::Alignment(Qt::AlignLeft);
  if (horizontal & Qt::AlignRight) {
    // A right-aligned label keeps its width and its right edge is scaled. Example: left 100, width
    // 40, factor 1.5 gives right edge 140 scaled to 210, so the new left is 170.
    return ScaleHalfEven(record.left + record.width, factor) - record.width;
  }
  if (horizontal & Qt::AlignHCenter) {
    // Centred: the centre is scaled instead. Left 100, width 40, factor 1.5 gives centre 120
    // scaled to 180, so the new left is 160; with an odd width the integer halving drops the half
    // pixel on both sides.
    return ScaleHalfEven(record.left + record.width / 2, factor) - record.width / 2;
  }
  return ScaleHalfEven(record.left, factor);
}

void ScaleRecord(ControlLayout& record, double factor)
{
  const bool keepHeight = HeightFollowsFont(record.control);
  const bool keepWidth = AutoSizedLabel(record.control) != nullptr;
  SizeConstraints& c = record.constraints;
  record.left = ScaledLeft(record, factor);
  record.top = ScaleHalfEven(record.top, factor);
  // An auto-sized label keeps its width, but its width constraints are still scaled below.
  if (!keepWidth) record.width = ScaleHalfEven(record.width, factor);
  if (!keepHeight) {
    record.height = ScaleHalfEven(record.height, factor);
    // ScaleHalfEven keeps 0 at 0, so a constraint of none stays none.
    c.maxHeight = ScaleHalfEven(c.maxHeight, factor);
    c.minHeight = ScaleHalfEven(c.minHeight, factor);
  }
  c.maxWidth = ScaleHalfEven(c.maxWidth, factor);
  c.minWidth = ScaleHalfEven(c.minWidth, factor);
}

bool ChildrenLeftOut(const QWidget* control, const ClassList& include, const ClassList& exclude)
{
  // An empty include list admits every class; exclude is checked either way.
  return (!include.empty() && !IsInstanceOfAny(control, include)) ||
         IsInstanceOfAny(control, exclude);
}

ControlLayouts LayoutsOf(QWidget* control, const ClassList& include, const ClassList& exclude,
                         bool all)
{
  ControlLayouts records;
  CollectControlLayouts(control, include, exclude, all, records);
  // Collecting and capturing finish before the caller resizes anything, so records hold the
  // original geometry.
  CaptureControlLayouts(records);
  return records;
}

}  // namespace

int ScaleHalfEven(int value, double factor)
{
  return RoundHalfEven(value * factor);
}

bool IsInstanceOfAny(const QObject* object, const ClassList& classes)
{
  // A null object matches no class.
  if (!object) {
    return false;
  }
  const QMetaObject* meta = object->metaObject();
  for (const QMetaObject* cls : classes) {
    if (meta->inherits(cls)) {
      return true;
    }
  }
  return false;
}

void CollectControlLayouts(QWidget* control, const ClassList& include, const ClassList& exclude,
                           bool all, ControlLayouts& records)
{
  // `all` is true only for the top call, so the top widget's own class never stops the walk; every
  // deeper level passes false.
  if (!all && ChildrenLeftOut(control, include, exclude)) {
    return;
  }
  for (QWidget* child : control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Top-level windows parented to the control, such as dialogs, have their own geometry and are
    // not recorded.
    if (child->isWindow()) {
      continue;
    }
    ControlLayout record;
    record.control = child;
    // Child records are built before the parent's record is appended, so each record owns its
    // whole subtree.
    CollectControlLayouts(child, include, exclude, false, record.children);
    records.push_back(std::move(record));
  }
}

void CaptureControlLayouts(ControlLayouts& records)
{
  for (ControlLayout& record : records) {
    const QRect geometry = record.control->geometry();
    record.top = geometry.top();
    record.left = geometry.left();
    record.height = geometry.height();
    record.width = geometry.width();
    record.constraints = ConstraintsOf(record.control);
    // Child geometry is relative to the parent, so each level can be captured and scaled on its
    // own.
    CaptureControlLayouts(record.children);
  }
}

void ScaleControlLayouts(ControlLayouts& records, double factor)
{
  for (ControlLayout& record : records) {
    ScaleRecord(record, factor);
    ScaleControlLayouts(record.children, factor);
  }
}

void ApplyControlLayouts(const ControlLayouts& records)
{
  for (const ControlLayout& record : records) {
    // Constraints go before geometry so the new size is not clamped by old limits.
    ApplyConstraints(record.control, record.constraints);
    record.control->setGeometry(record.left, record.top, record.width, record.height);
    ApplyControlLayouts(record.children);
  }
}

SizeConstraints ScaleConstraints(const SizeConstraints& constraints, double factor)
{
  // Minimums are rounded up so they never fall below the exact product. Example: factor 1.5,
  // minWidth 101 gives 151.5 and then 152; maxWidth 99 gives 148.5 and then 148, the even
  // neighbour.
  return {RoundHalfEven(constraints.maxHeight * factor),
          RoundHalfEven(constraints.maxWidth * factor), CeilSlack(constraints.minHeight * factor),
          CeilSlack(constraints.minWidth * factor)};
}

void ScaleFormClient(QWidget* form, double factor)
{
  // A factor of exactly 1 leaves the form untouched, with no rounding.
  if (factor == 1.0) {
    return;
  }
  ApplyConstraints(form, ScaleConstraints(ConstraintsOf(form), factor));
  // Constraints are applied before the resize so the new size is not clamped; a 640 x 480 client
  // at factor 1.25 becomes 800 x 600.
  form->resize(CeilSlack(form->width() * factor), CeilSlack(form->height() * factor));
}

void RescaleForm(QWidget* form, const ClassList& include, const ClassList& exclude, double factor)
{
  // Records are captured before the form grows, so the controls scale from their design positions.
  ControlLayouts records = LayoutsOf(form, include, exclude, false);
  ScaleFormClient(form, 1.05 * factor);
  // With a Qt layout, the captured records are discarded and the layout places the controls in the
  // enlarged client area.
  if (form->layout() == nullptr) {
    ScaleControlLayouts(records, factor);
    ApplyControlLayouts(records);
  }
}

void RescaleFrame(QWidget* frame, const ClassList& include, const ClassList& exclude, bool all,
                  double factor)
{
  ControlLayouts records = LayoutsOf(frame, include, exclude, all);
  ScaleControlLayouts(records, factor);
  ApplyControlLayouts(records);
  // Only the frame's size changes here; its own size constraints are not scaled.
  frame->resize(CeilSlack(frame->width() * factor), CeilSlack(frame->height() * factor));
}

}  // namespace ui
