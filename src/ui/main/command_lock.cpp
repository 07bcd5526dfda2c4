#include "ui/main/command_lock.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace ui {

CommandLock::Hold::Hold(CommandLock& lock, bool raise) : lock_(lock), raise_(raise) {
  lock_.Take();
}

CommandLock::Hold::~Hold() { lock_.Release(raise_); }

std::vector<QWidget*> CommandLock::Parts() const {
  std::vector<QWidget*> parts;
  auto* main = qobject_cast<QMainWindow*>(window_.data());
  if (main == nullptr) return parts;
  if (QWidget* central = main->centralWidget()) parts.push_back(central);
  if (QWidget* menus = main->menuWidget()) parts.push_back(menus);
  for (QToolBar* bar : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    parts.push_back(bar);
  return parts;
}

void CommandLock::Take() {
  if (depth_++ > 0) return;
  // Parts already disabled for reasons of their own stay so afterwards.
  for (QWidget* part : Parts()) {
    if (!part->isEnabled()) continue;
    const std::vector<QWidget*> windows = EnabledWindowsIn(part);
    part->setEnabled(false);
    locked_.emplace_back(part);
    for (QWidget* window : windows) window->setEnabled(true);
  }
}

// A dialog a page keeps for reuse is a window inside a part: disabling the part would disable it
// too, and it would open unusable while the lock is held. Windows made during the lock start
// enabled anyway.
std::vector<QWidget*> CommandLock::EnabledWindowsIn(QWidget* part) {
  std::vector<QWidget*> windows;
  for (QWidget* child : part->findChildren<QWidget*>())
    if (child->isWindow() && child->isEnabled()) windows.push_back(child);
  return windows;
}

void CommandLock::Release(bool raise) {
  if (--depth_ > 0) return;
  for (const QPointer<QWidget>& part : locked_)
    if (part) part->setEnabled(true);
  locked_.clear();
  if (raise && window_) {
    window_->raise();
    window_->activateWindow();
  }
}

}  // namespace ui
