#pragma once
// The tool bar's icons, drawn as lines in the colour of the window's text (greyed when disabled)
// at whatever size the tool bar asks for. Drawn rather than looked up in the desktop's icon
// theme, which costs the start several milliseconds and differs from desktop to desktop.

#include <QIcon>

namespace ui {

enum class ToolIcon { New, Open, Save, Read, Write, Defaults, Stats, Help, Terminal, Reset, Advanced };

QIcon DrawnToolIcon(ToolIcon icon);

}  // namespace ui
