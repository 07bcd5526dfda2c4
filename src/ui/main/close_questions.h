#pragma once
// The questions asked before the work in the window is replaced or the window closes: whether
// the system file must be saved first (system mode), and whether the unsaved configuration of
// the remote and local pages may be given up (single mode). Plain C++: the user's answers come
// through Ask, which the window shows as message boxes and tests script.

#include <functional>
#include <string_view>

#include "model/unit/unit_host.h"
#include "ui/main/command_target.h"

namespace ui {

using Ask = std::function<model::MessageAnswer(model::MessageKind, model::MessageButtons,
                                               std::string_view)>;

// Whether the system holds work that a save would keep: modified, and not saved with every unit
// page unchanged since.
bool SystemNeedsSaving(const SystemFileState& state);

// Asks the question (Yes, No, Cancel) when the system needs saving. True when the caller may go
// on: nothing to save, No, or Yes with a save after which nothing needs saving any more.
bool OfferToSaveSystem(CommandTarget& target, std::string_view question, const Ask& ask);

// The close questions of the window in its mode. In single mode the remote page is asked about
// while it is shown (an over-radio session runs), then the local page.
bool MayCloseWindow(CommandTarget& target, bool systemMode, bool remotePageShown, const Ask& ask);

}  // namespace ui
