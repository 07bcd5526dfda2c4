#pragma once
// How a handler of a page's control runs, as every entry point from Qt runs: whatever it throws is
// shown as an error over the page, and the page stays usable.

#include <exception>

#include "ui/widgets/message_box.h"

class QWidget;

namespace ui::page {

template <typename Handler>
void RunShowingErrors(QWidget* parent, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(parent, error.what());
  }
}

}  // namespace ui::page
