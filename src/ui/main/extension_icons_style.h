#pragma once
// The program's style: the desktop's own, except that the icon of the menu bar's and tool bar's
// extension button (the arrow shown when the window is too narrow for all their items) is read
// the first time it is drawn. Qt reads it in every menu bar's and tool bar's constructor, and
// that first read of an image file of the style probes, and so loads, every image-format plugin
// installed: half a millisecond to a millisecond of each start, for a button the program's window
// seldom shows.

#include <QProxyStyle>

namespace ui {

class ExtensionIconsStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // Over the base style given (owned from then on), or over the desktop's style.
  explicit ExtensionIconsStyle(QStyle* base = nullptr) : QProxyStyle(base) {}

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// Makes ExtensionIconsStyle the application's style, once; a later call leaves it. Needs a
// QApplication; best before the first widget, so that no other style is made and dropped.
void InstallExtensionIconsStyle();

}  // namespace ui
