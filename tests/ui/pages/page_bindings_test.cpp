// The binding table of the modem page without a window: each conversion both ways, and the
// values out of a control's range that filling the page clamps.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "ui/pages/page_bindings.h"

namespace {

using model::TEditedBlock;
using ui::page::ControlBinding;
using ui::page::FindBinding;

// Throws rather than returning null, so a misspelt control name stops the case with that name
// instead of dereferencing a null row.
const ControlBinding& Row(const char* control) {
  const ControlBinding* row = FindBinding(control);
  if (row == nullptr) throw std::logic_error(std::string("no binding for ") + control);
  return *row;
}

// Empty when the control has no position for the item's value, as flow control 9 below shows.
std::optional<int> Shown(const char* control, const TEditedBlock& block) {
  return ui::page::ShownValue(Row(control), block);
}

// Passes the row's own argument to its store function, as the page does, so one function can serve
// several rows.
void Store(const char* control, TEditedBlock& block, int value) {
  const ControlBinding& row = Row(control);
  row.store(block, row.argument, value);
}

// A repeated name makes insert's second member false, and the failure reports that control.
TEST(PageBindings, EveryControlHasOneRow) {
  std::set<std::string_view> names;
  for (const ControlBinding& row : ui::page::ControlBindings())
    EXPECT_TRUE(names.insert(row.control).second) << row.control;
}

// The system address is the pair S24, S25 and the S-register spins show the same bytes.
TEST(PageBindings, SystemAddressIsS24AndS25) {
  // 0x1234 splits into its high byte 0x12 (18) in S24 and its low byte 0x34 (52) in S25.
  TEditedBlock block;
  Store("SpinEdit_SystemAddress", block, 0x1234);
  EXPECT_EQ(block.Configuration.SRegisters[24], 18);
  EXPECT_EQ(block.Configuration.SRegisters[25], 52);
  EXPECT_EQ(Shown("SpinEdit_S24", block), 18);
  EXPECT_EQ(Shown("SpinEdit_S25", block), 52);
  // Clearing only S25 drops the low byte, so the address reads back as 0x1200 and S24 keeps 0x12.
  Store("SpinEdit_S25", block, 0);
  EXPECT_EQ(Shown("SpinEdit_SystemAddress", block), 0x1200);
}

// Items whose control shows another value than the item holds.
TEST(PageBindings, Conversions) {
  struct Case {
    const char* name;
    const char* control;
    void (*set)(TEditedBlock&);
    std::optional<int> shown;
  };
  // Flow control 1, 2 and 3 all show as item 1 and 4 shows as item 2. RS485 BaudIndex 1 is the
  // combo's first item, and Quiet is inverted (0 checks the box). In RepeaterMode the value 1 is
  // the wild bit and 2 the serial bit, so 2 leaves wild unchecked and 3 checks serial.
  const Case cases[] = {
      {"flow_none", "ComboBox_RS232FlowControl", [](TEditedBlock& b) { b.RS232.FlowControl = 0; }, 0},
      {"flow_1_is_cts_rts", "ComboBox_RS232FlowControl", [](TEditedBlock& b) { b.RS232.FlowControl = 1; }, 1},
      {"flow_2_is_cts_rts", "ComboBox_RS232FlowControl", [](TEditedBlock& b) { b.RS232.FlowControl = 2; }, 1},
      {"flow_3_is_cts_rts", "ComboBox_RS232FlowControl", [](TEditedBlock& b) { b.RS232.FlowControl = 3; }, 1},
      {"flow_4_is_xon", "ComboBox_RS232FlowControl", [](TEditedBlock& b) { b.RS232.FlowControl = 4; }, 2},
      {"flow_other_left", "ComboBox_RS232FlowControl", [](TEditedBlock& b) { b.RS232.FlowControl = 9; }, std::nullopt},
      {"rs485_r1_is_600", "ComboBox_RS485BaudRate", [](TEditedBlock& b) { b.RS485.BaudIndex = 1; }, 0},
      {"quiet_byte_0_checked", "CheckBox_QuietResponse", [](TEditedBlock& b) { b.ResultCodes.Quiet = 0; }, 1},
      {"quiet_byte_1_unchecked", "CheckBox_QuietResponse", [](TEditedBlock& b) { b.ResultCodes.Quiet = 1; }, 0},
      {"repeat_bit_1", "CheckBox_RepeatWild", [](TEditedBlock& b) { b.Configuration.RepeaterMode = 1; }, 1},
      {"repeat_bit_2_not_wild", "CheckBox_RepeatWild", [](TEditedBlock& b) { b.Configuration.RepeaterMode = 2; }, 0},
      {"repeat_serial_bit_2", "CheckBox_RepeatSerial", [](TEditedBlock& b) { b.Configuration.RepeaterMode = 3; }, 1},
      {"dio_7_checks_none", "ButtonGroup_DIO", [](TEditedBlock& b) { b.Configuration.DigitalIO = 7; }, 7},
      {"inactivity_both", "SpinEdit_InactivityTimeout2", [](TEditedBlock& b) { b.Configuration.InactivityTimeout = 42; }, 42},
      {"s7_retries", "SpinEdit_Retries", [](TEditedBlock& b) { b.Configuration.SRegisters[7] = 9; }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEditedBlock block;
    c.set(block);
    EXPECT_EQ(Shown(c.control, block), c.shown);
  }
}

// Writing back is not the inverse of reading. Flow item 1 stores 3, though 1 and 2 also read as
// item 1. Combo index 0 stores BaudIndex 1.
TEST(PageBindings, StoredValues) {
  struct Case {
    const char* control;
    int value;
    int (*item)(const TEditedBlock&);
    int stored;
  };
  // Each case starts from a default block, so the repeater cases act on &R 2. Checking wild gives
  // 2 | 1 = 3, and unchecking serial clears bit 2 to give 0.
  const Case cases[] = {
      {"ComboBox_RS232FlowControl", 0, [](const TEditedBlock& b) { return int{b.RS232.FlowControl}; }, 0},
      {"ComboBox_RS232FlowControl", 1, [](const TEditedBlock& b) { return int{b.RS232.FlowControl}; }, 3},
      {"ComboBox_RS232FlowControl", 2, [](const TEditedBlock& b) { return int{b.RS232.FlowControl}; }, 4},
      {"ComboBox_RS485BaudRate", 0, [](const TEditedBlock& b) { return b.RS485.BaudIndex; }, 1},
      {"CheckBox_QuietResponse", 1, [](const TEditedBlock& b) { return int{b.ResultCodes.Quiet}; }, 0},
      {"CheckBox_QuietResponse", 0, [](const TEditedBlock& b) { return int{b.ResultCodes.Quiet}; }, 1},
      // One broadcast box leaves the other's bit as it is (&R defaults to 2).
      {"CheckBox_RepeatWild", 1, [](const TEditedBlock& b) { return int{b.Configuration.RepeaterMode}; }, 3},
      {"CheckBox_RepeatSerial", 0, [](const TEditedBlock& b) { return int{b.Configuration.RepeaterMode}; }, 0},
      {"ButtonGroup_DIO", 4, [](const TEditedBlock& b) { return b.Configuration.DigitalIO; }, 4},
      {"SpinEdit_DutyCycleTime", 30, [](const TEditedBlock& b) { return b.Configuration.DualRedundantTimeout; }, 30},
      {"SpinEdit_LinkCheckTimeOut", 17, [](const TEditedBlock& b) { return int{b.Configuration.SRegisters[6]}; }, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.value));
    TEditedBlock block;
    Store(c.control, block, c.value);
    EXPECT_EQ(c.item(block), c.stored);
  }
}

// A unit or a file may hold a value its control cannot show: the control shows the nearer end,
// which filling the page stores, so that what shows is what a write sends.
TEST(PageBindings, ValuesOutsideTheControlsRange) {
  // Each value lies just outside its control's range. The expected shown value is the nearer end:
  // unit address 0 gives 1, S3 200 gives 127, S12 9 gives 8, S11 4 gives 5.
  struct Case {
    const char* control;
    void (*set)(TEditedBlock&);
    int shown;
  };
  const Case cases[] = {
      {"SpinEdit_UnitAddress", [](TEditedBlock& b) { b.Configuration.UnitAddress = 0; }, 1},
      {"SpinEdit_S1", [](TEditedBlock& b) { b.Configuration.SRegisters[1] = 2; }, 3},
      {"SpinEdit_S3", [](TEditedBlock& b) { b.Configuration.SRegisters[3] = 200; }, 127},
      {"SpinEdit_S12", [](TEditedBlock& b) { b.Configuration.SRegisters[12] = 9; }, 8},
      {"SpinEdit_DualRedundantChangeOverDelayTime", [](TEditedBlock& b) { b.Configuration.SRegisters[11] = 4; }, 5},
      {"ComboBox_BreakSignalHandling", [](TEditedBlock& b) { b.Configuration.Option_K = 200; }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    TEditedBlock block;
    c.set(block);
    // NeedsClamp must flag the value, since filling the page stores the clamped one.
    EXPECT_TRUE(ui::page::NeedsClamp(Row(c.control), block));
    EXPECT_EQ(Shown(c.control, block), c.shown);
  }
  // A default block holds only values every control can show, so filling the page from it needs no
  // clamp.
  const TEditedBlock defaults;
  for (const ControlBinding& row : ui::page::ControlBindings())
    EXPECT_FALSE(ui::page::NeedsClamp(row, defaults)) << row.control;
}

// Edit_Z1 and Edit_StoredNumber1 read and write the same item. Text is stored without its spaces,
// so "3, 200" shows as "3,200".
TEST(PageBindings, StoredNumbersAsText) {
  TEditedBlock block;
  const ControlBinding& z1 = Row("Edit_Z1");
  const ControlBinding& stored1 = Row("Edit_StoredNumber1");
  EXPECT_TRUE(z1.storeText(block, z1.argument, "3, 200"));
  EXPECT_EQ(stored1.showText(block, stored1.argument), "3,200");
  // A separator other than a comma is refused with false, and the item keeps the numbers stored
  // before.
  EXPECT_FALSE(z1.storeText(block, z1.argument, "3;4"));
  EXPECT_EQ(z1.showText(block, z1.argument), "3,200");
}

}  // namespace
