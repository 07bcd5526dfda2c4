/*
 * Tests the helpers that put serial ports into a combo box and a menu. Each item shows a caption
 * built from the port number and device, and carries the number itself, which selection and lookup
 * match on. A refill keeps the previously chosen port if it is still listed, and does so without
 * signalling a change. Menu refills reuse existing actions, hide surplus ones and bind each to the
 * latest handler. The refresh functions follow the port map set in K762_PORTS and list only ports
 * whose device exists.
 */
#include "ui/widgets/com_port_lists.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scoped_env.h"
#include "temp_dir.h"

namespace {

// Builds ports numbered as given, each with device /dev/ttyS(n−1), so COM3 pairs with /dev/ttyS2
// as in the captions checked below.
std::vector<platform::ComPort> Ports(std::initializer_list<int> numbers)
{
  std::vector<platform::ComPort> ports;
  for (int n : numbers) {
    ports.push_back({n, "/dev/ttyS" + std::to_string(n - 1)});
  }
  return ports;
}

TEST(ComPortCaption, ShowsTheDeviceBesideTheNumber)
{
  // Captions put two spaces between the number and the bracketed device; an empty device leaves
  // the number alone.
  EXPECT_EQ(ui::ComPortCaption({3, "/dev/ttyS2"}), "COM3  (/dev/ttyS2)");
  EXPECT_EQ(ui::ComPortCaption({33, "/dev/ttyUSB0"}), "COM33  (/dev/ttyUSB0)");
  EXPECT_EQ(ui::ComPortCaption({7, ""}), "COM7");
}

// Each case fills the combo, selects a port, refills it and checks the result; indexAfter −1 means
// no current item.
struct RefillCase {
  std::string_view name;
  std::initializer_list<int> before;
  int selectedBefore;  // 0: nothing selected
  std::initializer_list<int> after;
  int selectedAfter;   // 0: nothing selected
  int indexAfter;
};

TEST(FillComPortCombo, RefillKeepsThePortThatWasSelected)
{
  // In gone_selects_nothing, port 3 is missing from {1, 2}, so the index goes to −1 and the number
  // to 0. In empty_list the only item disappears the same way.
  const RefillCase cases[] = {
      {"kept_at_a_new_place", {1, 3, 5}, 3, {2, 3, 4}, 3, 1},
      {"kept_when_first", {1, 3}, 1, {1}, 1, 0},
      {"gone_selects_nothing", {1, 3}, 3, {1, 2}, 0, -1},
      {"nothing_stays_nothing", {1, 3}, 0, {1, 3}, 0, -1},
      {"first_fill_selects_nothing", {}, 0, {4, 5}, 0, -1},
      {"empty_list", {1}, 1, {}, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    QComboBox combo;
    ui::FillComPortCombo(Ports(c.before), &combo);
    ui::ComboSelectComPort(&combo, c.selectedBefore);
    // The counter is connected only after the first fill and selection, so it sees only what the
    // refill emits. Zero is expected even where the index moves from 1 to −1.
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&changes] { ++changes; });

    ui::FillComPortCombo(Ports(c.after), &combo);
    EXPECT_EQ(combo.count(), static_cast<int>(c.after.size()));
    EXPECT_EQ(combo.currentIndex(), c.indexAfter);
    EXPECT_EQ(ui::ComboGetComPort(&combo), c.selectedAfter);
    EXPECT_EQ(changes, 0) << "a refill is not the user's change";
  }
}

TEST(FillComPortCombo, ItemsCarryCaptionAndPortNumber)
{
  QComboBox combo;
  ui::FillComPortCombo({{3, "/dev/ttyS2"}, {33, "/dev/ttyUSB0"}}, &combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(1), "COM33  (/dev/ttyUSB0)");
  // Item data holds the port number as an int, independent of the caption text.
  EXPECT_EQ(combo.itemData(1).toInt(), 33);
}

TEST(ComboSelectComPort, SelectsByPortNumber)
{
  QComboBox combo;
  ui::FillComPortCombo(Ports({2, 12, 21}), &combo);
  EXPECT_EQ(ui::ComboSelectComPort(&combo, 21), 2);
  EXPECT_EQ(ui::ComboGetComPort(&combo), 21);
  // COM1 must not be found in "COM12" or "COM21" captions.
  EXPECT_EQ(ui::ComboSelectComPort(&combo, 1), -1);
  EXPECT_EQ(ui::ComboGetComPort(&combo), 0);
}

