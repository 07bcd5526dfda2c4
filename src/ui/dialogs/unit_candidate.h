#pragma once
// A unit that a connection of the system tree may belong to, as the association dialogs list it.
// The tree fills these; the dialogs hand back the node of the chosen one.

#include <QString>

class QTreeWidgetItem;

namespace ui {

struct UnitCandidate {
  QString name;
  int unitAddress = 0;  // shown when 1 or more
  bool remoteAccessDisabled = false;
  QTreeWidgetItem* node = nullptr;  // the tree's node of the unit; the dialogs only hand it back
};

}  // namespace ui
