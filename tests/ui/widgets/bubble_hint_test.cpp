/*
 * Checks where a bubble hint opens next to a control and how it fades. The two position functions
 * are plain calculations over origin, control size, bubble size and screen, tested against a table
 * of cases. The form tests drive the fade by calling FadeTick directly. A popup hides after a
 * fixed number of ticks and can free itself once closed. While the mouse is over its text label it
 * stays at full opacity until the mouse leaves.
 */
#include "ui/widgets/bubble_hint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1024, 768);
const QSize kShape(272, 117);
const QSize kControl(100, 20);

// The expected values show that origin is the control's top-left corner.
struct PlaceCase {
  const char* name;
  QPoint origin;
  bool otherSide;  // left for beside, above for below
  QPoint expected;
};

// The expected corners trace as follows. Beside gives x = 100 + 100 = 200. From 800 the right side
// would end at 1172, past 1024, so it opens at 800 − 272 = 528. The left side from 500 gives 228,
// but from 200 it would start at −72, so it opens right at 300.
TEST(BubbleHint, BesideAControl) {
  const PlaceCase cases[] = {
      {"right_of_control", {100, 50}, false, {200, 50}},
      {"right_edge_opens_left", {800, 50}, false, {528, 50}},
      {"left_of_control", {500, 50}, true, {228, 50}},
      {"left_would_leave_screen_opens_right", {200, 50}, true, {300, 50}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::BubbleBesidePosition(c.origin, kControl, kShape, kShape, kScreen, c.otherSide),
              c.expected);
  }
}

// Below gives y = 50 + 20 = 70. From 700 the bottom would reach 837, past 768, so it opens at 700
// − 117 = 583. Above from 300 gives 183, but above from 100 would start at −17, so it falls back
// to 120.
TEST(BubbleHint, BelowAControl) {
  const PlaceCase cases[] = {
      {"below_control", {100, 50}, false, {100, 70}},
      {"bottom_edge_opens_above", {100, 700}, false, {100, 583}},
      {"above_control", {100, 300}, true, {100, 183}},
      {"above_would_leave_screen_opens_below", {100, 100}, true, {100, 120}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::BubbleBelowPosition(c.origin, kControl, kShape, kShape, kScreen, c.otherSide),
              c.expected);
  }
}

TEST(BubbleHint, FadesOutInTicksAfterTheHoldAndFreesItself) {
  QPointer<ui::TForm_BubbleHint> bubble = new ui::TForm_BubbleHint;
  bubble->SetFreeOnClose(true);
  bubble->SetHint("Unit address", 120, 40);
  EXPECT_EQ(bubble->size(), QSize(175, 75));
  bubble->Popup();
  ASSERT_TRUE(bubble->isVisible());

  int ticks = 0;
  // The QPointer check stops the loop if the bubble has been deleted, and the 1000 cap stops it if
  // it never hides.
  while (bubble && bubble->isVisible() && ticks < 1000) {
    bubble->FadeTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 136);
  // Deletion after close is deferred, so the pending DeferredDelete events are delivered before
  // checking that the pointer went null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(bubble.isNull());
}

TEST(BubbleHint, TheMouseOnTheTextHoldsTheFade) {
  ui::TForm_BubbleHint bubble;
  bubble.SetHint("Unit address", 120, 40);
  bubble.Popup();
  for (int i = 0; i < 50; ++i) bubble.FadeTick();
  EXPECT_EQ(bubble.Opacity(), 205);

  auto* text = bubble.findChild<QLabel*>("Label_Hint");
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(text, &enter);
  // While the mouse is over the label, further ticks neither hide the bubble nor lower it, and the
  // opacity returns to 255.
  for (int i = 0; i < 500; ++i) bubble.FadeTick();
  EXPECT_TRUE(bubble.isVisible());
  EXPECT_EQ(bubble.Opacity(), 255);

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(text, &leave);
  int ticks = 0;
  while (bubble.isVisible() && ticks < 1000) {
    bubble.FadeTick();
    ++ticks;
  }
  // After the mouse leaves, hiding takes the same 136 ticks as a fresh popup, so leaving restarts
  // the hold and fade from the beginning.
  EXPECT_EQ(ticks, 136);
}

}  // namespace
