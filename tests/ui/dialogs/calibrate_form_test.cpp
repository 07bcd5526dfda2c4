// The calibration dialog on a scripted unit: each move of the scroll bar sends one key and the
// bar shows what the unit reports; moves while a key's exchange runs are ignored; Save keeps the
// value and every other way out cancels.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "modal_script.h"
#include "model/unit/unit_host.h"
#include "ui/dialogs/calibrate_form.h"

namespace {

// A unit in a calibration step: it takes the keys the model sends and moves its value as the
// unit does (one for "," and ".", sixteen for "<" and ">", within 0 to 255).
class ScriptedUnit : public model::CalibrationControl {
 public:
  explicit ScriptedUnit(int value) : value_(value) {}

  int value() const override { return value_; }
  int moveTo(int position) override {
    if (duringExchange) duringExchange();
    if (fails) throw std::runtime_error("COM3: the device has gone");
    const int step = position == value_ - 1 || position == value_ + 1 ? 1 : 16;
    const bool down = position < value_;
    keys += down ? (step == 1 ? ',' : '<') : (step == 1 ? '.' : '>');
    value_ = std::clamp(value_ + (down ? -step : step), 0, 255);
    return value_;
  }

  std::string keys;
  std::function<void()> duringExchange;
  bool fails = false;

 private:
  int value_;
};

QScrollBar* Bar(QWidget* w) { return w->findChild<QScrollBar*>("ScrollBar"); }
QString Shown(QWidget* w) { return w->findChild<QLabel*>("Label_Value")->text(); }

TEST(CalibrateForm, EachMoveSendsOneKeyAndTheBarShowsTheUnitsValue) {
  const struct {
    std::string_view name;
    std::function<void(QScrollBar*)> move;
    std::string key;
    int shown;
  } cases[] = {
      {"one_up", [](QScrollBar* b) { b->setValue(101); }, ".", 101},
      {"one_down", [](QScrollBar* b) { b->setValue(99); }, ",", 99},
      {"sixteen_up", [](QScrollBar* b) { b->setValue(116); }, ">", 116},
      {"sixteen_down", [](QScrollBar* b) { b->setValue(84); }, "<", 84},
      // The unit's answer, not the bar, decides the value shown.
      {"dragged_far", [](QScrollBar* b) { b->setValue(200); }, ">", 116},
      {"arrow_key", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Right); }, ".", 101},
      {"page_key", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_PageUp); }, ">", 116},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    ScriptedUnit unit(100);
    ui::TForm_Calibrate form;
    uitest::ModalScript script;
    script.Dialog("Form_Calibrate", [&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Calibrate Frequency Offset");
      EXPECT_EQ(Bar(w)->value(), 100);
      EXPECT_EQ(Shown(w), "100");
      c.move(Bar(w));
      EXPECT_EQ(Bar(w)->value(), c.shown);
      EXPECT_EQ(Shown(w), QString::number(c.shown));
      uitest::ClickButton(w, "Save");
    });
    EXPECT_TRUE(form.Execute("Calibrate Frequency Offset", unit));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(unit.keys, c.key);
  }
}

// The model lets events through while it waits for the unit's answer; a move the user makes then
// must not start a second exchange inside the first.
TEST(CalibrateForm, MovesDuringAnExchangeAreIgnored) {
  ScriptedUnit unit(100);
  ui::TForm_Calibrate form;
  unit.duringExchange = [&] {
    EXPECT_TRUE(form.Exchanging());
    Bar(&form)->setValue(30);
  };
  uitest::ModalScript script;
  script.Dialog("Form_Calibrate", [](QWidget* w) {
    Bar(w)->setValue(101);
    EXPECT_EQ(Bar(w)->value(), 101);
    uitest::ClickButton(w, "Save");
  });
  EXPECT_TRUE(form.Execute("Calibrate Deviation", unit));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(unit.keys, ".");
}

TEST(CalibrateForm, OnlySaveKeepsTheValue) {
  const struct {
    std::string_view name;
    uitest::WindowAct act;
    bool saved;
  } cases[] = {
      {"save", [](QWidget* w) { uitest::ClickButton(w, "Save"); }, true},
      {"cancel", [](QWidget* w) { uitest::ClickButton(w, "Cancel"); }, false},
      {"escape", [](QWidget* w) { QTest::keyClick(Bar(w), Qt::Key_Escape); }, false},
      {"return_does_not_save", [](QWidget* w) {
         QTest::keyClick(Bar(w), Qt::Key_Return);
         uitest::ClickButton(w, "Cancel");
       }, false},
      {"close_box", [](QWidget* w) { w->close(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    ScriptedUnit unit(128);
    ui::TForm_Calibrate form;
    uitest::ModalScript script;
    script.Dialog("Form_Calibrate", c.act);
    EXPECT_EQ(form.Execute("Calibrate Modualtion Balance", unit), c.saved);
    EXPECT_TRUE(script.Finished());
  }
}

TEST(CalibrateForm, AFailedExchangeShowsWhyAndKeepsTheDialog) {
  ScriptedUnit unit(100);
  unit.fails = true;
  ui::TForm_Calibrate form;
  uitest::ModalScript script;
  script
      .Dialog("Form_Calibrate",
              [](QWidget* w) {
                Bar(w)->setValue(101);
                EXPECT_EQ(Bar(w)->value(), 100);
                EXPECT_TRUE(w->isVisible());
                uitest::ClickButton(w, "Cancel");
              })
      .Message("COM3: the device has gone", model::MessageAnswer::Ok, model::MessageKind::Error);
  EXPECT_FALSE(form.Execute("Calibrate Deviation", unit));
  EXPECT_TRUE(script.Finished());
}

}  // namespace
