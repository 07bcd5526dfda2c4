// ui_screenshots FOLDER [GROUP...]: renders the registered windows (all groups, or those named)
// offscreen to PNG files in FOLDER.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QWidget>

#include <cstdio>
#include <map>
#include <string>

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

bool ScreenshotSink::Save(QWidget* window, const QString& name) {
  window->show();
  window->raise();
  ProcessEventsUntil([] { return false; }, std::chrono::milliseconds(50));
  const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
  if (window->grab().save(path)) {
    ++saved_;
    std::printf("%s\n", qPrintable(path));
    return true;
  }
  ++failed_;
  std::fprintf(stderr, "could not write %s\n", qPrintable(path));
  return false;
}

}  // namespace uitest

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                    : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [GROUP...]\n", argv[0]);
    return 2;
  }
  // A fixed font, so that pictures from different machines compare.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  QDir().mkpath(QString::fromLocal8Bit(argv[1]));
  uitest::ScreenshotSink sink(QString::fromLocal8Bit(argv[1]));
  for (const auto& [name, group] : uitest::Groups()) {
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || name == argv[i];
    if (wanted) group(sink);
  }
  std::printf("%d pictures written, %d failed\n", sink.Saved(), sink.Failed());
  return sink.Failed() == 0 ? 0 : 1;
}
