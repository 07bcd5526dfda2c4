// The order of the tree's captions when the user sorts: the case of letters ignored, runs of
// digits compared as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ui/system/caption_order.h"

namespace {

using ui::systemtree::CompareCaptions;

// Reduces the three-way ordering to -1, 0 or 1 so the table can state expected signs.
int Sign(std::weak_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; }

TEST(CaptionOrder, ComparesCaptions) {
  struct Case {
    std::string_view name, a, b;
    int expected;
  };
  // Cases worth a trace: "Unit 007b" against "Unit 7a" ties on the number, then b after a gives 1;
  // "3 (Unit_2)" against "12" compares 3 with 12 as numbers and gives -1.
  const Case cases[] = {
      {"number_value_not_its_text", "Unit 2", "Unit 10", -1},
      {"case_ignored_with_numbers", "Unit 2", "unit 10", -1},
      {"case_ignored_before_numbers", "unit 9", "Unit 10", -1},
      {"same_but_case_is_equivalent", "Pump", "pump", 0},
      {"letters_without_case", "alpha", "Beta", -1},
      {"leading_zeros_count_for_nothing", "Unit 007", "Unit 7", 0},
      {"leading_zeros_then_the_rest", "Unit 007b", "Unit 7a", 1},
      {"longer_number_is_larger", "1000000000000000000000", "999999999999999999999", 1},
      {"paths_by_their_first_hop", "3 (Unit_2)", "12", -1},
      {"paths_by_their_later_hops", "5,10", "5,9", 1},
      {"a_start_comes_first", "Unit_1", "Unit_1_(1)", -1},
      {"digit_against_letter_by_character", "Unit 5", "Unit A", -1},
      {"number_then_text", "Unit_3_(2)", "Unit_3_(10)", -1},
      {"empty_first", "", "a", -1},
      {"both_empty", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Sign(CompareCaptions(c.a, c.b)), c.expected);
    // Swapping the arguments must flip the sign, so each row also checks the reverse order; 0
    // stays 0 for equal captions.
    EXPECT_EQ(Sign(CompareCaptions(c.b, c.a)), -c.expected);
  }
}

// A stable sort by the order keeps captions that are equivalent in the order they had.
TEST(CaptionOrder, SortsAListOfUnitNames) {
  // "Pump" and "pump" are equivalent, so the stable sort must keep "Pump" first, as in the input;
  // "unit 9" lands before "unit 10" by numeric value.
  std::vector<std::string> names = {"unit 10", "Pump",   "Unit 2", "Unit(1)",
                                    "pump",    "unit 9", "Unit_1"};
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return CompareCaptions(a, b) < 0;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Pump", "pump", "Unit 2", "unit 9", "unit 10",
                                             "Unit(1)", "Unit_1"}));
}

}  // namespace
