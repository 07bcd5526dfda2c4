/*
 * Tests scaling of hand-placed forms by a factor. CollectControlLayouts gathers one record per
 * control, descending only into containers of the included classes and not into excluded ones.
 * CaptureControlLayouts, ScaleControlLayouts and ApplyControlLayouts then read, change and write
 * back the geometry, in that order. Controls whose height follows a font keep it; labels keep
 * their aligned edge or centre; everything else scales, with halves rounding to even. Form client
 * sizes round up instead, and the whole-form helpers combine these steps.
 */
#include "ui/widgets/control_layouts.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

// Readable failures: "QRect(x, y, w, h)" rather than the bytes.
void PrintTo(const QRect& r, std::ostream* os)
{
  *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace {

// QSpinBox derives from QAbstractSpinBox and QLabel from QFrame, so both match through a base
// class. A listed class never matches an object of its base, and an empty list or a null object
// matches nothing.
TEST(IsInstanceOfAny, FollowsInheritance)
{
  QSpinBox spin;
  QLabel label;
  QLineEdit edit;
  struct Case {
    std::string_view name;
    const QObject* object;
    ui::ClassList classes;
    bool expected;
  };
  const Case cases[] = {
      {"base_class_matches", &spin, {&QAbstractSpinBox::staticMetaObject}, true},
      {"any_of_several", &label, {&QComboBox::staticMetaObject, &QFrame::staticMetaObject}, true},
      {"none_of_them", &edit, {&QLabel::staticMetaObject, &QComboBox::staticMetaObject}, false},
      {"derived_never_matches_base_object", &edit, {&QSpinBox::staticMetaObject}, false},
      {"empty_list", &edit, {}, false},
      {"null_object", nullptr, {&QObject::staticMetaObject}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    EXPECT_EQ(ui::IsInstanceOfAny(c.object, c.classes), c.expected);
  }
}

// Only group boxes count as containers whose children are collected.
const ui::ClassList kContainers = {&QGroupBox::staticMetaObject};

// A small form laid out by hand, at design size. Factor 1.5 is exact in binary, so halves in
// the products below are true halves.
class FormFixture : public testing::Test {
protected:
  FormFixture()
  {
    // The odd sizes make the scaled values land on halves, which exercises the rounding rule.
    form.resize(200, 101);
    rightLabel = Label("Frequency", Qt::AlignRight, {10, 7, 30, 13});
    centreLabel = Label("Power", Qt::AlignHCenter, {10, 27, 31, 13});
    leftLabel = Label("Unit", Qt::AlignLeft, {5, 47, 20, 13});
    wrapLabel = Label("A note that wraps", Qt::AlignRight, {3, 67, 21, 13});
    wrapLabel->setWordWrap(true);
    edit = Place(new QLineEdit(&form), {1, 3, 50, 21});
    spin = Place(new QSpinBox(&form), {60, 3, 41, 21});
    combo = Place(new QComboBox(&form), {110, 3, 61, 21});
    button = Place(new QPushButton("Read", &form), {110, 40, 51, 25});
    button->setMinimumSize(11, 11);
    button->setMaximumSize(101, 51);
    group = Place(new QGroupBox("Radio", &form), {60, 60, 81, 41});
    inner = Place(new QPushButton("Tune", group), {5, 17, 21, 13});
  }

  QLabel* Label(const QString& text, Qt::Alignment alignment, QRect geometry)
  {
    auto* label = Place(new QLabel(text, &form), geometry);
    // Labels are vertically centred, and their height and width limits give the scale something to
    // keep or change.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMinimumHeight(9);
    label->setMaximumHeight(19);
    label->setMaximumWidth(45);
    return label;
  }

  template <typename W>
  W* Place(W* widget, QRect geometry)
  {
    widget->setGeometry(geometry);
    return widget;
  }

  QWidget form;
  QLabel* rightLabel;
  QLabel* centreLabel;
  QLabel* leftLabel;
  QLabel* wrapLabel;
  QLineEdit* edit;
  QSpinBox* spin;
  QComboBox* combo;
  QPushButton* button;
  QGroupBox* group;
  QPushButton* inner;
};

TEST_F(FormFixture, CollectDescendsOnlyIntoIncludedClasses)
{
  ui::ControlLayouts records;
  ui::CollectControlLayouts(&form, kContainers, {}, true, records);
  // Nine records: the four labels, edit, spin box, combo, button and group. The Tune button sits
  // inside the group, not at form level.
  ASSERT_EQ(records.size(), 9u);
  for (const auto& record : records) {
    SCOPED_TRACE(record.control->metaObject()->className());
    // The spin box's and combo box's own parts are not controls of the form.
    EXPECT_EQ(record.children.size(), record.control == group ? 1u : 0u);
  }

  records.clear();
  ui::CollectControlLayouts(&form, kContainers, kContainers, true, records);
  // The group is the last control placed, so it is the last record.
  EXPECT_TRUE(records.back().children.empty()) << "an excluded container keeps its children";

  records.clear();
  ui::CollectControlLayouts(&form, kContainers, {}, false, records);
  EXPECT_TRUE(records.empty()) << "without all, the form itself must be of an included class";
}

TEST_F(FormFixture, ScaleKeepsFontHeightsAndLabelAnchors)
{
  ui::ControlLayouts records;
  ui::CollectControlLayouts(&form, kContainers, {}, true, records);
  // Captures the design geometry into the records, which the scale step then changes and the apply
  // step writes back.
  ui::CaptureControlLayouts(records);
  ui::ScaleControlLayouts(records, 1.5);
  ui::ApplyControlLayouts(records);

  struct Case {
    std::string_view name;
    const QWidget* widget;
    QRect geometry;
  };
  // The remaining cases scale every value by 1.5 and round halves to even, except the single-line
  // editors, which keep height 21. The spin box goes from (60, 3, 41) to (90, 4.5 → 4, 61.5 → 62).
  // The button's height 25 becomes 37.5 → 38. The Tune button scales from its group-relative (5,
  // 17, 21, 13) to (8, 26, 32, 20).
  const Case cases[] = {
      // Right edge 40 -> 60, width kept: left 30. Top 10.5 rounds to the even 10.
      {"right_aligned_label_keeps_right_edge", rightLabel, {30, 10, 30, 13}},
      // Centre 10 + 15 = 25 -> 37.5 -> 38, minus 15; width kept.
      {"centred_label_keeps_centre", centreLabel, {23, 40, 31, 13}},
      // Left 7.5 -> 8, top 70.5 -> 70.
      {"left_label_scales_left", leftLabel, {8, 70, 20, 13}},
      // Not auto-sized: width 31.5 -> 32 scales; left 4.5 -> 4 whatever the alignment.
      {"wrapping_label_scales_width", wrapLabel, {4, 100, 32, 13}},
      {"edit_keeps_height", edit, {2, 4, 75, 21}},
      {"spin_keeps_height", spin, {90, 4, 62, 21}},
      {"combo_keeps_height", combo, {165, 4, 92, 21}},
      {"button_scales_height", button, {165, 60, 76, 38}},
      {"group_scales", group, {90, 90, 122, 62}},
      {"group_child_scales", inner, {8, 26, 32, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    EXPECT_EQ(c.widget->geometry(), c.geometry);
  }

  EXPECT_EQ(button->minimumSize(), QSize(16, 16)) << "16.5 rounds to even";
  EXPECT_EQ(button->maximumSize(), QSize(152, 76));
  EXPECT_EQ(rightLabel->minimumHeight(), 9) << "a label's height constraints follow its font";
  EXPECT_EQ(rightLabel->maximumHeight(), 19);
  EXPECT_EQ(rightLabel->maximumWidth(), 68) << "67.5 rounds to even";
  EXPECT_EQ(edit->maximumHeight(), QWIDGETSIZE_MAX) << "no constraint stays none";
}

TEST(ScaleConstraints, MaximumsRoundMinimumsRoundUp)
{
  struct Case {
    std::string_view name;
    ui::SizeConstraints in;
    double factor;
    ui::SizeConstraints out;
  };
  const Case cases[] = {
      {"halves", {3, 5, 3, 5}, 1.5, {4, 8, 5, 8}},
      {"none_stays_none", {0, 0, 0, 0}, 1.5, {0, 0, 0, 0}},
      {"shrinking", {100, 99, 100, 99}, 0.8, {80, 79, 80, 80}},
      {"binary_noise_is_not_a_pixel", {0, 0, 200, 0}, 1.05 * 1.5, {0, 0, 315, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    // For 200 × (1.05 × 1.5) the double product need not be exactly 315, yet rounding up must
    // still give 315.
    const ui::SizeConstraints out = ui::ScaleConstraints(c.in, c.factor);
    EXPECT_EQ(out.maxHeight, c.out.maxHeight);
    EXPECT_EQ(out.maxWidth, c.out.maxWidth);
    EXPECT_EQ(out.minHeight, c.out.minHeight);
    EXPECT_EQ(out.minWidth, c.out.minWidth);
  }
}

TEST(ScaleFormClient, RoundsTheClientUpAndScalesConstraints)
{
  QWidget form;
  form.setMinimumSize(101, 51);
  form.resize(200, 101);
  ui::ScaleFormClient(&form, 1.0);
  EXPECT_EQ(form.size(), QSize(200, 101)) << "factor 1 changes nothing";
  EXPECT_EQ(form.minimumSize(), QSize(101, 51));

  ui::ScaleFormClient(&form, 1.5);
  // Both sizes round up: the height 101 × 1.5 = 151.5 becomes 152, and the minimum 51 × 1.5 = 76.5
  // becomes 77. The unbounded maximum stays unbounded.
  EXPECT_EQ(form.size(), QSize(300, 152));
  EXPECT_EQ(form.minimumSize(), QSize(152, 77));
  EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(FormFixture, RescaleFormGrowsTheClientMoreThanTheControls)
{
  // With every QWidget included, the form's client grows by 1.575 while the button gets the same
  // 1.5 result as in the fixture's scale test.
  ui::RescaleForm(&form, {&QWidget::staticMetaObject}, {}, 1.5);
  EXPECT_EQ(form.size(), QSize(315, 160)) << "1.575 x (200, 101), rounded up";
  EXPECT_EQ(button->geometry(), QRect(165, 60, 76, 38));
}

TEST(RescaleForm, AFormWithALayoutOnlyGrows)
{
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* button = new QPushButton("Read");
  layout->addWidget(button);
  button->setGeometry(10, 10, 40, 20);
  form.resize(200, 100);

  ui::RescaleForm(&form, {&QWidget::staticMetaObject}, {}, 1.5);
  // 200 × 1.575 = 315, and 100 × 1.575 = 157.5, which rounds up to 158.
  EXPECT_EQ(form.size(), QSize(315, 158));
  EXPECT_EQ(button->geometry(), QRect(10, 10, 40, 20)) << "the layout places the controls";
}

TEST_F(FormFixture, RescaleFrameScalesControlsAndRoundsItsSizeUp)
{
  // Here the frame and its controls all use 1.5. 101 × 1.5 = 151.5 rounds up to 152, and the inner
  // button matches the nested-child result above.
  ui::RescaleFrame(&form, kContainers, {}, true, 1.5);
  EXPECT_EQ(form.size(), QSize(300, 152));
  EXPECT_EQ(inner->geometry(), QRect(8, 26, 32, 20));
  EXPECT_EQ(rightLabel->geometry(), QRect(30, 10, 30, 13));
}

}  // namespace
