// The shared controls and boxes: a message box of each kind and the port selection dialog.
#include <QMessageBox>

#include <memory>

#include "screenshots.h"
#include "ui/widgets/bubble_hint.h"
#include "ui/widgets/com_select_form.h"
#include "ui/widgets/message_box.h"

K762_SCREENSHOTS(widgets) {
  using model::MessageButtons;
  using model::MessageKind;
  std::unique_ptr<QMessageBox> warning(ui::CreateMessageBox(
      nullptr, MessageKind::Warning, MessageButtons::YesNoCancel,
      "The system configuration has not been saved to file\r\n\r\nSave configuration before exit?"));
  sink.Save(warning.get(), "message_box_warning");
  std::unique_ptr<QMessageBox> error(
      ui::CreateMessageBox(nullptr, MessageKind::Error, MessageButtons::Ok, "Registry key error"));
  sink.Save(error.get(), "message_box_error");

  ui::TForm_BubbleHint bubble;
  bubble.SetHint("Valid range 1 to 65534\nThe system address is shared by every unit", 200, 40);
  sink.Save(&bubble, "bubble_hint");

  ui::TComSelectForm ports;
  sink.Save(&ports, "port_selection");
}
