#pragma once
// The windows rendered to PNG files for a person to look at (scripts/screenshots.sh). Each room
// of the user interface has a file here that registers its windows:
//
//   K762_SCREENSHOTS(dialogs) {
//     PasswordDialog dialog;
//     sink.Save(&dialog, "password");
//   }

#include <QString>

#include <functional>

class QWidget;

namespace uitest {

class ScreenshotSink {
 public:
  explicit ScreenshotSink(QString folder) : folder_(std::move(folder)) {}

  // Shows the window offscreen (not modally), lets it lay itself out and paint, and writes it to
  // "<folder>/<name>.png". Returns false, with a message on standard error, when it could not.
  bool Save(QWidget* window, const QString& name);

  int Saved() const { return saved_; }
  int Failed() const { return failed_; }

 private:
  QString folder_;
  int saved_ = 0;
  int failed_ = 0;
};

using ScreenshotGroup = std::function<void(ScreenshotSink&)>;

// Adds a group of windows; returns true so it can initialise a static.
bool RegisterScreenshots(const char* name, ScreenshotGroup group);

}  // namespace uitest

#define K762_SCREENSHOTS(group)                                                        \
  static void group##_screenshots(uitest::ScreenshotSink& sink);                       \
  [[maybe_unused]] static const bool group##_screenshots_registered =                  \
      uitest::RegisterScreenshots(#group, group##_screenshots);                        \
  static void group##_screenshots(uitest::ScreenshotSink& sink)
