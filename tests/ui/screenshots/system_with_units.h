#pragma once
// The program started in system mode with new units in its tree, as the pictures of a system
// begin.

#include "program_sandbox.h"

namespace ui {
class TFrame_Connections;
class TMainForm;
}  // namespace ui

namespace uitest {

class SystemWithUnits {
 public:
  // The program in system mode, and that many units added to its tree ("Unit_1", "Unit_2", ...).
  explicit SystemWithUnits(int units);

  ui::TMainForm& Window() { return started_.program->Window(); }
  // The system tree; nullptr when the program started without one.
  ui::TFrame_Connections* Tree() { return tree_; }
  ProgramSandbox& Sandbox() { return sandbox_; }

 private:
  ProgramSandbox sandbox_;
  ui::StartResult started_;
  ui::TFrame_Connections* tree_ = nullptr;
};

}  // namespace uitest
