// The layout check finds each kind of fault in a small window built to have it, and nothing in
// a window laid out by Qt's layouts.
#include "layout_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui_test_support.h"

namespace uitest {
namespace {

// One window with one planted fault: `name` labels the trace, and `rule` and `object` are what
// every finding for that window must carry.
struct FaultCase {
  const char* name;
  // Adds to the dialog, which has a 300 x 200 size, a control that breaks one rule.
  std::function<void(QDialog&)> build;
  const char* rule;
  const char* object;
};

// Names and places a widget by hand, outside any layout, so the test decides exactly where it
// lies; it returns the same pointer so a call can be nested or cast.
QWidget* Placed(QWidget* widget, const char* name, QRect geometry) {
  widget->setObjectName(name);
  widget->setGeometry(geometry);
  return widget;
}

// Each build puts its control in a dialog resized to 300 x 200, so the rectangles below are read
// against that size.
const FaultCase kFaults[] = {
    {"control_past_the_right_edge",
     [](QDialog& d) {
       // The edit spans x 250 to 330, past the dialog's right edge at 300.
       Placed(new QLineEdit(&d), "Edit_Far", {250, 10, 80, 24});
     },
     "outside its parent", "Edit_Far"},
    {"control_inside_a_clipped_panel",
     [](QDialog& d) {
       // The panel is only 100 high, though the dialog has 200.
       QWidget* panel = Placed(new QWidget(&d), "Panel", {0, 0, 300, 100});
       // The edit runs from y 90 to 114: it fits the dialog but passes the panel's bottom at 100,
       // so the fault is against its own parent.
       Placed(new QLineEdit(panel), "Edit_Low", {10, 90, 80, 24});
     },
     "outside its parent", "Edit_Low"},
    {"siblings_that_overlap",
     [](QDialog& d) {
       // Edit_A covers x 10–110 and y 10–34 and Edit_B covers x 100–200 and y 20–44, so they share
       // x 100–110 and y 20–34.
       Placed(new QLineEdit(&d), "Edit_A", {10, 10, 100, 24});
       // The loop in the test wants every finding to name Edit_A, so the overlapping pair must be
       // reported once, under Edit_A, and not again under Edit_B.
       Placed(new QLineEdit(&d), "Edit_B", {100, 20, 100, 24});
     },
     "overlaps a sibling", "Edit_A"},
    {"label_narrower_than_its_text",
     [](QDialog& d) {
       // A room 40 wide for a 16-character text at the fixture's 9-point font.
       Placed(new QLabel("Not Synchronized", &d), "Panel_Sync", {0, 0, 40, 20});
     },
     "text wider than its room", "Panel_Sync"},
    {"wrapped_label_narrower_than_a_word",
     [](QDialog& d) {
       auto* label = new QLabel("Modem Connections", &d);
       // Word wrap can break the text between words, so the fault only shows if a single word is
       // wider than the 60 of room.
       label->setWordWrap(true);
       Placed(label, "Label_Connections", {0, 0, 60, 40});
     },
     "text wider than its room", "Label_Connections"},
    {"button_narrower_than_its_text",
     [](QDialog& d) {
       // The "&" marks an access key; the check is expected to find the text too wide for a
       // 60-wide button all the same.
       Placed(new QPushButton("&Write Configuration", &d), "Button_Write", {0, 0, 60, 26});
     },
     "text wider than its room", "Button_Write"},
    {"check_box_narrower_than_its_text",
     [](QDialog& d) {
       Placed(new QCheckBox("Remote Access", &d), "CheckBox_Remote", {0, 0, 50, 20});
     },
     "text wider than its room", "CheckBox_Remote"},
    {"radio_button_narrower_than_its_text",
     [](QDialog& d) {
       Placed(new QRadioButton("Repeater", &d), "Radio_Repeater", {0, 0, 40, 20});
     },
     "text wider than its room", "Radio_Repeater"},
    {"group_title_wider_than_its_box",
     [](QDialog& d) {
       Placed(new QGroupBox("Operating Mode Settings", &d), "Group", {0, 0, 60, 80});
     },
     "text wider than its room", "Group"},
    {"tabs_scrolled_out_of_the_bar",
     [](QDialog& d) {
       // The tab widget is 150 wide, too narrow for six tabs, so some tabs lie outside the bar
       // that shows.
       auto* tabs =
           static_cast<QTabWidget*>(Placed(new QTabWidget(&d), "PageControl", {0, 0, 150, 100}));
       // The finding names the tab bar through its parent, as WidgetName does for a widget without
       // a name of its own.
       for (const char* text : {"Radio Stats", "Radio", "Modem", "RS232", "RS485", "S Regs"})
         tabs->addTab(new QWidget, text);
     },
     "tab outside the visible tab bar", "PageControl/qt_tabwidget_tabbar"},
};

// Puts each finding on a line of its own, with an empty window name, for the failure messages
// below.
std::string Listed(const std::vector<LayoutFinding>& findings) {
  std::string text;
  for (const LayoutFinding& finding : findings) text += Describe("", finding).toStdString() + "\n";
  return text;
}

// Fixes the application font so the text widths the check measures are the same on every run.
class LayoutCheck : public testing::Test {
 protected:
  void SetUp() override {
    // The font in use is saved first so TearDown can put it back for the tests that follow.
    font_ = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  }
  void TearDown() override { QApplication::setFont(font_); }

