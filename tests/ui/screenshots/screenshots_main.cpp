// ui_screenshots FOLDER [GROUP...]: renders the registered windows (all groups, or those named)
// offscreen to PNG files, in a folder of FOLDER for each font setup.
#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

#include "screenshots.h"

namespace {

class PngSink : public uitest::ScreenshotSink {
 public:
  explicit PngSink(QString folder) : folder_(std::move(folder)) {}

  bool Save(QWidget* window, const QString& name) override {
    uitest::ShowAndSettle(window);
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

  bool Check(QWidget*, const QString&) override { return true; }

  int Saved() const { return saved_; }
  int Failed() const { return failed_; }

 private:
  QString folder_;
  int saved_ = 0;
  int failed_ = 0;
};

bool Wanted(const std::string& group, int argc, char** argv) {
  bool wanted = argc == 2;
  for (int i = 2; i < argc; ++i) wanted = wanted || group == argv[i];
  return wanted;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [GROUP...]\n", argv[0]);
    return 2;
  }
  uitest::UseOffscreenScreen();
  QApplication app(argc, argv);
  int failed = 0;
  for (const uitest::FontSetup& setup : uitest::kFontSetups) {
    // A fixed font, so that pictures from different machines compare.
    uitest::UseFontSetup(setup);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(setup.name);
    QDir().mkpath(folder);
    PngSink sink(folder);
    for (const auto& [name, group] : uitest::ScreenshotGroups()) {
      if (Wanted(name, argc, argv)) group(sink);
    }
    std::printf("%s: %d pictures written, %d failed\n", setup.name, sink.Saved(), sink.Failed());
    failed += sink.Failed();
  }
  return failed == 0 ? 0 : 1;
}
