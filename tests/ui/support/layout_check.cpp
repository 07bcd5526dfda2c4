/*
 * Checks a shown window for layout faults and returns them as findings, each holding a rule
 * string, a widget path and a detail. CheckLayout walks the seen widgets depth-first from the
 * window down. At each widget it tests whether the text of a label, button, group box title or tab
 * fits its room. It then tests that each seen child lies inside its parent and clear of its
 * siblings. CheckFitsScreen and CheckScrollsOnlyWithoutRoom compare a main window's or dialog's
 * frame size with the available screen size, and CheckWhollyInView clips status bars and listed
 * widgets by every ancestor. Describe turns a finding into one line, and Name builds every widget
 * path used in the findings.
 */
#include "layout_check.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace uitest {
namespace {

// The rule field of each finding, which Describe prints second; a caller can join rule and object
// to report a finding only once.
const QString kOutside = QStringLiteral("outside its parent");
const QString kOverlap = QStringLiteral("overlaps a sibling");
const QString kText = QStringLiteral("text wider than its room");
const QString kTab = QStringLiteral("tab outside the visible tab bar");
const QString kLarger = QStringLiteral("larger than the screen");
const QString kCut = QStringLiteral("not wholly in view");
const QString kScrolls = QStringLiteral("scrolls with room on the screen");

// Qt's own parts of a control (a tab widget's bar and stack, a scroll area's viewport) are laid
// out by the control and may touch each other.
bool QtPart(const QWidget& widget) { return widget.objectName().startsWith(QLatin1String("qt_")); }

// The widget's object name; a widget without a name of ours is named after its parent too
// ("PageControl/qt_tabwidget_tabbar", "Panel_Log/QLabel").
QString Name(const QWidget& widget) {
  // A widget counts as named when it has an object name that is not a qt_ part. A qt_ part keeps
  // its own name but gets its parent's path in front. The recursion stops at a named widget, a
  // window or a widget without a parent widget, so an unnamed label in an unnamed frame in
  // Panel_Log reads "Panel_Log/QFrame/QLabel".
  const bool named = !widget.objectName().isEmpty() && !QtPart(widget);
  const QString own = widget.objectName().isEmpty()
                          ? QString::fromLatin1(widget.metaObject()->className())
                          : widget.objectName();
  if (named || widget.isWindow() || widget.parentWidget() == nullptr) return own;
  return Name(*widget.parentWidget()) + u'/' + own;
}

// QRect(10, 20, 30, 40) reads "(10,20 30x40)".
QString Show(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Only main windows and dialogs are held to the screen-size and scrolling rules; other top-level
// widgets such as menus and hints pass them.
bool MainOrDialog(const QWidget& window) {
  return qobject_cast<const QMainWindow*>(&window) != nullptr ||
         qobject_cast<const QDialog*>(&window) != nullptr;
}

// A widget a user sees: shown, not a window of its own, with an area.
bool Seen(const QWidget& widget) {
  // Child windows are left out, so their geometry is never measured against the widget that owns
  // them. Hidden or zero-size widgets are neither checked nor walked into.
  return !widget.isWindow() && widget.isVisible() && !widget.size().isEmpty();
}

// Children of a scroll area's viewport are its contents, which scroll.
bool ScrollContents(const QWidget& widget) {
  // The parent must be the viewport of the scroll area that holds it. A child whose parent has no
  // parent gives a null area and counts as fixed.
  const QWidget* parent = widget.parentWidget();
  const auto* area =
      parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
  return area != nullptr && area->viewport() == parent;
}

QList<const QWidget*> SeenChildren(const QWidget& widget) {
  // Direct children only, in children() order; non-widget objects such as layouts are dropped.
  QList<const QWidget*> children;
  for (const QObject* child : widget.children()) {
    const auto* w = qobject_cast<const QWidget*>(child);
    if (w != nullptr && Seen(*w)) children.append(w);
  }
  return children;
}

// The text as drawn, with the mnemonic markers of a shortcut taken out.
QString Displayed(const QString& text) {
  // An '&' followed by anything is dropped and the next character kept, so "Save &As" reads "Save
  // As" and "&&" reads "&"; a trailing '&' stays.
  QString shown;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

int TextWidth(const QWidget& widget, const QString& text) {
  // Text with several lines needs the width of its widest line: "ab\nabcd" is measured as "abcd".
  int width = 0;
  for (const QString& line : text.split(u'\n'))
    width = std::max(width, widget.fontMetrics().horizontalAdvance(line));
  return width;
}

// A label that wraps its words still needs room for its longest word.
int LongestWordWidth(const QWidget& widget, const QString& text) {
  int width = 0;
  // A leading space yields an empty first word of width 0, which never raises the maximum.
  for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
    width = std::max(width, widget.fontMetrics().horizontalAdvance(word));
  return width;
}

// A label's text as measured, the pixels it needs and the pixels its contents leave; need greater
// than room is a finding.
struct TextRoom {
  QString text;
  int need;
  int room;
};

TextRoom LabelRoom(const QLabel& label) {
  QString text = label.text();
  int need = 0;
  // Rich text is either declared, or AutoText that Qt::mightBeRichText takes for markup. It is
  // laid out in a document with the label's font and no margin, so its width compares with the
  // label's.
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    document.setHtml(text);
    // Wrapped at every word, the document is as wide as its longest word.
    if (label.wordWrap()) document.setTextWidth(0);
    // The finding quotes the plain words, not the markup.
    text = document.toPlainText();
    need = static_cast<int>(std::ceil(document.idealWidth()));
  } else {
    // Only with a buddy are the '&' markers taken out before measuring; without one the text is
    // measured as it stands.
    if (label.buddy() != nullptr) text = Displayed(text);
    need = label.wordWrap() ? LongestWordWidth(label, text) : TextWidth(label, text);
  }
  // A negative indent falls back to half an 'x' for a framed label and nothing otherwise. The room
  // is the contents width less the margin on both sides and the indent once: contents 100 px,
  // margin 2 and a framed 'x' of 8 px leave 100 - 4 - 4 = 92.
  int indent = label.indent();
  if (indent < 0)
    indent = label.frameWidth() > 0 ? label.fontMetrics().horizontalAdvance(u'x') / 2 : 0;
  return {text, need, label.contentsRect().width() - 2 * label.margin() - indent};
}

int IconRoom(const QAbstractButton& button) {
  // The icon's width plus a 4 px gap; a button without an icon adds nothing.
  return button.icon().isNull() ? 0 : button.iconSize().width() + 4;
}

QStyleOptionButton ButtonOption(const QAbstractButton& button) {
  // The option is filled as the button paints itself, since the default, flat and menu features
  // change the contents rectangle the style reports.
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
    if (push->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
    if (push->menu() != nullptr) option.features |= QStyleOptionButton::HasMenu;
  }
  return option;
}

int ButtonContentsWidth(const QAbstractButton& button) {
  const QStyleOptionButton option = ButtonOption(button);
  QStyle* style = button.style();
  // Check boxes and radio buttons get the style's contents area beside their indicator. Push
  // buttons lose the menu indicator's width when they carry a menu. Any other button falls back to
  // its whole width less one default frame on each side.
  if (qobject_cast<const QCheckBox*>(&button) != nullptr)
    return style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button).width();
  if (qobject_cast<const QRadioButton*>(&button) != nullptr)
    return style->subElementRect(QStyle::SE_RadioButtonContents, &option, &button).width();
  if (qobject_cast<const QPushButton*>(&button) != nullptr) {
    int width = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    if (option.features & QStyleOptionButton::HasMenu)
      width -= style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    return width;
  }
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
  return button.width() - 2 * frame;
}

void CheckButtonText(const QAbstractButton& button, std::vector<LayoutFinding>& findings) {
  // An icon-only tool button shows no text, so there is nothing to fit.
  if (const auto* tool = qobject_cast<const QToolButton*>(&button);
      tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
    return;
  const QString text = Displayed(button.text());
  if (text.isEmpty()) return;
  // "OK" at 20 px with a 16 px icon needs 20 + 16 + 4 = 40 px.
  const int need = TextWidth(button, text) + IconRoom(button);
  const int room = ButtonContentsWidth(button);
  if (need > room)
    findings.push_back(
        {kText, Name(button),
         QStringLiteral("\"%1\" needs %2 px, room %3 px").arg(text).arg(need).arg(room)});
}

void CheckLabelText(const QLabel& label, std::vector<LayoutFinding>& findings) {
  if (label.text().isEmpty()) return;
  const TextRoom r = LabelRoom(label);
  if (r.need > r.room)
    findings.push_back(
        {kText, Name(label),
         QStringLiteral("\"%1\" needs %2 px, room %3 px").arg(r.text).arg(r.need).arg(r.room)});
}

void CheckGroupTitle(const QGroupBox& box, std::vector<LayoutFinding>& findings) {
  if (box.title().isEmpty()) return;
  QStyleOptionGroupBox option;
  // The style places the title label. Only its horizontal ends are tested: a title starting left
  // of the box or ending past its right edge is clipped.
  option.initFrom(&box);
  option.text = box.title();
  option.lineWidth = 1;
  option.textAlignment = box.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (box.isFlat()) option.features |= QStyleOptionFrame::Flat;
  const QRect label =
      box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  if (label.left() < 0 || label.right() > box.rect().right())
    findings.push_back({kText, Name(box),
                        QStringLiteral("title \"%1\" at %2 in the box %3")
                            .arg(Displayed(box.title()), Show(label), Show(box.rect()))});
}

// A shown tab lies inside its bar, clear of the bar's scroll buttons, and holds its text.
void CheckTabs(const QTabBar& bar, std::vector<LayoutFinding>& findings) {
  // A tab bar's seen children are its scroll buttons; a tab that any of them intersects is out of
  // reach.
  const QList<const QWidget*> buttons = SeenChildren(bar);
  // Each visible tab needs its text width, the style's horizontal tab padding and an icon with 4
  // px beside it; hidden tabs are skipped.
  const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
  for (int i = 0; i < bar.count(); ++i) {
    if (!bar.isTabVisible(i)) continue;
    const QRect tab = bar.tabRect(i);
    const QString text = Displayed(bar.tabText(i));
    const bool covered = std::any_of(buttons.begin(), buttons.end(), [&](const QWidget* b) {
      return b->geometry().intersects(tab);
    });
    if (!bar.rect().contains(tab) || covered)
      findings.push_back({kTab, Name(bar),
                          QStringLiteral("tab \"%1\" at %2 in the bar %3")
                              .arg(text, Show(tab), Show(bar.rect()))});
    const int icon = bar.tabIcon(i).isNull() ? 0 : bar.iconSize().width() + 4;
    const int need = bar.fontMetrics().horizontalAdvance(text) + space + icon;
    if (need > tab.width())
      findings.push_back({kText, Name(bar),
                          QStringLiteral("tab \"%1\" needs %2 px, room %3 px")
                              .arg(text)
                              .arg(need)
                              .arg(tab.width())});
  }
}

void CheckTexts(const QWidget& widget, std::vector<LayoutFinding>& findings) {
  // The casts are tried in turn, so a widget gets at most one text check.
  if (const auto* label = qobject_cast<const QLabel*>(&widget))
    CheckLabelText(*label, findings);
  else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
    CheckButtonText(*button, findings);
  else if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
    CheckGroupTitle(*box, findings);
  else if (const auto* bar = qobject_cast<const QTabBar*>(&widget))
    CheckTabs(*bar, findings);
}

void CheckChildren(const QWidget& parent, std::vector<LayoutFinding>& findings) {
  const QList<const QWidget*> children = SeenChildren(parent);
  for (const QWidget* child : children) {
    // Scrolled contents may lie outside their viewport; every other child's geometry, in parent
    // coordinates, must sit inside the parent's rectangle.
    if (!ScrollContents(*child) && !parent.rect().contains(child->geometry()))
      findings.push_back({kOutside, Name(*child),
                          QStringLiteral("%1 in %2 %3")
                              .arg(Show(child->geometry()), Name(parent), Show(parent.rect()))});
  }
  // A tab bar's scroll buttons touch; the tabs they cover are found as tabs out of reach.
  if (qobject_cast<const QTabBar*>(&parent) != nullptr) return;
  // Each unordered pair of siblings is tested once, since j starts past i: 4 children make 6
  // pairs. A pair with a qt_ part is skipped. Rectangles that merely share a border do not
  // intersect, because QRect's right edge is left + width - 1.
  for (qsizetype i = 0; i < children.size(); ++i) {
    for (qsizetype j = i + 1; j < children.size(); ++j) {
      const QWidget& a = *children[i];
      const QWidget& b = *children[j];
      if (QtPart(a) || QtPart(b) || !a.geometry().intersects(b.geometry())) continue;
      findings.push_back(
          {kOverlap, Name(a),
           QStringLiteral("%1 and %2 %3").arg(Show(a.geometry()), Name(b), Show(b.geometry()))});
    }
  }
}

// A widget's own texts come first, then its children's placement, then each seen child in turn;
// hidden branches are never entered.
void Walk(const QWidget& widget, std::vector<LayoutFinding>& findings) {
  CheckTexts(widget, findings);
  CheckChildren(widget, findings);
  for (const QWidget* child : SeenChildren(widget)) Walk(*child, findings);
}

}  // namespace

std::vector<LayoutFinding> CheckLayout(const QWidget& window) {
  std::vector<LayoutFinding> findings;
  // A hidden window yields no findings.
  if (window.isVisible()) Walk(window, findings);
  return findings;
}

std::vector<LayoutFinding> CheckFitsScreen(const QWidget& window, QSize available) {
  std::vector<LayoutFinding> findings;
  // The frame geometry includes the title bar and borders, so this is the size the screen must
  // hold.
  const QSize size = window.frameGeometry().size();
  if (MainOrDialog(window) &&
      (size.width() > available.width() || size.height() > available.height()))
    findings.push_back({kLarger, Name(window),
                        QStringLiteral("%1x%2 is larger than the screen %3x%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(available.width())
                            .arg(available.height())});
  return findings;
}

std::vector<LayoutFinding> CheckScrollsOnlyWithoutRoom(const QWidget& window, QSize available) {
  std::vector<LayoutFinding> findings;
  // Scrolling counts against the window only while it could still grow. Contents 900 px wide in a
  // 700 px viewport, in an 800 px window on a 1280 px screen, is a finding; the same window at
  // 1280 px is not, because the comparison is strict.
  if (!MainOrDialog(window)) return findings;
  const QSize size = window.frameGeometry().size();
  for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
    // Hidden areas and areas without a contents widget are skipped.
    if (!area->isVisible() || area->widget() == nullptr) continue;
    const QSize content = area->widget()->size();
    const QSize view = area->viewport()->size();
    const bool across = content.width() > view.width() && size.width() < available.width();
    const bool down = content.height() > view.height() && size.height() < available.height();
    if (across || down)
      findings.push_back({kScrolls, Name(*area),
                          QStringLiteral("contents %1x%2 scroll in %3x%4 while the window "
                                         "%5x%6 has room on the screen %7x%8")
                              .arg(content.width())
                              .arg(content.height())
                              .arg(view.width())
                              .arg(view.height())
                              .arg(size.width())
                              .arg(size.height())
                              .arg(available.width())
                              .arg(available.height())});
  }
  return findings;
}

namespace {

// The part of the widget that shows in the window, in the window's coordinates: its rectangle cut
// by every parent's on the way up.
QRect ShownPart(const QWidget& widget, const QWidget& window) {
  // The widget's rectangle in window coordinates is cut by each ancestor below the window, then by
  // the window itself. A status bar at (0,580 800x24) in an 800x600 window shows (0,580 800x20).
  QRect shown(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
       parent = parent->parentWidget())
    shown &= QRect(parent->mapTo(&window, QPoint(0, 0)), parent->size());
  return shown & window.rect();
}

// Status bars are always kept in view, as are widgets whose object name is listed.
bool KeptInView(const QWidget& widget, const QStringList& names) {
  return qobject_cast<const QStatusBar*>(&widget) != nullptr ||
         names.contains(widget.objectName());
}

}  // namespace

std::vector<LayoutFinding> CheckWhollyInView(const QWidget& window, const QStringList& names) {
  std::vector<LayoutFinding> findings;
  if (!window.isVisible()) return findings;
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    // Widgets of child windows and hidden widgets are skipped.
    if (widget->window() != &window || !widget->isVisible() || !KeptInView(*widget, names))
      continue;
    const QRect whole(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    const QRect shown = ShownPart(*widget, window);
    // Any difference is a finding, whether a cut on one side or a widget wholly hidden, which
    // reads "nothing".
    if (shown != whole)
      findings.push_back({kCut, Name(*widget),
                          QStringLiteral("%1 shows %2 of it in the window %3")
                              .arg(Show(whole), shown.isEmpty() ? QStringLiteral("nothing")
                                                                : Show(shown),
                                   Show(window.rect()))});
  }
  return findings;
}

QString Describe(const QString& window, const LayoutFinding& finding) {
  // The line reads window, rule, widget path and detail, separated by ": ".
  return QStringLiteral("%1: %2: %3: %4").arg(window, finding.rule, finding.object, finding.detail);
}

// Gives other checks the same widget paths that the findings use.
QString WidgetName(const QWidget& widget) { return Name(widget); }

}  // namespace uitest
