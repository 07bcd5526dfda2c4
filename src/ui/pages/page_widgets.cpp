/*
 * Factories for the page's controls: each one creates a control under the given Qt parent, sets
 * the objectName that the binding table and the tests look it up by, and applies the page's common
 * settings. Captions go through PageText. MakeBoundSpin takes its range from the control's binding
 * row, and AddGridRow lays out one caption, control, unit and item row of a tab's grid.
 */
#include "ui/pages/page_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "ui/pages/page_bindings.h"
#include "ui/widgets/text_controls.h"

namespace ui::page {

QLabel* MakeLabel(QWidget* parent, const char* text, const char* name) {
  auto* label = new QLabel(PageText(text), parent);
  // Plain text, so a "<" or "&" in a caption is shown as written rather than read as markup.
  label->setTextFormat(Qt::PlainText);
  // A null name leaves the objectName empty, for labels that no code looks up.
  if (name != nullptr) label->setObjectName(name);
  return label;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, int minimumWidth) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(minimumWidth);
  return label;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int min, int max) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(min, max);
  spin->setMinimumWidth(70);
  return spin;
}

QSpinBox* MakeBoundSpin(QWidget* parent, const char* name) {
  const ControlBinding* row = FindBinding(name);
  // With a row, the spin's range is the row's min and max, so the spin can hold whatever
  // ShownValue clamps to; a name with no row gets 0 to 255.
  return MakeSpin(parent, name, row != nullptr ? row->min : 0, row != nullptr ? row->max : 255);
}

QComboBox* MakeCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(false);
  for (const char* item : items) combo->addItem(PageText(item));
  return combo;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text) {
  auto* check = new QCheckBox(PageText(text), parent);
  check->setObjectName(name);
  return check;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
  auto* button = new QPushButton(PageText(text), parent);
  button->setObjectName(name);
  // With autoDefault off, the button never becomes a dialog's default button, so pressing Enter in
  // an edit does not press it.
  button->setAutoDefault(false);
  return button;
}

// A group's title is plain text: its "&" ("Addresses 0 & 128") is no shortcut marker.
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* title) {
  auto* group = new QGroupBox(LiteralCaption(PageText(title)), parent);
  group->setObjectName(name);
  return group;
}

QWidget* MakeTabPage(const char* name, QGridLayout*& grid) {
  auto* page = new QWidget;
  page->setObjectName(name);
  // grid is an out-parameter: the caller gets the page's layout and adds its rows to it.
  grid = new QGridLayout(page);
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  return page;
}

void NamePathButton(QPushButton* button, const QString& storedNumber) {
  // The accessible name is the stored number, a space, then the routing dialog's caption.
  button->setAccessibleName(storedNumber + u' ' + PageText(kRoutingDialog));
}

void AddGridRow(QGridLayout* grid, int row, QWidget* parent, const char* caption,
                QWidget* control, const char* unit, const char* item) {
  // Column 0 holds the caption, 1 the control, 2 the unit and 3 the item; a null text leaves its
  // column empty.
  if (caption != nullptr) grid->addWidget(NameByLabel(MakeLabel(parent, caption), control), row, 0);
  grid->addWidget(control, row, 1);
  if (unit != nullptr) grid->addWidget(MakeLabel(parent, unit), row, 2);
  if (item != nullptr) grid->addWidget(MakeLabel(parent, item), row, 3);
}

}  // namespace ui::page
