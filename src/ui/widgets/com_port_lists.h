#pragma once
// Port choices in combo boxes and menus. Each item shows "COMn" with the device path beside it
// ("COM3  (/dev/ttyS2)") and carries the port number n as its data (combo item data, action data);
// every routine selects and reads by that number, never by the caption.

#include <QString>

#include <functional>
#include <vector>

#include "platform/com_port_map.h"

class QComboBox;
class QMenu;

namespace ui {

// "COMn  (path)", or plain "COMn" when the path is not known.
QString ComPortCaption(const platform::ComPort& port);

// The ports present now (EnumerateComPorts), each with its device path from the same snapshot of
// the COM map.
std::vector<platform::ComPort> PresentComPorts();

// Selects the item of port n and returns its index; with no such item nothing is selected and the
// result is -1.
int ComboSelectComPort(QComboBox* combo, int n);

// The port number of the selected item; 0 when nothing is selected.
int ComboGetComPort(const QComboBox* combo);

// Refills the combo with one item per port, in the order given, and selects again the port that
// was selected before (nothing when it is gone or nothing was selected). A refill is not the
// user's choice: the combo emits no signals while it runs, so handlers should listen to
// activated() or be guarded while a page fills its controls.
void FillComPortCombo(const std::vector<platform::ComPort>& ports, QComboBox* combo);

// FillComPortCombo with the ports present now.
void RefreshComPortCombo(QComboBox* combo);

// Called with the port number of the menu item the user chose.
using ComPortMenuHandler = std::function<void(int port)>;

// Makes the menu's port items match the ports: one checkable item per port, checked when it is the
// current port, visible, calling the handler when chosen (the handler replaces the one of any
// earlier fill). Items are created as needed and kept; surplus ones are hidden and unchecked. The
// port items form an exclusive group, so choosing the checked item again keeps it checked.
void FillComPortMenu(const std::vector<platform::ComPort>& ports, QMenu* menu, int current,
                     const ComPortMenuHandler& handler);

// FillComPortMenu with the ports present now.
void RefreshComPortMenu(QMenu* menu, int current, const ComPortMenuHandler& handler);

// The port number of the first checked item of the menu; 1 when none is checked.
int CheckedComPortMenuTag(const QMenu* menu);

// The number of visible items of the menu.
int CountVisibleMenuItems(const QMenu* menu);

}  // namespace ui
