/*
 * Drives the routing frame through its public setters and through simulated typing and key
 * presses. It then reads the results back from the frame's child combo boxes and labels, found by
 * object name, and from GetPath. A path is a list of repeater addresses followed by the
 * destination. The tests check that the address lists, the enabling of the next free repeater
 * entry, the red captions for repeated addresses and the OnChange signal all follow the entries.
 * Each test gets a fresh frame that SetUp puts on screen.
 */
#include "ui/widgets/routing_frame.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "combo_input.h"
#include "routing_test_support.h"

namespace {

using uitest::Path;
using uitest::TypeIntoCombo;

class RoutingFrameTest : public testing::Test {
 protected:
  // The frame is shown and exposed before any test body runs, because key clicks need a focusable
  // window and isVisible only reports true for a shown parent; a failed ASSERT here skips the test
  // body.
  void SetUp() override {
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
  }
  // Children are looked up by object name; findChild yields null when no child has that name.
  QComboBox* Combo(const char* name) { return frame_.findChild<QComboBox*>(name); }
  QLabel* Label(const char* name) { return frame_.findChild<QLabel*>(name); }
  // A caption counts as red only when its WindowText palette colour is exactly pure red.
  bool Red(const char* label) {
    return Label(label)->palette().color(QPalette::WindowText) == QColor(Qt::red);
  }

