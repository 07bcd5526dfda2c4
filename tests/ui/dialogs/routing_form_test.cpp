/*
 * Tests the routing entry editor, run modally by EditPath or EditRoute while a ModalScript
 * callback types into its spin boxes and combo boxes and presses OK or Cancel. EditPath edits only
 * a hop list, so the protocol address box is hidden. EditRoute also edits the first address, an
 * optional last address behind a checkbox, the destination and the port. The checks cover that the
 * passed object changes only on OK, the values a new entry opens with, the destination range
 * label, and that the last address stays above the first.
 */
#include "ui/dialogs/routing_form.h"

#include <gtest/gtest.h>

#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "combo_input.h"
#include "modal_script.h"
#include "routing_test_support.h"
#include "user_reach.h"

namespace {

using uitest::ClickButton;
using uitest::ModalScript;
using uitest::Path;
using uitest::TypeInto;
using uitest::TypeIntoCombo;

// Returns nullptr without recording a failure when no child of that name and type exists.
template <typename T>
T* Child(QWidget* window, const char* name) {
  return window->findChild<T*>(name);
}

// Path({3, 9}) opens with 3 as the first repeater and 9 as the destination. Typing 4 as the second
// repeater and pressing OK makes EditPath return true and rewrite the path to {3, 4, 9}.
TEST(RoutingForm, EditPathReplacesThePathOnlyOnOK) {
  ui::TForm_Routing form;
  model::TRoutingPath path = Path({3, 9});
  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Routing");
    EXPECT_FALSE(Child<QSpinBox>(w, "SpinEdit_ProtAddr")->isVisible())
        << "a bare path has no protocol addresses";
    TypeIntoCombo(w, "ComboBox_Unit2", "4");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditPath(path, false));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(path, Path({3, 4, 9}));

  // The second showing clears the first repeater but is cancelled. EditPath returns false, and the
  // path keeps what the first OK wrote.
  script.Dialog("Form_Routing", [](QWidget* w) {
    TypeIntoCombo(w, "ComboBox_Unit1", "");
    ClickButton(w, "Cancel");
  });
  EXPECT_FALSE(form.EditPath(path, false));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(path, Path({3, 4, 9}));
}

// A default path has no destination yet. The dialog shows 0, and OK stores it as the single hop.
TEST(RoutingForm, EditPathOfAnEmptyStoredNumberOffersDestination0) {
  ui::TForm_Routing form;
  model::TRoutingPath path;
  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    EXPECT_EQ(Child<QComboBox>(w, "ComboBox_DestUnit")->currentText(), "0");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditPath(path, false));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(path, Path({0}));
}

TEST(RoutingForm, ANewEntryOpensWithFirstAddress0AndDestination1) {
  ui::TForm_Routing form;
  model::TRoutingTableEntry entry;
  model::RoutingPaths::ClearRoutingEntry(entry);
  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    EXPECT_EQ(Child<QSpinBox>(w, "SpinEdit_ProtAddr")->value(), 0);
    EXPECT_FALSE(Child<QCheckBox>(w, "CheckBox_ProtAddrEnd")->isChecked());
    EXPECT_FALSE(Child<QSpinBox>(w, "SpinEdit_ProtAddrEnd")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(w, "ComboBox_DestUnit")->currentText(), "1");
    EXPECT_EQ(Child<QComboBox>(w, "ComboBox_DestUnit")->itemText(0), "1");
    EXPECT_EQ(Child<QComboBox>(w, "ComboBox_Port")->currentText(), "RS232");
    EXPECT_EQ(Child<QLabel>(w, "Label_DestinationRange")->text(), "");
    TypeInto(w, "SpinEdit_ProtAddr", "10");
    // The box checked through the accessibility interface opens the last address as a click does.
    ASSERT_TRUE(uitest::DoAccessibleAction(Child<QCheckBox>(w, "CheckBox_ProtAddrEnd"),
                                           QAccessibleActionInterface::toggleAction()));
    EXPECT_TRUE(Child<QSpinBox>(w, "SpinEdit_ProtAddrEnd")->isEnabled());
    TypeInto(w, "SpinEdit_ProtAddrEnd", "12");
    TypeIntoCombo(w, "ComboBox_Unit1", "5");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditRoute(entry, true));
  EXPECT_TRUE(script.Finished());
  // Stored as Used 1, first address 10, last address 12; repeater 5 goes before the destination 1
  // that the dialog opened with.
  EXPECT_EQ(entry, (model::TRoutingTableEntry{1, 10, 12, Path({5, 1})}));
}

// One range check: the first address, whether the last-address box is checked and what goes into
// it, the destination typed, and the label text and colour expected.
struct RangeCase {
  const char* name;
  const char* first;
  bool last;
  const char* lastValue;
  const char* destination;
  QString text;
  bool red;
};

