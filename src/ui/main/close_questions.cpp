/*
 * Decides, through the Ask callback, whether the window may replace its work or close. Each
 * function returns true when the caller may go on, and false when the user cancelled or a save
 * left the work unsaved.
 */
#include "ui/main/close_questions.h"

#include "ui/main/main_texts.h"

namespace ui {

using model::MessageAnswer;
using model::MessageButtons;
using model::MessageKind;

bool SystemNeedsSaving(const SystemFileState& state) {
  // A modified system that was saved with no unit page changed needs nothing: (true, true, false)
  // gives false, and (true, true, true) gives true.
  return state.modified && !(state.saved && !state.anyUnitModified);
}

bool OfferToSaveSystem(CommandTarget& target, std::string_view question, const Ask& ask) {
  if (!SystemNeedsSaving(target.SystemFile())) return true;
  switch (ask(MessageKind::Warning, MessageButtons::YesNoCancel, question)) {
    case MessageAnswer::No: return true;
    case MessageAnswer::Yes:
      // A save that failed or was cancelled leaves the work unsaved: the caller stops.
      target.SaveSystemFile();
      // The return value of SaveSystemFile is not used; the state read after the save decides.
      return !SystemNeedsSaving(target.SystemFile());
    // Cancel, or any other answer, stops the caller.
    default: return false;
  }
}

namespace {

bool MayGiveUpPage(CommandTarget& target, UnitPage page, std::string_view question,
                   const Ask& ask) {
  if (!target.PageUnsaved(page)) return true;
  return ask(MessageKind::Warning, MessageButtons::OkCancel, question) == MessageAnswer::Ok;
}

}  // namespace

bool MayCloseWindow(CommandTarget& target, bool systemMode, bool remotePageShown,
                    const Ask& ask) {
  if (systemMode) return OfferToSaveSystem(target, MainTexts::kSystemNotSavedOnExit, ask);
  // The remote page is asked first; Cancel there stops before the local page is asked.
  if (remotePageShown &&
      !MayGiveUpPage(target, UnitPage::Remote, MainTexts::kRemoteNotSaved, ask))
    return false;
  return MayGiveUpPage(target, UnitPage::Local, MainTexts::kLocalNotSaved, ask);
}

}  // namespace ui
