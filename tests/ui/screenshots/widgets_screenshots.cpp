// The shared controls and boxes: a message box of each kind, the one that tells what a read could
// not take, and the port selection dialog.
#include <QMessageBox>

#include <memory>

#include "model/unit/unit_model.h"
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
  // What a read could not take, as it tells it after the read.
  model::NullUnitHost host;
  model::TK762Runit unit(host);
  model::TReadBlock block;
  unit.ParseReplyText("FT=460.0000 (450.0-47O.0) S07:300 Zork &U200 R0 OK", block);
  std::unique_ptr<QMessageBox> items(ui::CreateMessageBox(nullptr, MessageKind::Error,
                                                          MessageButtons::Ok,
                                                          unit.ItemsNotTakenText()));
  sink.Save(items.get(), "message_box_read_items");

  ui::TForm_BubbleHint bubble;
  bubble.SetHint("Valid range 1 to 65534\nThe system address is shared by every unit", 200, 40);
  sink.Save(&bubble, "bubble_hint");

  ui::TComSelectForm ports;
  sink.Save(&ports, "port_selection");
}