  // The check reads widgets as they are laid out and shown, so every test shows its window and
  // waits until Qt reports it visible.
  static void Show(QWidget& window) {
    window.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.isVisible(); }));
  }

 private:
  QFont font_;
};

TEST_F(LayoutCheck, EachRuleFindsItsFault) {
  // Each case gets a fresh dialog, so faults from one case never show up in another case's
  // findings.
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    QDialog dialog;
    dialog.resize(300, 200);
    c.build(dialog);
    Show(dialog);
    const std::vector<LayoutFinding> findings = CheckLayout(dialog);
    // Without this the loop below would pass vacuously when the check finds nothing.
    ASSERT_FALSE(findings.empty());
    // Every finding must carry the case's rule and object, so any second kind of finding fails the
    // case.
    for (const LayoutFinding& finding : findings) {
      EXPECT_EQ(finding.rule, c.rule) << Listed(findings);
      EXPECT_EQ(finding.object, c.object) << Listed(findings);
    }
  }
}

// A dialog of every kind of control the check reads, laid out by layouts, at both text sizes.
TEST_F(LayoutCheck, LaidOutWindowHasNoFindings) {
  // At 12 points the text is larger, so the layouts must grow to hold it; the check should still
  // find nothing.
  for (int points : {9, 12}) {
    SCOPED_TRACE(points);
    // This overrides the 9 points set by SetUp; TearDown restores the saved font.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* group = new QGroupBox("Operating Mode Settings");
    auto* inGroup = new QHBoxLayout(group);
    inGroup->addWidget(new QCheckBox("Remote Access"));
    inGroup->addWidget(new QRadioButton("&Repeater"));
    layout->addWidget(group);
    auto* tabs = new QTabWidget;
    for (const char* text : {"Radio Stats", "Radio", "Modem"}) tabs->addTab(new QLabel(text), text);
    layout->addWidget(tabs);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Not Synchronized"));
    row->addWidget(new QPushButton("&Write Configuration"));
    layout->addLayout(row);
    Show(dialog);
    // The streamed message is built only when the expectation fails, so the second CheckLayout
    // call runs only then.
    EXPECT_TRUE(CheckLayout(dialog).empty()) << Listed(CheckLayout(dialog));
    EXPECT_TRUE(CheckFitsScreen(dialog, {1280, 800}).empty());
    EXPECT_TRUE(CheckScrollsOnlyWithoutRoom(dialog, {1280, 800}).empty());
  }
}

// The 400 x 400 contents pass the 200 x 150 area on both sides, which the outside-its-parent rule
// exempts for a scroll area.
TEST_F(LayoutCheck, ScrollContentsMayPassTheirArea) {
  QDialog dialog;
  auto* area = new QScrollArea(&dialog);
  area->setGeometry(0, 0, 200, 150);
  area->setWidget(Placed(new QWidget, "Contents", {0, 0, 400, 400}));
  Show(dialog);
  EXPECT_TRUE(CheckLayout(dialog).empty());
}

// `found` is the sum of the findings of CheckFitsScreen and CheckScrollsOnlyWithoutRoom.
struct FirstSizeCase {
  const char* name;
  QSize window;
  QSize contents;
  size_t found;  // findings of the two rules
};