class PortMenuFixture : public testing::Test {
protected:
  // Only visible actions count, since refills hide surplus items rather than removing them.
  std::vector<QString> visibleCaptions() const
  {
    std::vector<QString> captions;
    for (const QAction* action : menu.actions()) {
      if (action->isVisible()) captions.push_back(action->text());
    }
    return captions;
  }

  QMenu menu;
  std::vector<int> chosen;
  // Records each port the menu reports as chosen, in order.
  ui::ComPortMenuHandler record = [this](int port) { chosen.push_back(port); };
};

TEST_F(PortMenuFixture, FillShowsOneCheckedItemPerPort)
{
  // The ampersand in the device is doubled in the caption so Qt shows it literally instead of
  // taking it as a shortcut marker.
  ui::FillComPortMenu({{1, "/dev/ttyS0"}, {4, "/dev/serial/by-id/usb-A&B"}}, &menu, 4, record);
  EXPECT_EQ(visibleCaptions(),
            (std::vector<QString>{"COM1  (/dev/ttyS0)", "COM4  (/dev/serial/by-id/usb-A&&B)"}));
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 4);
  EXPECT_EQ(ui::CountVisibleMenuItems(&menu), 2);
}

TEST_F(PortMenuFixture, SurplusItemsAreHiddenAndReused)
{
  ui::FillComPortMenu(Ports({1, 2, 3}), &menu, 3, record);
  // Refilling with only port 2 while 3 was checked leaves three actions, two of them hidden. The
  // checked port is gone, so the fallback 1 is returned.
  ui::FillComPortMenu(Ports({2}), &menu, 3, record);
  EXPECT_EQ(menu.actions().size(), 3) << "items are kept, not deleted";
  EXPECT_EQ(ui::CountVisibleMenuItems(&menu), 1);
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 1) << "a hidden item is no choice";

  // Growing back to four ports reuses the three actions and adds one, all shown again, with port 2
  // checked.
  ui::FillComPortMenu(Ports({1, 2, 3, 4}), &menu, 2, record);
  EXPECT_EQ(menu.actions().size(), 4);
  EXPECT_EQ(ui::CountVisibleMenuItems(&menu), 4);
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 2);
}

TEST_F(PortMenuFixture, NothingCheckedGivesOne)
{
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 1) << "empty menu";
  ui::FillComPortMenu(Ports({5, 6}), &menu, 9, record);
  // Port 9 is not among 5 and 6, so nothing is checked and the answer is 1, although no port 1 is
  // listed.
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 1);
}

TEST_F(PortMenuFixture, ChoosingCallsTheLatestHandlerOnce)
{
  std::vector<int> stale;
  ui::FillComPortMenu(Ports({1, 2}), &menu, 1, [&stale](int port) { stale.push_back(port); });
  // The second fill replaces the first handler. Chosen holding exactly one 2 shows the handler is
  // bound once, not once per fill.
  ui::FillComPortMenu(Ports({1, 2}), &menu, 1, record);

  menu.actions()[1]->trigger();
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_TRUE(stale.empty());
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 2);

  menu.actions()[1]->trigger();
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 2) << "choosing the checked port keeps it";
}

// The refreshes list what the COM map finds present, each port with its own device.
TEST(RefreshComPorts, ShowThePresentPortsOfTheMap)
{
  testsupport::TempDir dir;
  const std::string a = dir.write("a", "").string();
  const std::string b = dir.write("b", "").string();
  // Port 5 maps to a path that was never written, so only 3 and 7 are present. The combo lists
  // COM3 before COM7 although the map names 7 first.
  testsupport::ScopedEnv map("K762_PORTS", "7=" + a + ";3=" + b + ";5=" + a + ".absent");
  const QString captionA = QString::fromStdString("COM7  (" + a + ")");

  QComboBox combo;
  // The combo starts with 5 and 7. After the refresh 5 is gone, 3 is new, and the selected 7
  // survives.
  ui::FillComPortCombo(Ports({5, 7}), &combo);
  ui::ComboSelectComPort(&combo, 7);
  ui::RefreshComPortCombo(&combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), QString::fromStdString("COM3  (" + b + ")"));
  EXPECT_EQ(combo.itemText(1), captionA);
  EXPECT_EQ(ui::ComboGetComPort(&combo), 7);

  QMenu menu;
  // The menu refresh gets port 7 as the checked port and an empty handler.
  ui::RefreshComPortMenu(&menu, 7, {});
  EXPECT_EQ(ui::CountVisibleMenuItems(&menu), 2);
  EXPECT_EQ(menu.actions()[1]->text(), captionA);
  EXPECT_EQ(ui::CheckedComPortMenuTag(&menu), 7);
}

}  // namespace
