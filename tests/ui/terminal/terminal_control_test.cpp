// The terminal control on its own, without a port: text written to it, the mouse selection and
// its copy, the keys it keeps from the window, scrolling, and painting.
#include "ui/terminal/terminal_control.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "temp_dir.h"
#include "terminal/tty_emulator.h"
#include "terminal_test_support.h"
#include "ui_test_support.h"

namespace terminal {
namespace {

using namespace terminal::testing;

class TerminalControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    control = new TZlTerminal(&window);
    layout->addWidget(control);
    window.resize(760, 420);
    window.show();
    control->setFocus();
    QApplication::clipboard()->setText("before");
  }

  // Writes the text and waits until the screen has taken it.
  void Show(const std::string& text) {
    control->WriteString(text);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    control->repaint();
  }

  // Sizes the control to show the given number of whole rows of 80 columns in its font, so that
  // a test sees the same view whatever the machine's monospace font is. There is room for the
  // vertical bar, which fewer rows than the screen's need, and for the bars the control shows
  // until it finds that everything fits, plus half a cell to spare across.
  void ShowRows(int rows) {
    const TZlTerminalViewport& view = control->Viewport();
    const int bar = control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                  control->verticalScrollBar());
    const int frame = 2 * control->frameWidth();
    const int width = 80 * view.CellWidth() + view.CellWidth() / 2 + frame + bar;
    const int height = rows * view.CellHeight() + frame + (rows < control->Rows() ? 0 : bar);
    control->setFixedSize(width, height);
    window.adjustSize();
    QCoreApplication::processEvents();
    ASSERT_EQ(control->Viewport().WholeRows(), rows);
    ASSERT_EQ(control->Viewport().WholeCols(), 80);
  }

  // 24 rows of 80 characters, each row's cells telling their row and column.
  void FillScreen() {
    std::string text;
    for (int row = 1; row <= 24; ++row) {
      std::string line = "r" + std::to_string(row) + ":";
      while (line.size() < 80) line += static_cast<char>('a' + line.size() % 26);
      text += line;
    }
    Show(text);
  }

  QDialog window;
  TZlTerminal* control = nullptr;
};

TEST_F(TerminalControlTest, ShowsWrittenTextAndPaintsIt) {
  control->SetUseLazyDisplay(false);
  Show("AB\r\nZ");
  EXPECT_EQ(ScreenRows(*control), (std::vector<std::string>{"AB", "Z"}));
  const QImage shot = control->viewport()->grab().toImage();
  // A painted glyph leaves text-coloured pixels in its cell; an empty cell stays background.
  const auto litIn = [&](int row, int col) {
    const QPoint origin(control->Viewport().XOf(col), control->Viewport().YOf(row));
    for (int y = 0; y < control->Viewport().CellHeight(); ++y)
      for (int x = 0; x < control->Viewport().CellWidth(); ++x)
        if (shot.pixelColor(origin + QPoint(x, y)) == QColor(0xC0, 0xC0, 0xC0)) return true;
    return false;
  };
  EXPECT_TRUE(litIn(1, 1));
  EXPECT_TRUE(litIn(2, 1));
  EXPECT_FALSE(litIn(1, 5));
}

// One emulator taken by two controls in turn: the control that loses it goes back to its own
// emulator, with its sizes, and goes on showing what is written to it.
TEST_F(TerminalControlTest, AControlWhoseEmulatorAnotherTakesShowsItsOwnAgain) {
  auto* other = new TZlTerminal(&window);
  auto shared = std::make_unique<TZlTTYEmulator>();
  TZlTerminalEmulator* own = control->Emulator();
  control->SetColumns(60);
  control->SetEmulator(shared.get());
  EXPECT_EQ(control->Emulator(), shared.get());
  EXPECT_EQ(control->Columns(), 60) << "the sizes carry over to the emulator taken";

  other->SetEmulator(shared.get());
  EXPECT_EQ(other->Emulator(), shared.get());
  EXPECT_EQ(control->Emulator(), own);
  EXPECT_EQ(control->Columns(), 60);
  Show("mine again");
  EXPECT_EQ(ScreenRows(*control), std::vector<std::string>{"mine again"});

  shared.reset();
  EXPECT_TRUE(other->Emulator()->Internal()) << "an emulator that goes leaves its control its own";
  control->SetEmulator(nullptr);
  EXPECT_EQ(control->Emulator(), own);
}