TEST_F(LayoutCheck, FirstSizeFitsTheScreenAndScrollsOnlyWithoutRoom) {
  // Against a 1280 x 800 screen: 300 x 200 contents fit a 400 x 300 window (0 findings); a window
  // 1400 wide is wider than the screen (1); 600-wide contents scroll in a 400-wide window although
  // the screen could hold a wider one (1); 1500 x 2000 contents scroll in a window already the
  // screen's size (0).
  const FirstSizeCase cases[] = {
      {"contents_fit", {400, 300}, {300, 200}, 0},
      {"window_larger_than_the_screen", {1400, 300}, {300, 200}, 1},
      {"scrolls_with_room_on_the_screen", {400, 300}, {600, 200}, 1},
      {"scrolls_on_a_full_screen", {1280, 800}, {1500, 2000}, 0},
  };
  for (const FirstSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    // With no margins the scroll area fills the dialog, so only the contents' size decides whether
    // it scrolls.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    auto* contents = new QWidget;
    // A fixed size stops the scroll area from shrinking the contents to fit the window.
    contents->setFixedSize(c.contents);
    area->setWidget(contents);
    layout->addWidget(area);
    dialog.resize(c.window);
    Show(dialog);
    // The screen's room for the window's frame, whatever the platform draws around it.
    const QSize frame = dialog.frameGeometry().size() - dialog.size();
    // Adding the frame keeps the room for the client area at exactly 1280 x 800; a frame of 2 x
    // 30, for example, gives a screen of 1282 x 830.
    const QSize screen = QSize(1280, 800) + frame;
    EXPECT_EQ(
        CheckFitsScreen(dialog, screen).size() + CheckScrollsOnlyWithoutRoom(dialog, screen).size(),
        c.found);
  }
}

// `cut` lists the objects of the findings, in the order CheckWhollyInView reports them.
struct InViewCase {
  const char* name;
  // Builds, in a 300 x 200 dialog, a status bar and a log box somewhere.
  std::function<void(QDialog&)> build;
  std::vector<QString> cut;  // the objects found not wholly in view
};

QWidget* StatusBarIn(QWidget* parent) {
  auto* bar = new QStatusBar(parent);
  bar->setObjectName("StatusBar");
  // The permanent label gives the status bar something to show.
  bar->addPermanentWidget(new QLabel("Not Synchronized"));
  return bar;
}

QWidget* LogIn(QWidget* parent) {
  auto* log = new QPlainTextEdit(parent);
  log->setObjectName("Memo_SerialComms");
  return log;
}

// A log with stretch 1 over a status bar at the foot leaves both in view; a status bar at y 570 on
// a page 600 high, seen through a 200-high area, is scrolled out of view; a log 250 wide in a
// panel 120 wide is cut, while the status bar at y 170–194 stays inside the dialog's 200.
const InViewCase kInView[] = {
    {"laid_out_at_the_foot",
     [](QDialog& d) {
       auto* layout = new QVBoxLayout(&d);
       layout->addWidget(LogIn(&d), 1);
       layout->addWidget(StatusBarIn(&d));
     },
     {}},
    {"scrolled_below_the_view",
     [](QDialog& d) {
       auto* area = new QScrollArea(&d);
       area->setGeometry(0, 0, 300, 200);
       auto* page = new QWidget;
       page->resize(280, 600);
       // Placed sets the same name again and gives the log its place on the page.
       Placed(LogIn(page), "Memo_SerialComms", {0, 0, 280, 150});
       Placed(StatusBarIn(page), "StatusBar", {0, 570, 280, 24});
       area->setWidget(page);
     },
     {"StatusBar"}},
    {"cut_by_a_narrow_panel",
     [](QDialog& d) {
       QWidget* panel = Placed(new QWidget(&d), "Panel_Log", {0, 0, 120, 200});
       Placed(LogIn(panel), "Memo_SerialComms", {0, 0, 250, 150});
       Placed(StatusBarIn(&d), "StatusBar", {0, 170, 300, 24});
     },
     {"Memo_SerialComms"}},
};

TEST_F(LayoutCheck, StatusBarsAndLogBoxesStayWhollyInView) {
  for (const InViewCase& c : kInView) {
    SCOPED_TRACE(c.name);
    QDialog dialog;
    dialog.resize(300, 200);
    c.build(dialog);
    Show(dialog);
    std::vector<QString> cut;
    // Only the log is named; the check finds status bars without being told their names.
    for (const LayoutFinding& finding : CheckWhollyInView(dialog, {"Memo_SerialComms"}))
      cut.push_back(finding.object);
    // The vectors are compared whole, so both the set of objects and their order must match.
    EXPECT_EQ(cut, c.cut);
  }
}

}  // namespace
}  // namespace uitest
