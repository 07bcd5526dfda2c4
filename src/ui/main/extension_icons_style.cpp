#include "ui/main/extension_icons_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace ui {
namespace {

bool IsExtensionIcon(QStyle::StandardPixmap icon) {
  return icon == QStyle::SP_ToolBarHorizontalExtensionButton ||
         icon == QStyle::SP_ToolBarVerticalExtensionButton;
}

// Stands for the base style's icon and asks the base style for it on its first use; from then
// on every call is the real icon's.
class IconOnFirstUse : public QIconEngine {
 public:
  IconOnFirstUse(QStyle* base, QStyle::StandardPixmap icon) : base_(base), icon_(icon) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
             QIcon::State state) override {
    Real().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Real().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Real().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Real().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new IconOnFirstUse(*this); }

 private:
  const QIcon& Real() {
    // A style replaced since leaves the icon empty rather than dangling.
    if (!read_ && base_ != nullptr) real_ = base_->standardIcon(icon_);
    read_ = true;
    return real_;
  }

  QPointer<QStyle> base_;
  QStyle::StandardPixmap icon_;
  QIcon real_;
  bool read_ = false;
};

}  // namespace

QIcon ExtensionIconsStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                        const QWidget* widget) const {
  if (IsExtensionIcon(icon)) return QIcon(new IconOnFirstUse(baseStyle(), icon));
  return QProxyStyle::standardIcon(icon, option, widget);
}

void InstallExtensionIconsStyle() {
  // The application owns its style as a child: finding ours there makes no default style.
  if (qApp->findChild<ExtensionIconsStyle*>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
    return;
  QApplication::setStyle(new ExtensionIconsStyle);
}

}  // namespace ui
