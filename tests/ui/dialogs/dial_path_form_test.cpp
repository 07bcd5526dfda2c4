/*
 * Tests the routing dialog through `Execute(path)`. That call opens it modally, lets the
 * registered script edit the unit combo boxes, and returns true on OK, when it writes the edited
 * path back; on Cancel it leaves the path as it was. In the paths built with `Path`, the repeaters
 * come first and the destination is the last value, so `{4, 6, 7, 9}` means repeaters 4, 6, 7 and
 * destination 9. OK stays disabled while the destination is 0 or any address repeats.
 */
#include "ui/dialogs/dial_path_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "combo_input.h"
#include "modal_script.h"
#include "routing_test_support.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;
using uitest::Path;
using uitest::TypeIntoCombo;

// Looks up the button by its object name and reads its enabled state.
bool OkEnabled(QWidget* w) { return w->findChild<QPushButton*>("Button_OK")->isEnabled(); }

TEST(DialPathForm, OKNeedsADestinationAndNoRepeatedAddress) {
  ui::TForm_DialPath form;
  // Repeater 1 is 4 and the destination is the last value, here 0.
  model::TRoutingPath path = Path({4, 0});  // a stored destination 0 is no destination
  ModalScript script;
  script.Dialog("Form_DialPath", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Routing");
    EXPECT_FALSE(w->findChild<QComboBox*>("ComboBox_Port")->isVisible());
    EXPECT_FALSE(OkEnabled(w)) << "destination 0";
    TypeIntoCombo(w, "ComboBox_DestUnit", "4");
    EXPECT_FALSE(OkEnabled(w)) << "the destination repeats repeater 1";
    TypeIntoCombo(w, "ComboBox_DestUnit", "9");
    EXPECT_TRUE(OkEnabled(w));
    TypeIntoCombo(w, "ComboBox_Unit2", "6");
    TypeIntoCombo(w, "ComboBox_Unit3", "6");
    EXPECT_FALSE(OkEnabled(w)) << "two repeaters repeat";
    TypeIntoCombo(w, "ComboBox_Unit3", "7");
    EXPECT_TRUE(OkEnabled(w));
    ClickButton(w, "OK");
  });
  // `Execute` returns true only when OK closed the dialog.
  EXPECT_TRUE(form.Execute(path));
  EXPECT_TRUE(script.Finished());
  // The typed repeaters 6 and 7 follow the stored 4, and the destination 9 goes last.
  EXPECT_EQ(path, Path({4, 6, 7, 9}));
}

// With no stored path the destination combo opens at "1", which already makes OK available.
TEST(DialPathForm, AnEmptyPathOpensWithDestination1AndCancelKeepsThePath) {
  ui::TForm_DialPath form;
  model::TRoutingPath path;
  ModalScript script;
  script.Dialog("Form_DialPath", [](QWidget* w) {
    EXPECT_EQ(w->findChild<QComboBox*>("ComboBox_DestUnit")->currentText(), "1");
    EXPECT_TRUE(OkEnabled(w));
    TypeIntoCombo(w, "ComboBox_Unit1", "5");
    ClickButton(w, "Cancel");
  });
  EXPECT_FALSE(form.Execute(path));
  EXPECT_TRUE(script.Finished());
  // The Unit1 edit made before Cancel does not reach the path.
  EXPECT_EQ(path, model::TRoutingPath{});
}

}  // namespace
