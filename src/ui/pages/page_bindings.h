#pragma once
// Which control of the modem page shows which item of the unit model's edited block, and how the
// value is converted on the way. One row per control, read in both directions: the page fills
// each control from its row's show and, when the user changes the control, stores the value back
// with the row's store; then every other row is shown again, so that controls bound to the same
// item (the system address and S24/S25, the S-register spins and their copies on the other tabs,
// the two inactivity spins, a Z edit and its stored-number edit) follow one another. Qt-free, so
// the table is tested without a window.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/unit/unit_records.h"

namespace ui::page {

enum class ControlKind {
  Spin,         // a spin box: the value
  Combo,        // a combo box: the item index
  Check,        // a check box: 0 or 1
  ButtonGroup,  // a group of radio buttons: the id of the checked one; a value outside the ids
                // checks none
  Text,         // a stored-number edit: the path text
};

// When the control's value goes back into the edited block.
enum class StoreWhen {
  Change,     // at each change
  Exit,       // when the control is left (or before a save or write)
  Validated,  // when the control is left and its text is valid (stored-number edits)
};

struct ControlBinding {
  std::string_view control;  // the control's objectName
  ControlKind kind;
  int min;  // the values the control can show; a value outside them is clamped into the
  int max;  // edited block when the page is filled (spins and combos)
  StoreWhen when;
  int argument;  // the S-register number or stored-number index of the item, else 0
  // The control's value for the item; nothing leaves the control as it is.
  std::optional<int> (*show)(const model::TEditedBlock& block, int argument);
  void (*store)(model::TEditedBlock& block, int argument, int value);
  // Text rows: the item's text, and storing a text (false when it does not parse).
  std::string (*showText)(const model::TEditedBlock& block, int argument) = nullptr;
  bool (*storeText)(model::TEditedBlock& block, int argument, std::string_view text) = nullptr;
  bool notifiesOwner = false;  // a change also tells the page's owner that the unit changed
};

// Every binding of the page, in the order the page fills its controls.
const std::vector<ControlBinding>& ControlBindings();

// The row of a control, or null.
const ControlBinding* FindBinding(std::string_view control);

// The value a row's control shows for the block: nothing when the control is to be left as it
// is; a value outside the control's range is brought to its nearer end (spins and combos).
std::optional<int> ShownValue(const ControlBinding& row, const model::TEditedBlock& block);

// Whether the block's item lies outside what the row's control can show, so that filling the
// page changes the edited block (the value clamped).
bool NeedsClamp(const ControlBinding& row, const model::TEditedBlock& block);

}  // namespace ui::page