TEST_F(TerminalControlTest, ADragCopiesTheSelectedRowsWithLineEnds) {
  ShowRows(24);
  FillScreen();
  Drag(*control, CellCentre(*control, 2, 70), CellCentre(*control, 3, 5));
  const std::string row2 = ScreenRow(*control, 2);
  const std::string row3 = ScreenRow(*control, 3);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            row2.substr(69) + "\r\n" + row3.substr(0, 5) + "\r\n");
  // Dragged backwards, the same text.
  QApplication::clipboard()->setText("before");
  Drag(*control, CellCentre(*control, 3, 5), CellCentre(*control, 2, 70));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            row2.substr(69) + "\r\n" + row3.substr(0, 5) + "\r\n");
}

// Text arrived while the view was scrolled to the top, and the view has yet to follow the
// cursor down when the user drags over rows 2 and 3: those rows are selected and copied, the
// view staying put until the button is released, and then it follows.
TEST_F(TerminalControlTest, ADragSelectsTheRowsUnderThePointerWhileTheViewHasYetToFollow) {
  ShowRows(12);
  FillScreen();
  QScrollBar* bar = control->verticalScrollBar();
  bar->setValue(bar->minimum());
  ASSERT_EQ(control->Viewport().OriginRow(), 1);
  const std::uint8_t more[] = "!";
  control->Emulator()->ProcessBlock(more, 1, TZlCharSource::csPort);  // the screen scrolls
  const QPoint from = CellCentre(*control, 2, 70);
  const QPoint to = CellCentre(*control, 3, 5);
  QTest::mousePress(control->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(control->viewport(), to);
  EXPECT_EQ(control->Viewport().OriginRow(), 1) << "the view stays while the mouse selects";
  QTest::mouseRelease(control->viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            ScreenRow(*control, 2).substr(69) + "\r\n" + ScreenRow(*control, 3).substr(0, 5) +
                "\r\n");
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return control->Viewport().OriginRow() > 1; }))
      << "the view follows the cursor after the release";
}

TEST_F(TerminalControlTest, CopyWithoutASelectionLeavesTheClipboard) {
  FillScreen();
  const QPoint cell = CellCentre(*control, 4, 4);
  QTest::mouseClick(control->viewport(), Qt::LeftButton, {}, cell);  // a click selects nothing
  EXPECT_FALSE(control->SelectionPresent());
  control->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(TerminalControlTest, EscapeCancelsADragAndTabStaysInTheTerminal) {
  FillScreen();
  QTest::mousePress(control->viewport(), Qt::LeftButton, {}, CellCentre(*control, 1, 1));
  QTest::mouseMove(control->viewport(), CellCentre(*control, 2, 10));
  ASSERT_TRUE(control->SelectionPresent());
  QTest::keyClick(control, Qt::Key_Escape);
  EXPECT_FALSE(control->SelectionPresent());
  QTest::mouseRelease(control->viewport(), Qt::LeftButton, {}, CellCentre(*control, 2, 10));
  EXPECT_EQ(QApplication::clipboard()->text(), "before") << "a cancelled drag copies nothing";
  EXPECT_TRUE(window.isVisible()) << "Escape went to the terminal, not the dialog";
  QTest::keyClick(control, Qt::Key_Tab);
  EXPECT_TRUE(control->hasFocus());
}

TEST_F(TerminalControlTest, CapturesWhatPassesThroughTheQueue) {
  testsupport::TempDir folder;
  const std::string name = (folder.path() / "capture.txt").string();
  control->SetCaptureFile(name);
  control->SetCapture(TZlCaptureMode::cmOn);
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  control->WriteString(bytes);
  control->WriteString("\r\nend");
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return ScreenShows(*control, "end"); }));
  control->SetCapture(TZlCaptureMode::cmOff);
  std::ifstream in(name, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes + "\r\nend");
}

TEST_F(TerminalControlTest, ScrollsBackOverOldLinesAndFollowsNewOutput) {
  control->SetScrollback(true);
  std::string text;
  for (int line = 1; line <= 60; ++line) text += "line " + std::to_string(line) + "\r\n";
  Show(text);
  QScrollBar* bar = control->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  bar->setValue(bar->minimum());
  EXPECT_EQ(control->Viewport().OriginRow(), 24 - 200 + 1);
  bar->setValue(-37);  // the row that went up first
  EXPECT_EQ(control->Viewport().OriginRow(), -36);
  EXPECT_EQ(ScreenRow(*control, -36), "line 1");
  control->WriteString("new\r\n");
  // New output brings the view back down, at the next repaint, far enough for the cursor's row.
  const auto cursorInView = [&] {
    const TZlTerminalViewport& view = control->Viewport();
    return view.OriginRow() <= 24 && 24 < view.OriginRow() + view.WholeRows();
  };
  EXPECT_TRUE(uitest::ProcessEventsUntil(cursorInView, std::chrono::seconds(2)));
  EXPECT_EQ(bar->value(), control->Viewport().OriginRow() - 1);
}

