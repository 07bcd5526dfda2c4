#pragma once
// While a window's exchange with a unit runs, the unit model lets Qt handle events, so a click
// could start a second exchange inside the first. DialogBusy disables the window's parts for its
// life: every direct child widget that is not a window of its own (dialogs and message boxes over
// it stay usable) and was enabled. Only the parts it disabled are enabled again, and Qt keeps the
// enabled state each control inside them was given meanwhile.

#include <QPointer>
#include <QWidget>

#include <vector>

namespace ui {

class DialogBusy {
 public:
  explicit DialogBusy(QWidget* window) {
    for (QWidget* part : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (part->isWindow() || !part->isEnabled()) continue;
      part->setEnabled(false);
      disabled_.emplace_back(part);
    }
  }
  ~DialogBusy() {
    for (const QPointer<QWidget>& part : disabled_)
      if (part) part->setEnabled(true);
  }
  DialogBusy(const DialogBusy&) = delete;
  DialogBusy& operator=(const DialogBusy&) = delete;

 private:
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace ui
