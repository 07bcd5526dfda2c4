// The dialogs that reconcile the modem on the cable with a system's units, on their own: the
// result each button gives, what closing them another way gives, the labels, and when OK may be
// pressed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>

#include "modal_script.h"
#include "ui/dialogs/connected_unit_no_config_form.h"
#include "ui/dialogs/different_unit_form.h"
#include "ui/dialogs/new_unit_form.h"

namespace {

template <typename Widget = QPushButton>
Widget* Child(QWidget* window, const char* name) {
  auto* child = window->findChild<Widget*>(name);
  if (child == nullptr) ADD_FAILURE() << "no control " << name;
  return child;
}
// Clicks near the left end, where a radio button's mark and text are whatever its width.
void Click(QWidget* window, const char* name) {
  if (auto* button = Child<QAbstractButton>(window, name))
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
QString LabelText(QWidget* window, const char* name) {
  auto* label = Child<QLabel>(window, name);
  return label != nullptr ? label->text() : QString();
}
// Closes the dialog as the window manager's close box does.
void CloseBox(QWidget* window) { window->close(); }
void Escape(QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }

struct CloseCase {
  const char* name;
  std::function<void(QWidget*)> act;
  int result;
};

TEST(NewUnitForm, EachWayOfClosingGivesItsResult) {
  using Form = ui::TForm_NewUnit;
  const CloseCase cases[] = {
      {"add_to_project", [](QWidget* w) { Click(w, "Button_AddAsNew"); }, Form::kAddToProject},
      {"load_into_selected", [](QWidget* w) { Click(w, "Button_Replace"); },
       Form::kLoadIntoSelected},
      {"cancel", [](QWidget* w) { Click(w, "Button_Cancel"); }, Form::kNone},
      {"escape", Escape, Form::kNone},
      {"close_box", CloseBox, Form::kNone},
  };
  Form form;
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::ModalScript script;
    script.Dialog("Form_NewUnit", [&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Load New Unit");
      EXPECT_EQ(LabelText(w, "Label_NewUnit"), "This is a new unit");
      EXPECT_EQ(Child(w, "Button_AddAsNew")->text(), "Add to project");
      EXPECT_EQ(Child(w, "Button_Replace")->text(), "Load into selected configuration");
      EXPECT_EQ(Child(w, "Button_Cancel")->text(), "&Cancel");
      c.act(w);
    });
    EXPECT_EQ(form.Execute(), c.result);
    EXPECT_EQ(form.Cancelled(), c.result == Form::kNone);
    EXPECT_TRUE(script.Finished());
  }
}

TEST(DifferentUnitForm, NamesBothUnitsAndGivesTheChosenAction) {
  using Form = ui::TForm_DifferentUnit;
  const CloseCase cases[] = {
      {"load_into_selected", [](QWidget* w) { Click(w, "Button_LoadIntoSelected"); },
       Form::kLoadIntoSelected},
      {"go_to_configuration", [](QWidget* w) { Click(w, "Button_GoToConfiguration"); },
       Form::kGoToConfiguration},
      {"cancel", [](QWidget* w) { Click(w, "Button_Cancel"); }, Form::kNoAction},
      {"close_box", CloseBox, Form::kNoAction},
  };
  Form form;
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::ModalScript script;
    script.Dialog("Form_DifferentUnit", [&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Different Unit Selected");
      EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
      EXPECT_EQ(LabelText(w, "Label_Different"),
                "The unit your are trying to load is not the same as the selected unit.");
      EXPECT_EQ(LabelText(w, "Label_ConnectedUnit"), "Unit_2");
      EXPECT_EQ(LabelText(w, "Label_ConnectedSN"), "SN: 02222222222");
      EXPECT_EQ(LabelText(w, "Label_Configuration"), "Unit_1");
      EXPECT_EQ(LabelText(w, "Label_ConfigSN"), "SN: 01111111111");
      EXPECT_EQ(Child(w, "Button_GoToConfiguration")->text(), "Go to configuration && Load");
      c.act(w);
    });
    EXPECT_EQ(form.Execute({"Unit_1", 1111111111}, {"Unit_2", 2222222222}), c.result);
    EXPECT_TRUE(script.Finished());
  }
}

// A configuration without a serial number shows "SN: " alone; a name is shown as it is, never
// read as markup.
TEST(DifferentUnitForm, AConfigurationWithoutSerialNumberShowsNone) {
  ui::TForm_DifferentUnit form;
  form.Prepare({"<b>Pump</b>", 0}, {"Unit_2", 12});
  EXPECT_EQ(LabelText(&form, "Label_ConfigSN"), "SN: ");
  EXPECT_EQ(LabelText(&form, "Label_ConnectedSN"), "SN: 00000000012");
  EXPECT_EQ(Child<QLabel>(&form, "Label_Configuration")->textFormat(), Qt::PlainText);
  EXPECT_EQ(form.Chosen(), ui::TForm_DifferentUnit::kNoAction);
}

TEST(ConnectedUnitNoConfigForm, OKWaitsForAnOptionOnEveryShowing) {
  using Form = ui::TForm_ConnectedUnitNoConfig;
  struct OptionCase {
    const char* name;
    const char* radio;  // nullptr: none chosen
    const char* button;
    int result;
  };
  const OptionCase cases[] = {
      {"write_into_new_unit", "RadioButton_WriteIntoNewUnit", "Button_OK", Form::kWriteIntoNewUnit},
      {"add_as_new_unit", "RadioButton_AddAsNewUnit", "Button_OK", Form::kAddAsNewUnit},
      {"chosen_then_cancelled", "RadioButton_AddAsNewUnit", "Button_Cancel", Form::kNoOption},
      {"none_chosen", nullptr, "Button_Cancel", Form::kNoOption},
  };
  Form form;
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    uitest::ModalScript script;
    script.Dialog("Form_ConnectedUnitNoConfig", [&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Configuration not in this project");
      EXPECT_EQ(LabelText(w, "Label_NotInProject"), "The connected unit is not in this project");
      EXPECT_EQ(Child<QRadioButton>(w, "RadioButton_WriteIntoNewUnit")->text(),
                "Write selected configuration into new unit.");
      EXPECT_EQ(Child<QRadioButton>(w, "RadioButton_AddAsNewUnit")->text(), "Add as new unit.");
      for (const char* radio : {"RadioButton_WriteIntoNewUnit", "RadioButton_AddAsNewUnit"})
        EXPECT_FALSE(Child<QRadioButton>(w, radio)->isChecked()) << radio;
      EXPECT_FALSE(Child(w, "Button_OK")->isEnabled());
      if (c.radio != nullptr) {
        Click(w, c.radio);
        EXPECT_TRUE(Child(w, "Button_OK")->isEnabled());
      }
      Click(w, c.button);
    });
    EXPECT_EQ(form.Execute(), c.result);
    EXPECT_TRUE(script.Finished());
  }
}

}  // namespace
