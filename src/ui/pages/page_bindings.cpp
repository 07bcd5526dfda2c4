/*
 * Maps each page control, found by objectName, to an item of the edited block. Each ControlBinding
 * row carries a show function, block to control value, where empty means leave the control. It
 * also carries a store function the other way, an argument passed to both, the control's range and
 * when to store. Most rows read a field as it stands through templated accessors; others convert,
 * as with the S24/S25 pair, the &R bits, &K, R's offset and Q's inversion. ControlBindings builds
 * the table once; FindBinding looks rows up, and ShownValue and NeedsClamp fit values into a row's
 * range.
 */
#include "ui/pages/page_bindings.h"

#include <algorithm>
#include <type_traits>

#include "model/unit/unit_tables.h"

namespace ui::page {
namespace {

using model::TEditedBlock;
using Row = ControlBinding;

// --- Items read and written as they stand ---

// A field of a section of the edited block, shown and stored as it stands.
struct Accessors {
  // The field types come from ControlBinding itself, so an Accessors pair always fits a row's show
  // and store slots.
  decltype(Row::show) show;
  decltype(Row::store) store;
};
// Section points to a member of the edited block, and Field to a member of that section. The row's
// argument is ignored.
template <auto Section, auto Field>
std::optional<int> ShowField(const TEditedBlock& block, int) {
  return static_cast<int>((block.*Section).*Field);
}
template <auto Section, auto Field>
void StoreField(TEditedBlock& block, int, int value) {
  auto& field = (block.*Section).*Field;
  // The int is converted to the field's own type, whatever that type is.
  field = static_cast<std::remove_cvref_t<decltype(field)>>(value);
}
// A compile-time pair, so row initialisers can name a field as kField<section, member>.
template <auto Section, auto Field>
constexpr Accessors kField{ShowField<Section, Field>, StoreField<Section, Field>};

constexpr auto kConfiguration = &TEditedBlock::Configuration;
constexpr auto kResultCodes = &TEditedBlock::ResultCodes;
constexpr auto kRS232 = &TEditedBlock::RS232;
constexpr auto kRS485 = &TEditedBlock::RS485;
using model::TResultCodeSettings;
using model::TRS232Settings;
using model::TRS485Settings;
using model::TUnitConfiguration;

// number is the row's argument, the register index that SRegisterSpin passes.
std::optional<int> ShowSRegister(const TEditedBlock& block, int number) {
  return block.Configuration.SRegisters[number];
}
void StoreSRegister(TEditedBlock& block, int number, int value) {
  block.Configuration.SRegisters[number] = static_cast<std::uint8_t>(value);
}

// --- Items with a conversion ---

// The system address is the pair S24 (high byte) and S25 (low byte).
std::optional<int> ShowSystemAddress(const TEditedBlock& block, int) {
  // For example, S24 = 3 and S25 = 232 show as 3 × 256 + 232 = 1000. Storing 1000 writes 3 and 232
  // back.
  const auto& s = block.Configuration.SRegisters;
  return s[model::kSystemAddressRegister] * 256 + s[model::kSystemAddressRegister + 1];
}
void StoreSystemAddress(TEditedBlock& block, int, int value) {
  auto& s = block.Configuration.SRegisters;
  s[model::kSystemAddressRegister] = static_cast<std::uint8_t>(value / 256);
  s[model::kSystemAddressRegister + 1] = static_cast<std::uint8_t>(value % 256);
}

// &R: bit value 1 forwards broadcast messages, bit value 2 copies them out of the serial port.
std::optional<int> ShowRepeaterBit(const TEditedBlock& block, int bit) {
  // bit is the row's argument, 1 or 2, and the result is the check box's 0 or 1.
  return (block.Configuration.RepeaterMode & bit) != 0 ? 1 : 0;
}
void StoreRepeaterBit(TEditedBlock& block, int bit, int value) {
  auto& mode = block.Configuration.RepeaterMode;
  // Only the row's bit changes. For example, mode 3 with bit 2 unchecked becomes 3 & ~2 = 1.
  mode = static_cast<std::uint8_t>(value != 0 ? (mode | bit) : (mode & ~bit));
}

// &K: the box lists "None", "CTS/RTS", "XON-XOFF"; the unit knows three kinds of CTS/RTS (1 to
// 3), of which the box stores the third. Another value leaves the box as it is.
constexpr int kFlowStored[] = {0, 3, 4};
// A stored 2 shows "CTS/RTS", but storing that index writes 3. A stored 5 shows nothing, and
// NeedsClamp reports false for it.
std::optional<int> ShowFlowControl(const TEditedBlock& block, int) {
  const int k = block.RS232.FlowControl;
  if (k == 0) return 0;
  if (k >= 1 && k <= 3) return 1;
  if (k == 4) return 2;
  return std::nullopt;
}
void StoreFlowControl(TEditedBlock& block, int, int index) {
  // The clamp keeps the index inside kFlowStored's three entries.
  block.RS232.FlowControl = static_cast<std::uint8_t>(kFlowStored[std::clamp(index, 0, 2)]);
}

// R: the RS485 list has no "automatic", so item 0 is baud index 1.
std::optional<int> ShowRS485Baud(const TEditedBlock& block, int) {
  // A stored BaudIndex of 0 shows as -1, which ShownValue clamps to item 0 and for which
  // NeedsClamp reports true.
  return block.RS485.BaudIndex - 1;
}
void StoreRS485Baud(TEditedBlock& block, int, int index) { block.RS485.BaudIndex = index + 1; }

// Q: the box says "Quiet Response"; the unit is quiet when the stored byte is 0.
std::optional<int> ShowQuiet(const TEditedBlock& block, int) {
  return block.ResultCodes.Quiet == 0 ? 1 : 0;
}
// Checked stores 0 (quiet), unchecked stores 1.
void StoreQuiet(TEditedBlock& block, int, int checked) {
  block.ResultCodes.Quiet = checked != 0 ? 0 : 1;
}

// Stored numbers &Z0..&Z3 as path texts.
std::string ShowStoredNumber(const TEditedBlock& block, int i) {
  // i is the row's argument, 0 to 3, so Edit_Z0 and Edit_StoredNumber0 both show entry 0.
  return block.Configuration.StoredNumbers.EntryText(i);
}
bool StoreStoredNumber(TEditedBlock& block, int i, std::string_view text) {
  // The result is SetEntryText's, passed on unchanged to the caller.
  return block.Configuration.StoredNumbers.SetEntryText(i, text);
}

// --- The rows ---

Row Spin(std::string_view control, int min, int max, Accessors item, int argument = 0) {
  // Spins store on each change unless the row's when is changed afterwards.
  return {control, ControlKind::Spin, min, max, StoreWhen::Change, argument, item.show,
          item.store};
}
Row Combo(std::string_view control, int count, Accessors item) {
  // A combo's range is its item indices; for example, count 4 gives 0 to 3.
  return {control, ControlKind::Combo, 0, count - 1, StoreWhen::Change, 0, item.show, item.store};
}
Row Check(std::string_view control, Accessors item, int argument = 0) {
  return {control, ControlKind::Check, 0, 1, StoreWhen::Change, argument, item.show, item.store};
}
Row SRegisterSpin(std::string_view control, int number) {
  // The spin's range is that register's entry in kSRegisters, and its argument is the register
  // number.
  const model::SRegisterInfo& info = model::kSRegisters[number];
  return Spin(control, info.min, info.max, {ShowSRegister, StoreSRegister}, number);
}
Row StoredNumberEdit(std::string_view control, int i) {
  // Text rows leave the int show and store empty and use showText and storeText instead.
  // NeedsClamp returns before calling show for them.
  Row row{control, ControlKind::Text, 0, 0, StoreWhen::Validated, i, nullptr, nullptr};
  row.showText = ShowStoredNumber;
  row.storeText = StoreStoredNumber;
  return row;
}

// The S-register spins of the S Regs pages, "SpinEdit_S0" to "SpinEdit_S36". S14 and S26 are
// taken when the spin is left, since a change of either asks to work out the serial timings
// again.
constexpr std::string_view kSRegisterSpins[model::kSRegisterCount] = {
    "SpinEdit_S0",  "SpinEdit_S1",  "SpinEdit_S2",  "SpinEdit_S3",  "SpinEdit_S4",
    "SpinEdit_S5",  "SpinEdit_S6",  "SpinEdit_S7",  "SpinEdit_S8",  "SpinEdit_S9",
    "SpinEdit_S10", "SpinEdit_S11", "SpinEdit_S12", "SpinEdit_S13", "SpinEdit_S14",
    "SpinEdit_S15", "SpinEdit_S16", "SpinEdit_S17", "SpinEdit_S18", "SpinEdit_S19",
    "SpinEdit_S20", "SpinEdit_S21", "SpinEdit_S22", "SpinEdit_S23", "SpinEdit_S24",
    "SpinEdit_S25", "SpinEdit_S26", "SpinEdit_S27", "SpinEdit_S28", "SpinEdit_S29",
    "SpinEdit_S30", "SpinEdit_S31", "SpinEdit_S32", "SpinEdit_S33", "SpinEdit_S34",
    "SpinEdit_S35", "SpinEdit_S36"};
// Changing S14 or S26 asks for the PLC timings to be worked out again, so these two spins store
// only when left.
constexpr int kExitRegisters[] = {14, 26};

// Several controls share one item, so a value edited on one page shows on the other. Examples are
// the two inactivity timeout spins, Edit_Z0..3 with Edit_StoredNumber0..3, and the named S6, S7,
// S10, S11 and S18 to S21 spins with their SpinEdit_S rows.
std::vector<Row> BuildBindings() {
  using C = TUnitConfiguration;
  std::vector<Row> rows = {
      // "Modem" page, "General", and the "Mode Settings" group.
      Spin("SpinEdit_SystemAddress", 0, 65535, {ShowSystemAddress, StoreSystemAddress}),
      Spin("SpinEdit_UnitAddress", 1, 127, kField<kConfiguration, &C::UnitAddress>),
      Spin("SpinEdit_InactivityTimeout", 0, 255, kField<kConfiguration, &C::InactivityTimeout>),
      Spin("SpinEdit_InactivityTimeout2", 0, 255, kField<kConfiguration, &C::InactivityTimeout>),
      SRegisterSpin("SpinEdit_LinkCheckTimeOut", 6),
      SRegisterSpin("SpinEdit_Retries", 7),
      SRegisterSpin("SpinEdit_DtrLossTimeOut", 10),
      Check("CheckBox_AbortConnectionControl", kField<kConfiguration, &C::AbortOnCharacter>),
      Check("CheckBox_RepeatWild", {ShowRepeaterBit, StoreRepeaterBit}, 1),
      Check("CheckBox_RepeatSerial", {ShowRepeaterBit, StoreRepeaterBit}, 2),
      Spin("SpinEdit_RepeaterHops", 0, 7, kField<kConfiguration, &C::Hops>),
      StoredNumberEdit("Edit_Z0", 0),
      StoredNumberEdit("Edit_Z1", 1),
      StoredNumberEdit("Edit_Z2", 2),
      StoredNumberEdit("Edit_Z3", 3),
      StoredNumberEdit("Edit_StoredNumber0", 0),
      StoredNumberEdit("Edit_StoredNumber1", 1),
      StoredNumberEdit("Edit_StoredNumber2", 2),
      StoredNumberEdit("Edit_StoredNumber3", 3),
      Combo("ComboBox_BreakSignalHandling", 6, kField<kConfiguration, &C::Option_K>),
      Combo("ComboBox_DCD", 3, kField<kConfiguration, &C::DCDControl>),
      Combo("ComboBox_DTR", 4, kField<kConfiguration, &C::DTRControl>),
      Combo("ComboBox_CRC", 4, kField<kConfiguration, &C::CRCCheck>),
      Combo("ComboBox_Encryption", 3, kField<kConfiguration, &C::Encryption>),
      // "Radio" page.
      Combo("ComboBox_RadioBaudRate", 4, kField<kConfiguration, &C::RadioBaud>),
      Spin("SpinEdit_DutyCycleLimit", 0, 100, kField<kConfiguration, &C::DutyCycle>),
      Spin("SpinEdit_DutyCycleTime", 0, 60, kField<kConfiguration, &C::DualRedundantTimeout>),
      // "RS232" and "RS485" pages.
      Combo("ComboBox_RS232BaudRate", 16, kField<kRS232, &TRS232Settings::BaudIndex>),
      Combo("ComboBox_RS232CharType", 6, kField<kRS232, &TRS232Settings::CharacterType>),
      Combo("ComboBox_RS232FlowControl", 3, {ShowFlowControl, StoreFlowControl}),
      SRegisterSpin("SpinEdit_RS232RxBufThresh", 18),
      SRegisterSpin("SpinEdit_RS232RxTimeout", 19),
      Combo("ComboBox_RS485BaudRate", 15, {ShowRS485Baud, StoreRS485Baud}),
      Combo("ComboBox_RS485CharType", 6, kField<kRS485, &TRS485Settings::CharacterType>),
      SRegisterSpin("SpinEdit_RS485RxBufThresh", 20),
      SRegisterSpin("SpinEdit_RS485RxTimeout", 21),
      // "Config Settings" page.
      Check("CheckBox_LocalEcho", kField<kResultCodes, &TResultCodeSettings::Echo>),
      Check("CheckBox_QuietResponse", {ShowQuiet, StoreQuiet}),
      Check("CheckBox_Verbose", kField<kResultCodes, &TResultCodeSettings::Verbose>),
      Combo("ComboBox_ExtendedResponseCodes", 4,
            kField<kResultCodes, &TResultCodeSettings::ExtendedCodes>),
      // "DIO Redundancy" page: the radio buttons with ids 0 to 4.
      {"ButtonGroup_DIO", ControlKind::ButtonGroup, 0, 4, StoreWhen::Change, 0,
       kField<kConfiguration, &C::DigitalIO>.show, kField<kConfiguration, &C::DigitalIO>.store},
      SRegisterSpin("SpinEdit_DualRedundantChangeOverDelayTime", 11),
  };
  Row remoteAccess = Check("CheckBox_AllowRemoteAccess", kField<kConfiguration, &C::RemoteAccess>);
  // Only this row sets notifiesOwner.
  remoteAccess.notifiesOwner = true;
  rows.push_back(remoteAccess);
  // One row per S register, "SpinEdit_S0" to "SpinEdit_S36", appended after the named rows.
  for (int i = 0; i < model::kSRegisterCount; ++i) {
    Row row = SRegisterSpin(kSRegisterSpins[i], i);
    // Only S14 and S26, the entries of kExitRegisters, switch from storing on change to storing on
    // exit.
    if (std::ranges::find(kExitRegisters, i) != std::end(kExitRegisters))
      row.when = StoreWhen::Exit;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// A function-local static is built on the first call, with initialisation the language makes
// thread-safe. The returned reference stays valid for the rest of the program.
const std::vector<ControlBinding>& ControlBindings() {
  static const std::vector<ControlBinding> rows = BuildBindings();
  return rows;
}

// A linear search by objectName that returns the first matching row, or nullptr when no row has
// that name.
const ControlBinding* FindBinding(std::string_view control) {
  for (const ControlBinding& row : ControlBindings()) {
    if (row.control == control) return &row;
  }
  return nullptr;
}

// An empty value passes through, and check and button-group values are returned as they stand.
// Other values are clamped into the row's min..max, so the RS485 baud's -1 becomes 0.
std::optional<int> ShownValue(const ControlBinding& row, const model::TEditedBlock& block) {
  const std::optional<int> value = row.show(block, row.argument);
  if (!value || row.kind == ControlKind::ButtonGroup || row.kind == ControlKind::Check)
    return value;
  return std::clamp(*value, row.min, row.max);
}

// Reports true only when show gives a value that clamping changes. It is false for text rows, for
// empty values, and for checks and button groups, which ShownValue never clamps.
bool NeedsClamp(const ControlBinding& row, const model::TEditedBlock& block) {
  if (row.kind == ControlKind::Text) return false;
  const std::optional<int> value = row.show(block, row.argument);
  return value && ShownValue(row, block) != value;
}

}  // namespace ui::page
