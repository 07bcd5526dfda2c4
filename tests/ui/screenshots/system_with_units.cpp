/*
 * Builds the program sandbox in system mode and gives its tree as many new unit nodes as asked.
 */
#include "system_with_units.h"

#include "ui/main/main_form.h"
#include "ui/system/system_tree.h"

namespace uitest {

SystemWithUnits::SystemWithUnits(int units) : started_(sandbox_.Start({})) {
  tree_ = Window().findChild<ui::TFrame_Connections*>();
  if (tree_ == nullptr) return;
  for (int i = 0; i < units; ++i) tree_->AddUnitNode();
}

}  // namespace uitest