  ui::TFrame_Routing frame_;
};

TEST_F(RoutingFrameTest, ListsTheAddressesAndShowsDestination133AsRS485Port5) {
  // 129 entries: a blank at index 0, which leaves the repeater unused, then addresses 0 to 127 at
  // indexes 1 to 128; the destination list has no blank, so it holds 128.
  EXPECT_EQ(Combo("ComboBox_Unit1")->count(), 129);
  EXPECT_EQ(Combo("ComboBox_Unit6")->itemText(0), "");
  EXPECT_EQ(Combo("ComboBox_Unit6")->itemText(128), "127");
  EXPECT_EQ(Combo("ComboBox_DestUnit")->count(), 128);
  // 133 is destination 5 with 128 added, and that added bit selects RS485, as the Key_Up step
  // below shows when it leaves plain 5.
  frame_.SetPath(Path({4, 133}));
  EXPECT_EQ(Combo("ComboBox_Unit1")->currentText(), "4");
  EXPECT_EQ(Combo("ComboBox_DestUnit")->currentText(), "5");
  EXPECT_EQ(Combo("ComboBox_Port")->currentText(), "RS485");
  EXPECT_TRUE(Combo("ComboBox_Unit2")->isEnabled());
  EXPECT_FALSE(Label("Label_2")->isEnabled()) << "the next free entry's caption is grey";
  EXPECT_FALSE(Combo("ComboBox_Unit3")->isEnabled());

  Combo("ComboBox_Port")->setFocus();
  QTest::keyClick(Combo("ComboBox_Port"), Qt::Key_Up);
  EXPECT_EQ(frame_.GetPath(), Path({4, 5})) << "RS232 clears the port bit";
}

TEST_F(RoutingFrameTest, ADestinationOutOfRangeIsNeverStored) {
  frame_.SetPath(Path({5}));
  // The spy is attached after SetPath, so only the typed keys are counted: three keystrokes give
  // three OnChange emissions, even though the last key is refused.
  QSignalSpy changes(&frame_, &ui::TFrame_Routing::OnChange);
  TypeIntoCombo(&frame_, "ComboBox_DestUnit", "200");
  // Each key is applied: "2", then "20"; the third digit would make 200 and is refused.
  EXPECT_EQ(Combo("ComboBox_DestUnit")->currentText(), "20");
  EXPECT_EQ(frame_.GetPath(), Path({20}));
  EXPECT_EQ(changes.count(), 3);

  // Enter must not make the editable combo insert the typed text as a new item.
  QTest::keyClick(Combo("ComboBox_DestUnit")->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Combo("ComboBox_DestUnit")->count(), 128) << "Enter adds nothing to the list";

  // Pasted in one piece, the previous destination comes back at once.
  Combo("ComboBox_DestUnit")->lineEdit()->selectAll();
  // insert replaces the selected text, so 300 arrives as one edit and is refused as a whole rather
  // than digit by digit.
  Combo("ComboBox_DestUnit")->lineEdit()->insert("300");
  EXPECT_EQ(Combo("ComboBox_DestUnit")->currentText(), "20");
  EXPECT_EQ(frame_.GetPath(), Path({20}));
}

TEST_F(RoutingFrameTest, ExcludingAddressZeroRefusesZeroAsDestination) {
  frame_.SetExcludeAddressZero(true);
  frame_.SetPath(Path({9}));
  // With zero excluded the list runs from 1 to 127.
  EXPECT_EQ(Combo("ComboBox_DestUnit")->count(), 127);
  EXPECT_EQ(Combo("ComboBox_DestUnit")->itemText(0), "1");
  TypeIntoCombo(&frame_, "ComboBox_DestUnit", "0");
  // The refused 0 leaves the destination that SetPath stored.
  EXPECT_EQ(Combo("ComboBox_DestUnit")->currentText(), "9");
  EXPECT_EQ(frame_.GetDestinationAddress(), 9);
}

TEST_F(RoutingFrameTest, ClearingRepeater2Of4DropsTheRepeatersAfterIt) {
  // Four repeaters, 1 to 4, then destination 9.
  frame_.SetPath(Path({1, 2, 3, 4, 9}));
  TypeIntoCombo(&frame_, "ComboBox_Unit2", "");
  EXPECT_EQ(frame_.GetPath(), Path({1, 9}));
  for (const char* name : {"ComboBox_Unit3", "ComboBox_Unit4"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Combo(name)->currentText(), "");
    EXPECT_FALSE(Combo(name)->isEnabled());
  }
  EXPECT_TRUE(Combo("ComboBox_Unit2")->isEnabled());

  // Filling the freed entry puts 12 back between repeater 1 and the destination.
  TypeIntoCombo(&frame_, "ComboBox_Unit2", "12");
  EXPECT_EQ(frame_.GetPath(), Path({1, 12, 9}));
  EXPECT_TRUE(Combo("ComboBox_Unit3")->isEnabled()) << "the next entry unlocks";
  EXPECT_FALSE(Combo("ComboBox_Unit4")->isEnabled());
}

TEST_F(RoutingFrameTest, RepeatedAddressesTurnTheirCaptionsRed) {
  frame_.SetPath(Path({7, 3, 9}));
  EXPECT_TRUE(frame_.DuplicateSet().none());
  // Repeater 3 set to 7 repeats repeater 1, so captions 1 and 3 turn red while repeater 2 and the
  // destination stay normal.
  TypeIntoCombo(&frame_, "ComboBox_Unit3", "7");
  EXPECT_EQ(frame_.Duplicates(), "7");
  EXPECT_TRUE(Red("Label_1"));
  EXPECT_FALSE(Red("Label_2"));
  EXPECT_TRUE(Red("Label_3"));
  EXPECT_FALSE(Red("Label_Dest"));

  TypeIntoCombo(&frame_, "ComboBox_DestUnit", "3");
  // Each repeated address is listed once, in the order shown; 3 now repeats between repeater 2 and
  // the destination.
  EXPECT_EQ(frame_.Duplicates(), "7, 3");
  EXPECT_TRUE(Red("Label_2"));
  EXPECT_TRUE(Red("Label_Dest"));

  // Clearing repeater 3 and restoring destination 9 removes both repeats, so every caption returns
  // to normal.
  TypeIntoCombo(&frame_, "ComboBox_Unit3", "");
  TypeIntoCombo(&frame_, "ComboBox_DestUnit", "9");
  EXPECT_TRUE(frame_.DuplicateSet().none());
  for (const char* label : {"Label_1", "Label_2", "Label_3", "Label_Dest"}) {
    SCOPED_TRACE(label);
    EXPECT_FALSE(Red(label));
  }
}

TEST_F(RoutingFrameTest, OnlyTheUsersChangesAreAnnounced) {
  // Setters and SetPath emit nothing; EnterDestination emits once and replaces only the last
  // element of the path.
  QSignalSpy changes(&frame_, &ui::TFrame_Routing::OnChange);
  frame_.SetExcludeAddressZero(true);
  frame_.SetFirstRepeaterZero(true);
  frame_.SetPath(Path({1, 2, 3}));
  EXPECT_EQ(changes.count(), 0);
  frame_.EnterDestination(8);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(frame_.GetPath(), Path({1, 2, 8}));
}

TEST_F(RoutingFrameTest, PortControlsHide) {
  frame_.SetPortVisible(false);
  EXPECT_FALSE(Combo("ComboBox_Port")->isVisible());
  EXPECT_FALSE(Label("Label_Port")->isVisible());
  frame_.SetPortVisible(true);
  EXPECT_TRUE(Combo("ComboBox_Port")->isVisible());
}

}  // namespace
