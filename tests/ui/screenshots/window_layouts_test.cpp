// The layout check of every window the screenshots show, in each font setup: what a user would
// find clipped, covered or out of reach fails the group's test, naming the window and the control.
#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "layout_check.h"
#include "screenshots.h"

namespace uitest {
namespace {

// The application of the test binary starts after this, on the screen of the pictures.
[[maybe_unused]] const bool kScreen = (UseOffscreenScreen(), true);

// The log boxes, which with the status bars stay wholly in view in every state.
const QStringList kKeptInView = {QStringLiteral("Memo_SerialComms")};

class CheckingSink : public ScreenshotSink {
 public:
  bool Save(QWidget* window, const QString& name) override {
    ShowAndSettle(window);
    ++windows_;
    const QSize screen = QApplication::primaryScreen()->availableSize();
    Report(name, CheckLayout(*window));
    Report(name, CheckScrollsOnlyWithoutRoom(*window, screen));
    Report(name, CheckFitsScreen(*window, screen));
    Report(name, CheckWhollyInView(*window, kKeptInView));
    return true;
  }
  bool Check(QWidget* window, const QString& name) override { return Save(window, name); }

  int Windows() const { return windows_; }

 private:
  static void Report(const QString& window, const std::vector<LayoutFinding>& findings) {
    for (const LayoutFinding& finding : findings)
      ADD_FAILURE() << Describe(window, finding).toStdString();
  }

  int windows_ = 0;
};

struct GroupInSetup {
  std::string group;
  FontSetup setup;
};

void PrintTo(const GroupInSetup& c, std::ostream* out) {
  *out << c.group << " in " << c.setup.name;
}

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
