/*
 * Builds each new unit model on the shared host and gives it UnitTimings before handing it out.
 */
#include "ui/pages/program_services.h"

#include "model/unit/unit_model.h"

namespace ui {

std::unique_ptr<model::TK762Runit> ProgramServices::NewUnit() const {
  auto unit = std::make_unique<model::TK762Runit>(host_);
  unit->Timings = UnitTimings;
  return unit;
}

}  // namespace ui
