#pragma once
// Small builders of the modem page's controls, so each tab's file reads as a list of what it
// holds. A bound control takes its range from its row of the binding table, so the range a
// control allows and the range the page clamps values into are one fact.

#include <QString>

#include <initializer_list>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QSpinBox;
class QWidget;

namespace ui::page {

// A label with a page text (translated); the name is optional.
QLabel* MakeLabel(QWidget* parent, const char* text, const char* name = nullptr);
// A label that shows a value, framed and at least `minimumWidth` wide.
QLabel* MakeValueLabel(QWidget* parent, const char* name, int minimumWidth = 120);
// A spin box with the range of its binding row (or min and max for an unbound one).
QSpinBox* MakeBoundSpin(QWidget* parent, const char* name);
QSpinBox* MakeSpin(QWidget* parent, const char* name, int min, int max);
// A combo box listing page texts (translated).
QComboBox* MakeCombo(QWidget* parent, const char* name, std::initializer_list<const char*> items);
// A combo box listing the texts: page texts (const char*) translated, the model's texts
// (names of values such as baud rates) as they stand.
template <typename Texts>
QComboBox* MakeComboOf(QWidget* parent, const char* name, const Texts& texts);
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* text);
QPushButton* MakeButton(QWidget* parent, const char* name, const char* text);
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* title);
// A page of a tab widget: a widget with a grid, top-aligned, that the caller fills.
QWidget* MakeTabPage(const char* name, QGridLayout*& grid);

// A "..." button that opens the "Routing" dialog for a stored number: named for a screen reader
// after the stored number ("Z0 Routing").
void NamePathButton(QPushButton* button, const QString& storedNumber);

// Adds a row "caption  control  unit  item" to a grid: caption, unit and the AT item that carries
// the value are page texts (any may be null). The caption names the control for a screen reader.
void AddGridRow(QGridLayout* grid, int row, QWidget* parent, const char* caption,
                QWidget* control, const char* unit = nullptr, const char* item = nullptr);

}  // namespace ui::page

#include <QComboBox>
#include <type_traits>

#include "ui/pages/modem_page_texts.h"

template <typename Texts>
QComboBox* ui::page::MakeComboOf(QWidget* parent, const char* name, const Texts& texts) {
  QComboBox* combo = MakeCombo(parent, name, {});
  for (const auto& text : texts) {
    if constexpr (std::is_convertible_v<decltype(text), const char*>) {
      combo->addItem(PageText(text));
    } else {
      const std::string_view plain(text);
      combo->addItem(QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size())));
    }
  }
  return combo;
}
