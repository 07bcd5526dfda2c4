// The registry of the windows the screenshots show, and the setting shared by its two users: the
// font setups, the offscreen screen, showing a window.
#include <QApplication>
#include <QEvent>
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

namespace {

// Counts the layout events (a layout asked for, a widget moved or resized) the application sees.
class LayoutEvents : public QObject {
 public:
  LayoutEvents() { QCoreApplication::instance()->installEventFilter(this); }
  ~LayoutEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
  int Take() { return std::exchange(count_, 0); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Move) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

// Handles every event posted so far: a queued call posted last runs after them.
void RunPostedEvents() {
  bool reached = false;
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; },
                            Qt::QueuedConnection);
  ProcessEventsUntil([&reached] { return reached; });
}

}  // namespace

void ShowAndSettle(QWidget* window) {
  LayoutEvents layouts;
  window->show();
  window->raise();
  // A layout run may post more: the window is at rest after a round that laid nothing out (a
  // window that keeps moving, after many rounds, is taken as it is).
  constexpr int kMostRounds = 20;
  layouts.Take();
  for (int round = 0; round < kMostRounds; ++round) {
    RunPostedEvents();
    if (layouts.Take() == 0) return;
  }
}

}  // namespace uitest
