// The layout check of every window the screenshots show, in each font setup: what a user would
// find clipped, covered or out of reach fails the group's test, naming the window and the control.
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_check.h"
#include "screenshots.h"

namespace uitest {
namespace {

// The application of the test binary starts after this, on the screen of the pictures.
[[maybe_unused]] const bool kScreen = (UseOffscreenScreen(), true);

class CheckingSink : public ScreenshotSink {
 public:
  bool Save(QWidget* window, const QString& name) override {
    ShowAndSettle(window);
    ++windows_;
    for (const LayoutFinding& finding : CheckLayout(*window))
      ADD_FAILURE() << Describe(name, finding).toStdString();
    // The first size is what a window opens with; a later picture may show it resized.
    if (window->property(kFirstSizeSeen).toBool()) return true;
    window->setProperty(kFirstSizeSeen, true);
    const QSize screen = QApplication::primaryScreen()->availableSize();
    for (const LayoutFinding& finding : CheckFirstSize(*window, screen))
      ADD_FAILURE() << Describe(name, finding).toStdString();
    return true;
  }

  int Windows() const { return windows_; }

 private:
  static constexpr const char* kFirstSizeSeen = "k762LayoutFirstSizeSeen";
  int windows_ = 0;
};

struct GroupInSetup {
  std::string group;
  FontSetup setup;
};

std::vector<GroupInSetup> EveryGroupInEverySetup() {
  std::vector<GroupInSetup> cases;
  for (const FontSetup& setup : kFontSetups) {
    for (const auto& [name, group] : ScreenshotGroups()) cases.push_back({name, setup});
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<GroupInSetup>& info) {
  std::string name = info.param.group + "_" + info.param.setup.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

class WindowLayouts : public testing::TestWithParam<GroupInSetup> {};

TEST_P(WindowLayouts, NothingClippedCoveredOrOutOfReach) {
  UseFontSetup(GetParam().setup);
  CheckingSink sink;
  ScreenshotGroups().at(GetParam().group)(sink);
  EXPECT_GT(sink.Windows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayouts, testing::ValuesIn(EveryGroupInEverySetup()),
                         CaseName);

}  // namespace
}  // namespace uitest
