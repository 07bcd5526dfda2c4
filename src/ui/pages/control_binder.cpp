/*
 * Ties the rows of the ControlBindings table to the page's widgets. The constructor finds each
 * row's widget once by objectName and type, and keeps the two together. Show copies an edited
 * block into the widgets, Value and Text read a widget back, and Connect routes each widget's
 * signal to the page's handlers. The page must build and name all its widgets before the binder is
 * made.
 */
#include "ui/pages/control_binder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <stdexcept>
#include <string>

namespace ui::page {
namespace {

QString NameOf(const ControlBinding& row) {
  return QString::fromUtf8(row.control.data(), static_cast<qsizetype>(row.control.size()));
}

// findChild searches recursively and checks the class, so a widget of the right name but the wrong
// type counts as missing. A QButtonGroup is a plain QObject child and is found the same way.
QObject* FindControl(QWidget* page, const ControlBinding& row) {
  const QString name = NameOf(row);
  switch (row.kind) {
    case ControlKind::Spin: return page->findChild<QSpinBox*>(name);
    case ControlKind::Combo: return page->findChild<QComboBox*>(name);
    case ControlKind::Check: return page->findChild<QCheckBox*>(name);
    case ControlKind::ButtonGroup: return page->findChild<QButtonGroup*>(name);
    case ControlKind::Text: return page->findChild<QLineEdit*>(name);
  }
  return nullptr;
}

// Checks the button of the id, or none for an id the group does not have.
void CheckButton(QButtonGroup* group, int id) {
  if (QAbstractButton* button = group->button(id)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group will not let its checked button go unchecked, so exclusivity is lifted
  // while all are cleared. For example, id 7 in a group of ids 0 to 3 leaves every button
  // unchecked.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  group->setExclusive(true);
}

}  // namespace

ControlBinder::ControlBinder(QWidget* page) {
  for (const ControlBinding& row : ControlBindings()) {
    QObject* control = FindControl(page, row);
    if (control == nullptr)
      throw std::logic_error("the modem page has no control " + std::string(row.control));
    // Keeps a pointer into the table ControlBindings returns, so that table must outlive the
    // binder.
    controls_.push_back({&row, control});
  }
}

const BoundControl* ControlBinder::Find(const QObject* control) const {
  for (const BoundControl& bound : controls_) {
    if (bound.control == control) return &bound;
  }
  return nullptr;
}

void ControlBinder::Show(const model::TEditedBlock& block, const QObject* except) const {
  for (const BoundControl& bound : controls_) {
    // Passing the control a change came from as except refreshes the others without overwriting
    // it.
    if (bound.control != except) Show(bound, block);
  }
}

void ControlBinder::Show(const BoundControl& bound, const model::TEditedBlock& block) {
  const ControlBinding& row = *bound.row;
  // A Text row's string comes from its showText with the row's argument. Other rows go through
  // ShownValue, and nullopt leaves the widget as it is.
  if (row.kind == ControlKind::Text) {
    static_cast<QLineEdit*>(bound.control)
        ->setText(QString::fromStdString(row.showText(block, row.argument)));
    return;
  }
  const std::optional<int> value = ShownValue(row, block);
  if (!value) return;
  switch (row.kind) {
    // These setters emit the widgets' change signals when the value differs, so after Connect a
    // Show can reach the changed handler.
    case ControlKind::Spin: static_cast<QSpinBox*>(bound.control)->setValue(*value); break;
    case ControlKind::Combo: static_cast<QComboBox*>(bound.control)->setCurrentIndex(*value); break;
    case ControlKind::Check: static_cast<QCheckBox*>(bound.control)->setChecked(*value != 0); break;
    case ControlKind::ButtonGroup: CheckButton(static_cast<QButtonGroup*>(bound.control), *value); break;
    case ControlKind::Text: break;
  }
}

int ControlBinder::Value(const BoundControl& bound) {
  switch (bound.row->kind) {
    case ControlKind::Spin: return static_cast<QSpinBox*>(bound.control)->value();
    case ControlKind::Combo: return static_cast<QComboBox*>(bound.control)->currentIndex();
    case ControlKind::Check: return static_cast<QCheckBox*>(bound.control)->isChecked() ? 1 : 0;
    // checkedId is -1 when no button is checked, as after CheckButton got an unknown id.
    case ControlKind::ButtonGroup: return static_cast<QButtonGroup*>(bound.control)->checkedId();
    case ControlKind::Text: return 0;
  }
  return 0;
}

QString ControlBinder::Text(const BoundControl& bound) {
  if (bound.row->kind != ControlKind::Text) return {};
  return static_cast<QLineEdit*>(bound.control)->text();
}

void ControlBinder::Connect(QObject* context, const Handler& changed, const Handler& left) const {
  for (const BoundControl& bound : controls_) {
    // The lambdas copy the handlers and the pair, so they do not depend on the caller's objects;
    // the connections end when context is destroyed.
    auto onChange = [changed, bound] { changed(bound); };
    auto onLeave = [left, bound] { left(bound); };
    QObject* control = bound.control;
    switch (bound.row->kind) {
      case ControlKind::Spin:
        // Only spin boxes honour when: valueChanged fires for each arrow step or typed digit,
        // editingFinished once on leaving. Combos and checks always report every change.
        if (bound.row->when == StoreWhen::Change)
          QObject::connect(static_cast<QSpinBox*>(control), &QSpinBox::valueChanged, context,
                           onChange);
        else
          QObject::connect(static_cast<QSpinBox*>(control), &QSpinBox::editingFinished, context,
                           onLeave);
        break;
      case ControlKind::Combo:
        QObject::connect(static_cast<QComboBox*>(control), &QComboBox::currentIndexChanged,
                         context, onChange);
        break;
      case ControlKind::Check:
        QObject::connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, context, onChange);
        break;
      case ControlKind::ButtonGroup:
        QObject::connect(static_cast<QButtonGroup*>(control), &QButtonGroup::idToggled, context,
                         [onChange](int, bool checked) {
                           // Switching buttons emits idToggled twice, for example (0, false) then
                           // (2, true). Only the checked one calls the handler, so a switch counts
                           // once.
                           if (checked) onChange();
                         });
        break;
      case ControlKind::Text:
        QObject::connect(static_cast<QLineEdit*>(control), &QLineEdit::editingFinished, context,
                         onLeave);
        break;
    }
  }
}

}  // namespace ui::page
