#pragma once
// The windows of the program as the screenshots show them, in the states a user sees them. One
// registry serves the PNG renderer (scripts/screenshots.sh) and the layout check: each room of the
// user interface has a file here that registers its windows and hands each, once set up, to a
// sink that renders or checks it:
//
//   K762_SCREENSHOTS(dialogs) {
//     PasswordDialog dialog;
//     sink.Save(&dialog, "password");
//   }

#include <QString>

#include <functional>
#include <map>
#include <string>

class QWidget;

namespace uitest {

// Where the registered windows go: the renderer writes each to a file, the layout check checks it.
class ScreenshotSink {
 public:
  virtual ~ScreenshotSink() = default;
  // Shows the window offscreen (not modally), lets it lay itself out and paint, and hands it on
  // under the name. Returns false, with a message, when that failed.
  virtual bool Save(QWidget* window, const QString& name) = 0;
  // A state of a window that the layout check walks like a saved one, one of many alike that the
  // pictures leave out.
  virtual bool Check(QWidget* window, const QString& name) = 0;
};

using ScreenshotGroup = std::function<void(ScreenshotSink&)>;

// Adds a group of windows; returns true so it can initialise a static.
bool RegisterScreenshots(const char* name, ScreenshotGroup group);
// Every registered group, by name.
const std::map<std::string, ScreenshotGroup>& ScreenshotGroups();

// The font setups the windows are shown in: the usual one and a larger one, so that a layout
// that holds only at one text size shows.
struct FontSetup {
  const char* name;  // also the folder of its pictures
  int pointSize;
};
inline constexpr FontSetup kFontSetups[] = {{"dejavu-9pt", 9}, {"dejavu-12pt", 12}};
// Makes the setup the application's font: DejaVu Sans at its size.
void UseFontSetup(const FontSetup& setup);

// The offscreen screen the windows open on, the size of a small laptop screen.
inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 800;
// Before the QApplication exists: run on the offscreen platform with one screen of that size.
void UseOffscreenScreen();

// Shows the window and handles the events its layouts post until a round of them lays nothing
// out: the window is then at rest, as a user first sees it.
void ShowAndSettle(QWidget* window);

}  // namespace uitest

#define K762_SCREENSHOTS(group)                                                        \
  static void group##_screenshots(uitest::ScreenshotSink& sink);                       \
  [[maybe_unused]] static const bool group##_screenshots_registered =                  \
      uitest::RegisterScreenshots(#group, group##_screenshots);                        \
  static void group##_screenshots(uitest::ScreenshotSink& sink)
