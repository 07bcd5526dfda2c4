// The registry of the windows the screenshots show, and the setting shared by its two users: the
// font setups, the offscreen screen, showing a window.
#include <QApplication>
#include <QFont>
#include <QTemporaryDir>
#include <QWidget>

#include <fstream>
#include <utility>

#include "screenshots.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

std::map<std::string, ScreenshotGroup>& Groups() {
  static std::map<std::string, ScreenshotGroup> groups;
  return groups;
}

}  // namespace

bool RegisterScreenshots(const char* name, ScreenshotGroup group) {
  Groups().emplace(name, std::move(group));
  return true;
}

const std::map<std::string, ScreenshotGroup>& ScreenshotGroups() { return Groups(); }

void UseFontSetup(const FontSetup& setup) {
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), setup.pointSize));
}

void UseOffscreenScreen() {
  // The platform reads its screens from a file when the QApplication starts; the folder lives
  // until the program ends.
  static QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("screen.json"));
  std::ofstream(config.toStdString())
      << R"({"windowFrameMargins": false, "screens": [{"name": "screen", "x": 0, "y": 0, )"
      << R"("width": )" << kScreenWidth << R"(, "height": )" << kScreenHeight
      << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

void ShowAndSettle(QWidget* window) {
  window->show();
  window->raise();
  SettleLayouts();
}

}  // namespace uitest
