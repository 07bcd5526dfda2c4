#pragma once
// The binding table on the page's widgets: finds the control of every row by its objectName,
// shows an edited block in them, reads a control's value back and tells the page when the user
// changed or left one. The page decides what a change means (ControlBindings says how to store
// it).

#include <QObject>

#include <functional>
#include <vector>

#include "ui/pages/page_bindings.h"

class QWidget;

namespace ui::page {

struct BoundControl {
  const ControlBinding* row;
  QObject* control;  // a QSpinBox, QComboBox, QCheckBox, QButtonGroup or QLineEdit
};

class ControlBinder {
 public:
  // Every row's control among the page's children; a row without one throws std::logic_error
  // (the page and its table disagree, which is a fault of the program).
  explicit ControlBinder(QWidget* page);

  const std::vector<BoundControl>& Controls() const { return controls_; }
  const BoundControl* Find(const QObject* control) const;

  // Shows the block in every control but `except`; a row whose value is outside its control's
  // range shows the nearer end, and a row with no value to show leaves its control as it is.
  void Show(const model::TEditedBlock& block, const QObject* except = nullptr) const;
  static void Show(const BoundControl& bound, const model::TEditedBlock& block);

  // The value the control holds (Text rows: none).
  static int Value(const BoundControl& bound);
  static QString Text(const BoundControl& bound);

  // Calls changed for a change of a row stored at each change, and left when the user leaves a
  // control stored on exit or after validation.
  using Handler = std::function<void(const BoundControl&)>;
  void Connect(QObject* context, const Handler& changed, const Handler& left) const;

 private:
  std::vector<BoundControl> controls_;
};

}  // namespace ui::page
