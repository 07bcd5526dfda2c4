#pragma once
// The state of a modem page's configuration against its unit file and its unit: new (nothing
// loaded or edited since New or the defaults), saved (as in its file), modified (edited since
// loaded or saved) and written (sent to the unit since). Qt-free.

namespace ui::page {

struct PageState {
  bool newConfig = true;
  bool saved = true;
  bool modified = false;
  bool written = false;

  // New, or the built-in defaults.
  void Reset() { *this = PageState{}; }
  void Loaded() { *this = {false, true, false, false}; }
  void Edited() {
    newConfig = false;
    saved = false;
    modified = true;
  }
  void Saved() { *this = {false, true, false, false}; }
  void Written() {
    newConfig = false;
    written = true;
  }
  void Read() { newConfig = false; }

  // Edited since it was last new or saved: closing or replacing it loses work.
  bool HoldsUnsavedChanges() const { return modified && !newConfig && !saved; }
  bool operator==(const PageState&) const = default;
};

}  // namespace ui::page