// The label spreads the destination d over the protocol range as d to d + (last - first). 20 with
// 100..105 gives 20 to 25. 110 with 100..120 gives 110 to 130, which passes 127, so a warning is
// added and the label turns red. With the box unchecked the label stays empty.
TEST(RoutingForm, ShowsTheDestinationRangeOfAProtocolRange) {
  const RangeCase cases[] = {
      {"inside_the_addresses", "100", true, "105", "20", "Destination units: 20 to 25", false},
      {"past_127_is_red", "100", true, "120", "110",
       "Destination units: 110 to 130 - addresses above 127 are invalid", true},
      {"no_last_address_no_range", "100", false, "", "110", "", false},
  };
  // One form serves all cases, and each case starts from a new default entry.
  ui::TForm_Routing form;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    model::TRoutingTableEntry entry;
    ModalScript script;
    script.Dialog("Form_Routing", [&c](QWidget* w) {
      TypeInto(w, "SpinEdit_ProtAddr", c.first);
      if (c.last) {
        QTest::mouseClick(Child<QCheckBox>(w, "CheckBox_ProtAddrEnd"), Qt::LeftButton);
        TypeInto(w, "SpinEdit_ProtAddrEnd", c.lastValue);
      }
      TypeIntoCombo(w, "ComboBox_DestUnit", c.destination);
      auto* label = Child<QLabel>(w, "Label_DestinationRange");
      EXPECT_EQ(label->text(), c.text);
      EXPECT_EQ(label->palette().color(QPalette::WindowText) == QColor(Qt::red), c.red);
      ClickButton(w, "OK");
    });
    EXPECT_TRUE(form.EditRoute(entry, true)) << "a range past 127 is only shown in red";
    EXPECT_TRUE(script.Finished());
  }
}

// The entry opens with last address 6, so its box is checked and its spin box enabled. A first
// address of 40 pushes the last to 41. A first address of 65535 leaves no room above and disables
// the last. Going back to 7 enables it again with a value above 7.
TEST(RoutingForm, TheLastAddressStaysAboveTheFirst) {
  ui::TForm_Routing form;
  model::TRoutingTableEntry entry{1, 5, 6, Path({9})};
  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    auto* last = Child<QSpinBox>(w, "SpinEdit_ProtAddrEnd");
    EXPECT_TRUE(last->isEnabled());
    TypeInto(w, "SpinEdit_ProtAddr", "40");
    EXPECT_EQ(last->value(), 41);
    TypeInto(w, "SpinEdit_ProtAddr", "65535");
    EXPECT_FALSE(last->isEnabled()) << "no room for a last address";
    TypeInto(w, "SpinEdit_ProtAddr", "7");
    EXPECT_TRUE(last->isEnabled()) << "the last address comes back with room for it";
    EXPECT_GT(last->value(), 7);
    TypeInto(w, "SpinEdit_ProtAddrEnd", "9");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditRoute(entry, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(entry.SourceAddress, 7);
  EXPECT_EQ(entry.SecondAddress, 9);

  // The entry now runs from 7 to 9, so the box opens checked. Clicking it unchecks it; the last
  // address then shows 0 and is stored as -1.
  script.Dialog("Form_Routing", [](QWidget* w) {
    QTest::mouseClick(Child<QCheckBox>(w, "CheckBox_ProtAddrEnd"), Qt::LeftButton);
    EXPECT_EQ(Child<QSpinBox>(w, "SpinEdit_ProtAddrEnd")->value(), 0);
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditRoute(entry, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(entry.SecondAddress, -1) << "without the box there is no last address";
}

// An entry without a first address (a new one, or one read as ":2") opens at 0 and is stored
// with the first address the dialog showed, so that its range has a start.
TEST(RoutingForm, AnEntryWithoutFirstAddressTakesTheOneShown) {
  ui::TForm_Routing form;
  model::TRoutingTableEntry entry{1, -1, -1, Path({2})};
  ModalScript script;
  script.Dialog("Form_Routing", [](QWidget* w) {
    // The -1 first address is shown as 0, and OK stores that 0 while the last address stays -1.
    EXPECT_EQ(Child<QSpinBox>(w, "SpinEdit_ProtAddr")->text(), "0");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditRoute(entry, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(entry, (model::TRoutingTableEntry{1, 0, -1, Path({2})}));

  model::TRoutingTableEntry added;
  model::RoutingPaths::ClearRoutingEntry(added);
  // A cleared entry opens at first address 0 with destination 1. A last address of 10 gives the
  // range 1 to 11 (1 + 10 - 0), and the entry is stored with first 0 and last 10.
  script.Dialog("Form_Routing", [](QWidget* w) {
    QTest::mouseClick(Child<QCheckBox>(w, "CheckBox_ProtAddrEnd"), Qt::LeftButton);
    TypeInto(w, "SpinEdit_ProtAddrEnd", "10");
    EXPECT_EQ(Child<QLabel>(w, "Label_DestinationRange")->text(), "Destination units: 1 to 11");
    ClickButton(w, "OK");
  });
  EXPECT_TRUE(form.EditRoute(added, true));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(added, (model::TRoutingTableEntry{1, 0, 10, Path({1})}));
}

}  // namespace
