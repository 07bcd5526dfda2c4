/*
 * Hands every caller the same PortLibrary while any holder keeps it, else starts a new one.
 */
#include "ui/main/port_library.h"

namespace ui {

std::shared_ptr<PortLibrary> PortLibrary::Start() {
  // A weak reference, so this static never keeps the units alive past their last holder.
  static std::weak_ptr<PortLibrary> running;
  if (std::shared_ptr<PortLibrary> units = running.lock()) return units;
  std::shared_ptr<PortLibrary> units(new PortLibrary);
  running = units;
  return units;
}

}  // namespace ui
