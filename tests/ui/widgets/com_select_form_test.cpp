/*
 * Tests the dialog that asks for another serial port, using pseudo-terminal pairs as real devices
 * named in K762_PORTS. The dialog lists the ports whose devices exist, marks one held by another
 * process as in use, and selects the first. When a COM port is opened with the prompt from
 * PortSelectionPrompt, the dialog appears. Its answer decides whether the port opens and on which
 * number. The tests answer it from a timer.
 */
#include "ui/widgets/com_select_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "port_holder.h"
#include "pty_pair.h"
#include "scoped_env.h"
#include "ui/widgets/qt_executor.h"

namespace {

using testsupport::PtyPair;

// Both helpers look the child up by object name.
QComboBox* Ports(QWidget& form) { return form.findChild<QComboBox*>("PortsComboBox"); }
QPushButton* Button(QWidget& form, const char* name) { return form.findChild<QPushButton*>(name); }

// Answers the dialog once it is shown.
void AnswerWhenShown(std::function<void(ui::TComSelectForm&)> answer) {
  // Polls every 10 ms for a visible form among the top-level windows and answers it once; until
  // one appears it schedules itself again. The timer fires while SetOpen is still waiting for the
  // answer, since SetOpen returns or throws only after the form is answered.
  QTimer::singleShot(10, [answer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<ui::TComSelectForm*>(widget);
      if (form && form->isVisible()) return answer(*form);
    }
    AnswerWhenShown(answer);
  });
}

TEST(ComSelectForm, ListsThePortsThereWithTheirDevicesAndTheFirstSelected) {
  PtyPair one, three;
  testsupport::ScopedEnv ports("K762_PORTS", "1=" + one.slavePath() + ";3=" + three.slavePath() +
                                                 ";4=/dev/k762-no-such-port");
  // Holding COM3 open from a child process makes it busy; the dialog still lists it, with an
  // in-use suffix. Port 4's device does not exist, so it is left out.
  testsupport::PortHolder holder(three.slavePath(), testsupport::PortHolder::Holder::ChildProcess);
  ui::TComSelectForm form;
  EXPECT_EQ(form.windowTitle(), "Select Port");
  EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "The configured serial port is not valid.");
  EXPECT_EQ(form.findChild<QLabel*>("Label2")->text(), "Please choose another port.");

  QComboBox* combo = Ports(form);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0).toStdString(), "COM1  (" + one.slavePath() + ")");
  EXPECT_EQ(combo->itemText(1).toStdString(), "COM3  (" + three.slavePath() + ")  - in use")
      << "a port another program holds is still listed";
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(form.SelectedComNumber(), 1);
  EXPECT_TRUE(Button(form, "OkBtn")->isEnabled());
}

TEST(ComSelectForm, WithoutPortsNothingIsSelectedAndCancelLeavesTheComPortUnopened) {
  testsupport::ScopedEnv ports("K762_PORTS", "4=/dev/k762-no-such-port");
  {
    ui::TComSelectForm form;
    EXPECT_EQ(Ports(form)->count(), 0);
    EXPECT_EQ(form.SelectedComNumber(), 0);
    EXPECT_FALSE(Button(form, "OkBtn")->isEnabled());
  }
  ui::QtExecutor executor;
  portlib::TZlComPort port(executor);
  port.SetPortPrompt(ui::PortSelectionPrompt(nullptr));
  AnswerWhenShown([](ui::TComSelectForm& form) { Button(form, "AbortBtn")->click(); });
  // Pressing Abort makes opening throw ENoPortSelected, and the port stays closed.
  EXPECT_THROW(port.SetOpen(true), portlib::ENoPortSelected);
  EXPECT_FALSE(port.Open());
}

TEST(ComSelectForm, TheChosenPortIsTheOneThatOpens) {
  PtyPair one, three;
  testsupport::ScopedEnv ports("K762_PORTS", "1=" + one.slavePath() + ";3=" + three.slavePath());
  ui::QtExecutor executor;
  portlib::TZlComPort port(executor);
  port.SetPortPrompt(ui::PortSelectionPrompt(nullptr));
  AnswerWhenShown([](ui::TComSelectForm& form) {
    // Index 1 is COM3, so the port must open on number 3 rather than on the first port listed.
    Ports(form)->setCurrentIndex(1);
    Button(form, "OkBtn")->click();
  });
  port.SetOpen(true);
  EXPECT_TRUE(port.Open());
  EXPECT_EQ(port.ComNumber(), 3);
}

}  // namespace
