// The program's style reads the extension buttons' icon on its first use and otherwise is the
// base style: the icons it gives look exactly as the base style's own.
#include "ui/main/extension_icons_style.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "program_sandbox.h"

namespace {

using ui::ExtensionIconsStyle;

// The base style's own look, counting the icons asked of it.
class CountingStyle : public QProxyStyle {
 public:
  CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    ++asked;
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  mutable int asked = 0;
};

QImage Drawn(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal, qreal scale = 1) {
  return icon.pixmap(QSize(size, size), scale, mode).toImage();
}

TEST(ExtensionIconsStyle, IconsLookAsTheBaseStylesOwn) {
  auto* base = new CountingStyle;
  const ExtensionIconsStyle style(base);
  const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
  for (const QStyle::StandardPixmap icon :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
    SCOPED_TRACE(icon);
    const QIcon given = style.standardIcon(icon);
    const QIcon own = plain->standardIcon(icon);
    EXPECT_FALSE(given.isNull());
    for (const int size : {8, 16, 32}) {
      EXPECT_EQ(given.actualSize(QSize(size, size)), own.actualSize(QSize(size, size)));
      EXPECT_EQ(Drawn(given, size), Drawn(own, size));
      EXPECT_EQ(Drawn(given, size, QIcon::Disabled), Drawn(own, size, QIcon::Disabled));
      // A screen of twice the pixels per inch.
      EXPECT_EQ(Drawn(given, size, QIcon::Normal, 2), Drawn(own, size, QIcon::Normal, 2));
    }
    EXPECT_EQ(given.availableSizes(), own.availableSizes());
  }
}

TEST(ExtensionIconsStyle, ExtensionIconIsReadOnItsFirstUseOnly) {
  auto* base = new CountingStyle;
  const ExtensionIconsStyle style(base);
  const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QIcon copy = icon;
  EXPECT_EQ(base->asked, 0);
  Drawn(icon, 16);
  Drawn(copy, 16);
  Drawn(icon, 32);
  EXPECT_EQ(base->asked, 1);
}

// The window as the program starts it: its extension buttons draw the desktop style's arrows.
TEST(ExtensionIconsStyle, StartedWindowsExtensionButtonsShowTheBaseStylesArrow) {
  uitest::ProgramSandbox sandbox;
  const ui::StartResult result = sandbox.Start({});
  ASSERT_NE(result.program, nullptr);
  auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
  ASSERT_NE(qobject_cast<ui::ExtensionIconsStyle*>(style), nullptr);
  const QIcon arrow = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  QMainWindow& window = result.program->Window();
  for (const char* name : {"qt_menubar_ext_button", "qt_toolbar_ext_button"}) {
    SCOPED_TRACE(name);
    auto* button = window.findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Drawn(button->icon(), 16), Drawn(arrow, 16));
  }
  // A second start keeps the style, and with it the icons the first window's buttons hold.
  const ui::StartResult again = sandbox.Start({"/single"});
  ASSERT_NE(again.program, nullptr);
  EXPECT_EQ(QApplication::style(), style);
}

}  // namespace
