#pragma once
// What a modem page made in a test needs of the program: the application settings as the shipped
// INI file gives them, a unit host, and protocol timings cut short.

#include "files/ini_unit.h"
#include "model/engine/protocol_timings.h"
#include "model/unit/unit_host.h"
#include "ui/pages/program_services.h"

namespace uitest {

class PageServices {
 public:
  explicit PageServices(model::UnitHost& host) : services(ini, host) {
    files::TINISettings& s = ini.Settings;
    s.Title = "762RM Configuration System Utility";
    s.AbbreviatedCaption = "762RM";
    s.ProductName = "762R-M";
    s.OperatingModeNames = {"Host Protocol A", "Host Protocol B"};
    s.RootTag = "_762RMConfig";
    s.UnitFileExtension = ".762";
    s.UnitFileFilter = "762R-M Unit Files (*.762)|*.762|All Files (*)|*";
    services.UnitTimings = model::ProtocolTimings::Production().Scaled(4);
  }

  files::INIunit ini{"/nonexistent/k762cfg"};
  ui::ProgramServices services;
};

}  // namespace uitest
