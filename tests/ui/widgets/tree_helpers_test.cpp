/*
 * Checks the tree helpers against a small QTreeWidget: rectangle hit tests that include the edges,
 * text uniqueness among siblings only, and the pre-order numbering that maps screen points and
 * nodes to absolute indexes and back. The fixture expands North but leaves Gate collapsed. Far
 * therefore counts in pre-order yet has no visible row until a test expands Gate.
 */
#include "ui/widgets/tree_helpers.h"

#include <QRect>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(PointInRect, EdgesAreInside)
{
  const QRect rect(10, 20, 5, 4);  // x 10..14, y 20..23
  struct Case {
    std::string_view name;
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {"top_left", 10, 20, true},       {"bottom_right", 14, 23, true},
      {"top_right", 14, 20, true},      {"bottom_left", 10, 23, true},
      {"left_of_it", 9, 21, false},     {"right_of_it", 15, 21, false},
      {"above_it", 12, 19, false},      {"below_it", 12, 24, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    // Both edges count: a point at right() or bottom() is inside, while one pixel past them is
    // not.
    EXPECT_EQ(ui::PointInRect(c.x, c.y, rect), c.inside);
  }
}

// A system-like tree; its pre-order is North 0, Relay 1, Gate 2, Far 3, South 4.
class TreeFixture : public testing::Test {
protected:
  // Each item is created straight under its parent, and the tree owns and deletes every item.
  TreeFixture()
  {
    tree.setHeaderHidden(true);
    north = new QTreeWidgetItem(&tree, {"North"});
    relay = new QTreeWidgetItem(north, {"Relay"});
    gate = new QTreeWidgetItem(north, {"Gate"});
    far = new QTreeWidgetItem(gate, {"Far"});
    south = new QTreeWidgetItem(&tree, {"South"});
    north->setExpanded(true);
    tree.resize(300, 400);
    // The tree is shown and sized so that visualItemRect returns the real rows that the point
    // lookups need.
    tree.show();
  }

  // Gives the centre of the item's row, used as a point that surely lies inside that row.
  QPoint centreOf(const QTreeWidgetItem* item) const { return tree.visualItemRect(item).center(); }

  QTreeWidget tree;
  QTreeWidgetItem* north;
  QTreeWidgetItem* relay;
  QTreeWidgetItem* gate;
  QTreeWidgetItem* far;
  QTreeWidgetItem* south;
};

TEST_F(TreeFixture, TextIsUniqueAmongSiblingsOnly)
{
  struct Case {
    std::string_view name;
    QTreeWidgetItem* node;
    QString text;
    bool unique;
  };
  // A node's own text is skipped, and only nodes with the same parent are compared, so a parent
  // and its child never clash.
  const Case cases[] = {
      {"sibling_after_has_it", north, "South", false},
      {"sibling_before_has_it", south, "North", false},
      {"own_text_does_not_count", north, "North", true},
      {"child_sibling_has_it", gate, "Relay", false},
      {"a_child_is_no_sibling", south, "Relay", true},
      {"a_parent_is_no_sibling", relay, "North", true},
      {"only_child", far, "Gate", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.data());
    EXPECT_EQ(ui::TreeNodeTextIsUnique(c.node, c.text), c.unique);
  }
}

TEST_F(TreeFixture, NodeIndexAtCountsEveryNodeInPreOrder)
{
  EXPECT_EQ(ui::TreeViewNodeIndexAt(&tree, centreOf(north).x(), centreOf(north).y()), 0);
  EXPECT_EQ(ui::TreeViewNodeIndexAt(&tree, centreOf(gate).x(), centreOf(gate).y()), 2);
  // Far is under the collapsed Gate, yet it still counts before South.
  EXPECT_EQ(ui::TreeViewNodeIndexAt(&tree, centreOf(south).x(), centreOf(south).y()), 4);
  const QRect last = tree.visualItemRect(south);
  EXPECT_EQ(ui::TreeViewNodeIndexAt(&tree, last.left(), last.bottom()), 4) << "edge row pixel";
  // One pixel below the last row hits no row and yields -1.
  EXPECT_EQ(ui::TreeViewNodeIndexAt(&tree, 10, last.bottom() + 1), -1) << "below every row";

  // Expanding Gate gives Far a row, and its index is still 3.
  gate->setExpanded(true);
  EXPECT_EQ(ui::TreeViewNodeIndexAt(&tree, centreOf(far).x(), centreOf(far).y()), 3);
}

TEST_F(TreeFixture, AbsoluteIndexAndNodeAtIndexAgree)
{
  const QTreeWidgetItem* preOrder[] = {north, relay, gate, far, south};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ui::TreeNodeAbsoluteIndex(preOrder[i]), i);
    EXPECT_EQ(ui::TreeNodeAtAbsoluteIndex(&tree, i), preOrder[i]);
  }
  // Indexes outside 0 to 4 map to null, and a null node maps to -1.
  EXPECT_EQ(ui::TreeNodeAtAbsoluteIndex(&tree, 5), nullptr);
  EXPECT_EQ(ui::TreeNodeAtAbsoluteIndex(&tree, -1), nullptr);
  EXPECT_EQ(ui::TreeNodeAbsoluteIndex(nullptr), -1);
}

}  // namespace