// The number of cells lit from the left of the view's row (0 the top row) as drawn: cells in
// which the text colour, smoothed at a glyph's edges, stands out from the black background.
int DrawnLength(const TZlTerminal& control, int viewRow) {
  const QImage shot = control.viewport()->grab().toImage();
  const TZlTerminalViewport& view = control.Viewport();
  const auto lit = [&](int col) {
    const QPoint origin((col - 1) * view.CellWidth(), viewRow * view.CellHeight());
    for (int y = 0; y < view.CellHeight(); ++y)
      for (int x = 0; x < view.CellWidth(); ++x)
        if (qGray(shot.pixel(origin + QPoint(x, y))) > 0x40) return true;
    return false;
  };
  int length = 0;
  while (length < view.WholeCols() && lit(length + 1)) ++length;
  return length;
}

void TurnWheel(QWidget* widget, int angle) {
  const QPointF point(widget->width() / 2.0, widget->height() / 2.0);
  QWheelEvent event(point, widget->mapToGlobal(point), {}, {0, angle}, Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

void ClickUpArrow(QScrollBar* bar) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  const QRect arrow =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar);
  QTest::mouseClick(bar, Qt::LeftButton, {}, arrow.center());
}

// A notch of the wheel turns three lines here, each the line step of the scroll bar's arrow: up
// from the screen's first row it goes on into the scroll-back, and down out of it again, over the
// text and over the scroll bar alike (the bar on its own stops at the screen's first row). Line k
// of the output is k cells long, so the top row drawn tells which line it shows.
TEST_F(TerminalControlTest, TheWheelStepsAsTheScrollBarsArrowsIntoTheScrollback) {
  struct WheelLines {
    int before = QApplication::wheelScrollLines();
    WheelLines() { QApplication::setWheelScrollLines(3); }
    ~WheelLines() { QApplication::setWheelScrollLines(before); }
  } threeLines;
  control->SetUseLazyDisplay(false);
  ShowRows(12);
  std::string text;
  for (int line = 1; line <= 60; ++line) text += std::string(line, '#') + "\r\n";
  Show(text);  // lines 38 to 60 on the screen's rows 1 to 23, the cursor on row 24
  control->repaint();
  ASSERT_EQ(DrawnLength(*control, 0), 50) << "the view follows the cursor";

  const auto wheel = [this](int angle) {
    return [this, angle] { TurnWheel(control->viewport(), angle); };
  };
  const auto bar = [this](int angle) {
    return [this, angle] { TurnWheel(control->verticalScrollBar(), angle); };
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    int topLine;  // the line drawn at the view's top
    bool scrollback;
  };
  const Step steps[] = {
      {"four_notches_up_reach_the_screens_top", wheel(4 * 120), 38, false},
      {"a_notch_up_goes_on_into_the_scrollback", wheel(120), 35, true},
      {"the_arrow_is_one_line_up", [this] { ClickUpArrow(control->verticalScrollBar()); }, 34,
       true},
      {"a_third_of_a_notch_is_one_line", wheel(40), 33, true},
      {"over_the_scroll_bar_alike", bar(120), 30, true},
      {"a_notch_down", wheel(-120), 33, true},
      {"further_down_leaves_the_scrollback", wheel(-4 * 120), 45, false},
      {"over_the_scroll_bar_up_to_the_screens_top", bar(7 * 40), 38, false},
      {"over_the_scroll_bar_on_into_the_scrollback", bar(120), 35, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    control->repaint();
    EXPECT_EQ(DrawnLength(*control, 0), step.topLine);
    EXPECT_EQ(DrawnLength(*control, 11), step.topLine + 11);
    EXPECT_EQ(control->Scrollback(), step.scrollback);
  }
}

TEST_F(TerminalControlTest, PastesTheClipboardToTheScreen) {
  QApplication::clipboard()->setText("pasted \u00e9");
  control->PasteFromClipboard();  // neither to the screen nor to a port by default
  Show("");
  EXPECT_TRUE(ScreenRows(*control).empty());
  control->SetPasteToScreen(true);
  control->SetPasteToPort(true);  // without a port only the screen takes it
  control->PasteFromClipboard();
  Show("");
  EXPECT_EQ(ScreenRow(*control, 1), "pasted \x82") << "shown as its screen byte";
}

}  // namespace
}  // namespace terminal
