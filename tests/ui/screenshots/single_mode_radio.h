#pragma once
// The program in single mode on the fake modem and its radio network, as the pictures reach it:
// the local page on the modem's port, and the local page's "Config Over Radio" to a remote unit
// with the path typed in "Routing" and the connection acknowledged.

#include "fake_modem.h"
#include "program_sandbox.h"
#include "scoped_env.h"

namespace ui {
class TFrame_Modem;
class TMainForm;
}  // namespace ui

namespace uitest {

class SingleModeRadio {
 public:
  static constexpr int kPort = 3;

  // The network as given, then the program started in single mode on COM3.
  explicit SingleModeRadio(testsupport::RadioNetwork network);

  ui::TMainForm& Window() { return started_.program->Window(); }
  ui::TFrame_Modem& Local();
  ui::TFrame_Modem& Remote();
  testsupport::FakeModem& Modem() { return modem_; }

  void Dial(int destination);

 private:
  testsupport::FakeModem modem_;
  testsupport::ScopedEnv ports_;
  ProgramSandbox sandbox_;
  ui::StartResult started_;
};

}  // namespace uitest
