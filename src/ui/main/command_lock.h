#pragma once
// The lock the main window holds while a command talks to a modem: the central widget, the menu
// bar and the tool bars are disabled, so no second command starts inside the first one's waits,
// while the window itself stays enabled, so the dialogs and message boxes the command raises over
// it stay usable (so do the windows inside a locked part, such as a dialog a page keeps for
// reuse). Locks nest; the parts are enabled again when the outermost one is released, however the
// command ended.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace ui {

class CommandLock {
 public:
  // The window whose parts are locked; they are looked up each time the lock is taken, so parts
  // added later (a tool bar of a mode) are locked too.
  explicit CommandLock(QWidget* window) : window_(window) {}

  bool Held() const { return depth_ > 0; }
  int Depth() const { return depth_; }

  // Holds the lock for its life. With raise, the window is brought to front when the outermost
  // hold ends.
  class Hold {
   public:
    Hold(CommandLock& lock, bool raise);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    CommandLock& lock_;
    bool raise_;
  };

 private:
  void Take();
  void Release(bool raise);
  std::vector<QWidget*> Parts() const;
  static std::vector<QWidget*> EnabledWindowsIn(QWidget* part);

  QPointer<QWidget> window_;
  int depth_ = 0;
  std::vector<QPointer<QWidget>> locked_;  // the parts this lock disabled, enabled again at the end
};

}  // namespace ui
