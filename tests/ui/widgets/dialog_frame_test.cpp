// The frame the program's dialogs show: a title bar with a close button and nothing else, and
// which of them stay above the other windows.
#include "ui/widgets/dialog_frame.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <functional>
#include <memory>

#include "ui/dialogs/comms_retries_form.h"
#include "ui/dialogs/new_unit_form.h"
#include "ui/dialogs/password_form.h"
#include "ui/dialogs/radio_calibrate_form.h"
#include "ui/dialogs/radio_config_form.h"
#include "ui/dialogs/rssi_form.h"
#include "ui/widgets/com_select_form.h"

namespace {

// Gives every dialog type a factory with the same signature, so the cases can hold them in one
// std::function field.
template <class Dialog>
std::unique_ptr<QWidget> Make() {
  return std::make_unique<Dialog>();
}

// Each dialog is constructed on its own and checked from its window flags alone, without being
// shown.
TEST(DialogFrame, EveryDialogHasACloseButtonOnlyAndTheMonitorsStayOnTop) {
  struct FrameCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    bool staysOnTop;
  };
  const FrameCase cases[] = {
      {"retries_window", Make<ui::TForm_CommsRetries>, true},
      {"stream_monitor", Make<ui::TForm_RSSI>, true},
      {"password_prompt", Make<ui::TForm_Password>, true},
      {"new_unit_prompt", Make<ui::TForm_NewUnit>, false},
      {"radio_calibration", Make<ui::TForm_RadioCalibrate>, false},
      {"radio_configuration", Make<ui::TForm_RadioConfig>, false},
      {"port_choice", Make<ui::TComSelectForm>, false},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The unique_ptr destroys each dialog at the end of its iteration.
    const std::unique_ptr<QWidget> dialog = c.make();
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    // The title, system menu and close hints must be set, while the minimize, maximize and context
    // help hints must be clear.
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Only the retries window, the stream monitor and the password prompt stay above other
    // windows.
    EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), c.staysOnTop);
  }
}

}  // namespace
