/*
 * Replaces all of the dialog's window flags with a fixed dialog frame, adding the stays-on-top
 * hint only for StaysOnTop.
 */
#include "ui/widgets/dialog_frame.h"

namespace ui {

void SetDialogFrame(QWidget* dialog, DialogStacking stacking) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (stacking == DialogStacking::StaysOnTop) flags |= Qt::WindowStaysOnTopHint;
  dialog->setWindowFlags(flags);
}

}  // namespace ui
