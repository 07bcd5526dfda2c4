#pragma once
// Rescaling of forms and frames designed at 96 pixels per inch: each control's position, size and
// size constraints are captured into layout records, scaled by a factor and written back.
//
// A size constraint of 0 in a layout record means "none", so Qt's "no maximum"
// (QWIDGETSIZE_MAX) is captured as 0. A form "scales itself" when a Qt layout places its
// controls; rescaling such a form only resizes it.

#include <QMetaObject>

#include <vector>

class QObject;
class QWidget;

namespace ui {

// Classes by their meta-objects, e.g. {&QGroupBox::staticMetaObject, &QTabWidget::staticMetaObject}.
using ClassList = std::vector<const QMetaObject*>;

// True when the object is an instance of one of the classes or of a class derived from one; false
// for a null object.
bool IsInstanceOfAny(const QObject* object, const ClassList& classes);

// Size constraints; 0 means none.
struct SizeConstraints {
  int maxHeight = 0;
  int maxWidth = 0;
  int minHeight = 0;
  int minWidth = 0;
};

// One control's geometry and constraints, with the records of its child controls.
struct ControlLayout {
  QWidget* control = nullptr;
  int top = 0;
  int left = 0;
  int height = 0;
  int width = 0;
  SizeConstraints constraints;
  std::vector<ControlLayout> children;
};

using ControlLayouts = std::vector<ControlLayout>;

// Appends a record for each child control of `control` (windows parented to it are not its
// controls) and collects each child's own children the same way. A control's children are left
// out when `all` is false and the control is of none of the `include` classes (an empty list
// includes everything) or of one of the `exclude` classes; `all` applies to `control` only.
// Include only containers (group boxes, tab pages, plain frames of our own): descending into a
// spin box, combo box or scroll area would move the parts Qt places inside it.
void CollectControlLayouts(QWidget* control, const ClassList& include, const ClassList& exclude,
                           bool all, ControlLayouts& records);

// Fills every record from its control's current geometry and constraints.
void CaptureControlLayouts(ControlLayouts& records);

// Multiplies every value by the factor, rounding halves to the even neighbour, except: an
// auto-sized label (a label that does not wrap its words) keeps its width, and its right edge when
// aligned right or its centre when centred is what scales; labels, line edits, spin boxes and
// combo boxes keep their height and height constraints, which follow their font.
void ScaleControlLayouts(ControlLayouts& records, double factor);

// Writes each record's geometry, and each constraint above 0, back to its control.
void ApplyControlLayouts(const ControlLayouts& records);

// value x factor, rounded to the nearest whole number with halves to the even neighbour.
int ScaleHalfEven(int value, double factor);

// Maximums rounded to the nearest whole number, minimums rounded up; 0 stays 0.
SizeConstraints ScaleConstraints(const SizeConstraints& constraints, double factor);

// When the factor is not 1: the form's client size multiplied and rounded up, and its
// constraints scaled.
void ScaleFormClient(QWidget* form, double factor);

// Scales a form's controls by the factor and its client area by 1.05 x factor; a form that
// scales itself (one with a layout) only has its client area scaled.
void RescaleForm(QWidget* form, const ClassList& include, const ClassList& exclude, double factor);

// Scales a frame's controls by the factor; the frame's own size is multiplied and rounded up.
void RescaleFrame(QWidget* frame, const ClassList& include, const ClassList& exclude, bool all,
                  double factor);

}  // namespace ui
