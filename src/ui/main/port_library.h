#pragma once
// The port library's units that live as long as the program: the socket layer with its one shared
// device socket (the socket service started once) and the list of data-packet managers. The
// program starts them on the window thread before its first window and releases them after the
// last one.

#include <memory>

#include "portlib/linked_units.h"
#include "ui/widgets/qt_executor.h"

namespace ui {

class PortLibrary {
 public:
  // The units of this process: started by the first caller, shared by every later one while any
  // holds them, released with the last holder. A process runs more than one program when tests
  // start them side by side; the socket service is still started once.
  static std::shared_ptr<PortLibrary> Start();

  PortLibrary(const PortLibrary&) = delete;
  PortLibrary& operator=(const PortLibrary&) = delete;

  portlib::TZlLinkedUnits& LinkedUnits() { return units_; }

 private:
  PortLibrary() = default;

  QtExecutor executor_;  // the socket events' thread: the window thread
  portlib::TZlLinkedUnits units_{executor_};
};

}  // namespace ui
