// Every window the screenshots show, as a screen reader and a user who must read a selection meet
// it: each input carries a name, and each list's selected row reads on the selection's colour.
// A list the screenshots show with rows must show a selected row too, so that none goes unchecked.
#include <QWidget>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reach_check.h"
#include "screenshots.h"

namespace uitest {
namespace {

// The application of the test binary starts after this, on the screen of the pictures.
[[maybe_unused]] const bool kScreen = (UseOffscreenScreen(), true);

class ReachSink : public ScreenshotSink {
 public:
  bool Save(QWidget* window, const QString& name) override {
    ShowAndSettle(window);
    Report(name, CheckInputsNamed(*window));
    Report(name, CheckSelectedRowsReadable(*window));
    const QString windowName = window->objectName().isEmpty()
                                   ? QString::fromLatin1(window->metaObject()->className())
                                   : window->objectName();
    for (const ShownList& list : ListsWithRows(*window))
      (list.selected ? selected_ : unselected_).insert((windowName + u'/' + list.name).toStdString());
    ++windows_;
    return true;
  }
  // The states a user brings a window to show and hide inputs: each is walked as well.
  bool Check(QWidget* window, const QString& name) override { return Save(window, name); }

  // The lists that were never shown with a selected row.
  std::vector<std::string> NeverSelected() const {
    std::vector<std::string> lists;
    for (const std::string& list : unselected_)
      if (!selected_.contains(list)) lists.push_back(list);
    return lists;
  }
  int Windows() const { return windows_; }

 private:
  // A finding is reported once, however many pictures show its window.
  void Report(const QString& window, const std::vector<LayoutFinding>& findings) {
    for (const LayoutFinding& finding : findings) {
      const QString line = Describe(window, finding);
      if (reported_.insert((finding.rule + finding.object).toStdString()).second)
        ADD_FAILURE() << line.toStdString();
    }
  }
  std::set<std::string> reported_;
  std::set<std::string> unselected_;
  std::set<std::string> selected_;
  int windows_ = 0;
};

class WindowReach : public testing::TestWithParam<std::string> {};

TEST_P(WindowReach, InputsNamedAndSelectionsReadable) {
  // Names and colours do not change with the text size: the usual setup is enough.
  UseFontSetup(kFontSetups[0]);
  ReachSink sink;
  ScreenshotGroups().at(GetParam())(sink);
  EXPECT_GT(sink.Windows(), 0);
  for (const std::string& list : sink.NeverSelected())
    ADD_FAILURE() << list << ": shown with rows but never with a selected row to check";
}

std::vector<std::string> EveryGroup() {
  std::vector<std::string> groups;
  for (const auto& [name, group] : ScreenshotGroups()) groups.push_back(name);
  return groups;
}

std::string GroupName(const testing::TestParamInfo<std::string>& group) { return group.param; }

INSTANTIATE_TEST_SUITE_P(Windows, WindowReach, testing::ValuesIn(EveryGroup()), GroupName);

}  // namespace
}  // namespace uitest
