#pragma once
// What the windows share for the whole run: the application settings read at start-up, the one
// unit host through which every unit model reaches the user, and the protocol timings every new
// unit model gets (the program's own; tests shorten them).

#include <memory>

#include "files/ini_unit.h"
#include "model/engine/protocol_timings.h"
#include "model/unit/unit_host.h"

namespace model {
class TK762Runit;
}

namespace ui {

class ProgramServices {
 public:
  ProgramServices(const files::INIunit& ini, model::UnitHost& host) : ini_(ini), host_(host) {}

  const files::INIunit& Ini() const { return ini_; }
  const files::TINISettings& Settings() const { return ini_.Settings; }
  model::UnitHost& Host() const { return host_; }

  // A new unit model on the program's host with the timings below.
  std::unique_ptr<model::TK762Runit> NewUnit() const;

  model::ProtocolTimings UnitTimings = model::ProtocolTimings::Production();

 private:
  const files::INIunit& ini_;
  model::UnitHost& host_;
};

}  // namespace ui
