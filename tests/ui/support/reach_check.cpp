#include "reach_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace uitest {
namespace {

const QString kUnnamed = QStringLiteral("input without a name of its own");
const QString kUnreadable = QStringLiteral("selected row hard to read");

bool QtPart(const QWidget& widget) { return widget.objectName().startsWith(QLatin1String("qt_")); }

bool Seen(const QWidget& widget) {
  return !widget.isWindow() && widget.isVisible() && !widget.size().isEmpty();
}

// The visible widgets inside the window, at any depth (a tab widget's pages and a scroll area's
// contents sit inside Qt's own parts of the control); Qt's own parts are not listed themselves.
QList<const QWidget*> SeenWidgets(const QWidget& parent) {
  QList<const QWidget*> widgets;
  for (const QObject* child : parent.children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget == nullptr || !Seen(*widget)) continue;
    if (!QtPart(*widget)) widgets.append(widget);
    widgets.append(SeenWidgets(*widget));
  }
  return widgets;
}

// The edit inside a combo box or spin box is the box's own part: the box carries the name.
bool PartOfABox(const QWidget& widget) {
  const QWidget* parent = widget.parentWidget();
  return qobject_cast<const QComboBox*>(parent) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(parent) != nullptr;
}

bool Input(const QWidget& widget) {
  // A control that hands its focus on (a tab widget to its tab bar) is named by what takes it.
  if (widget.focusProxy() != nullptr || qobject_cast<const QLabel*>(&widget) != nullptr ||
      qobject_cast<const QHeaderView*>(&widget) != nullptr ||
      qobject_cast<const QTabBar*>(&widget) != nullptr ||
      qobject_cast<const QScrollBar*>(&widget) != nullptr || PartOfABox(widget))
    return false;
  const bool editable = qobject_cast<const QLineEdit*>(&widget) != nullptr ||
                        qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
                        qobject_cast<const QComboBox*>(&widget) != nullptr ||
                        qobject_cast<const QTextEdit*>(&widget) != nullptr ||
                        qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
                        qobject_cast<const QAbstractItemView*>(&widget) != nullptr ||
                        qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
                        qobject_cast<const QAbstractButton*>(&widget) != nullptr;
  return editable || (widget.focusPolicy() & Qt::TabFocus) != 0;
}

// The name a screen reader reads for the input, from the input itself or a label beside it (as
// the accessibility interface finds a buddy: among the input's siblings).
QString NameOf(const QWidget& input) {
  if (!input.accessibleName().isEmpty()) return input.accessibleName();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&input)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(&input)) return group->title();
  const QWidget* parent = input.parentWidget();
  if (parent == nullptr) return {};
  for (const QObject* sibling : parent->children()) {
    const auto* label = qobject_cast<const QLabel*>(sibling);
    if (label != nullptr && label->buddy() == &input) return label->text();
  }
  return {};
}

bool Names(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  const auto linear = [](int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

double Contrast(const QColor& a, const QColor& b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

struct CellColours {
  QColor background;  // the colour most of the cell is
  QColor text;        // the one that stands out most from it
};

// The cell's inside, a little in from its edges so that grid lines and a focus frame are left
// out; what remains is the selection's background and the text on it.
CellColours ColoursIn(const QImage& drawn, const QRect& cell) {
  const QRect inside = cell.adjusted(2, 2, -2, -2).intersected(drawn.rect());
  QHash<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[drawn.pixel(x, y)];
  CellColours colours;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      colours.background = QColor::fromRgb(it.key());
    }
  }
  colours.text = colours.background;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    const QColor colour = QColor::fromRgb(it.key());
    if (Contrast(colour, colours.background) > Contrast(colours.text, colours.background))
      colours.text = colour;
  }
  return colours;
}

std::optional<QModelIndex> FirstSelected(const QAbstractItemView& view) {
  const QItemSelectionModel* selection = view.selectionModel();
  if (selection == nullptr || !selection->hasSelection()) return std::nullopt;
  return selection->selectedIndexes().value(0);
}

QList<const QAbstractItemView*> SeenLists(const QWidget& window) {
  QList<const QAbstractItemView*> lists;
  for (const QWidget* widget : SeenWidgets(window)) {
    const auto* list = qobject_cast<const QAbstractItemView*>(widget);
    if (list != nullptr && qobject_cast<const QHeaderView*>(widget) == nullptr) lists.append(list);
  }
  return lists;
}

}  // namespace

std::vector<LayoutFinding> CheckInputsNamed(const QWidget& window) {
  std::vector<LayoutFinding> findings;
  for (const QWidget* widget : SeenWidgets(window)) {
    if (!Input(*widget) || Names(NameOf(*widget))) continue;
    findings.push_back({kUnnamed, WidgetName(*widget),
                        QString::fromLatin1(widget->metaObject()->className())});
  }
  return findings;
}

std::vector<LayoutFinding> CheckSelectedRowsReadable(const QWidget& window) {
  std::vector<LayoutFinding> findings;
  for (const QAbstractItemView* list : SeenLists(window)) {
    const std::optional<QModelIndex> selected = FirstSelected(*list);
    if (!selected) continue;
    const QImage drawn = list->viewport()->grab().toImage();
    const QAbstractItemModel* model = list->model();
    for (int column = 0; column < model->columnCount(selected->parent()); ++column) {
      const QModelIndex cell = model->index(selected->row(), column, selected->parent());
      const QRect rect = list->visualRect(cell);
      if (cell.data().toString().trimmed().isEmpty() || rect.isEmpty()) continue;
      const CellColours colours = ColoursIn(drawn, rect);
      const double contrast = Contrast(colours.text, colours.background);
      if (contrast >= kLeastReadableContrast) continue;
      findings.push_back({kUnreadable, WidgetName(*list),
                          QStringLiteral("row %1 column %2 \"%3\": %4 on %5, contrast %6")
                              .arg(selected->row())
                              .arg(column)
                              .arg(cell.data().toString(), colours.text.name(),
                                   colours.background.name())
                              .arg(contrast, 0, 'f', 2)});
    }
  }
  return findings;
}

std::vector<ShownList> ListsWithRows(const QWidget& window) {
  std::vector<ShownList> lists;
  for (const QAbstractItemView* list : SeenLists(window)) {
    if (list->model() != nullptr && list->model()->rowCount() > 0)
      lists.push_back({WidgetName(*list), FirstSelected(*list).has_value()});
  }
  return lists;
}

}  // namespace uitest
