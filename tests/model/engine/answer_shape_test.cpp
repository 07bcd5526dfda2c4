// Whether the lines of an answer are the answer of the command awaited: every layout a unit may
// send reads, and each kind of evidence that the lines belong to another command refuses them.
#include "model/engine/answer_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace modeltest {
namespace {

using model::AnswerShape;

// One row of the table: the lines an answer held, the shape the command awaited, and whether
// AnswerFits must accept them. The name is only a label, shown through SCOPED_TRACE when the row
// fails.
struct ShapeCase {
  std::string_view name;
  AnswerShape shape;
  std::vector<std::string> lines;
  // True for a layout a unit may send; false where the lines carry evidence that they answer
  // another command.
  bool fits;
};

// Valid answers the rows build on. They also serve as wrong answers for other shapes: kRouting
// alone under Settings must not fit.
const std::vector<std::string> kSettings = {"&A0 &B0 &C1 &D2 &H3 &K0 &L0 &M0", "S7:9 S24:0 S25:0"};
const std::vector<std::string> kRouting = {"&P0=5:3,12", "&P3=10-19:3,4"};
const std::vector<std::string> kIdentification = {"KARVO K762R-M V3.10", "Jan 12 2024",
                                                  "Serial Number: 01234567890",
                                                  "Radio Firmware: Q310W-1.2", "Hardware Rev: 3"};

// Takes the lines by value, so the shared base vectors stay unchanged, and returns them with one
// line appended. For example, With(kRouting, "S7:9") gives three lines, the last a settings item.
std::vector<std::string> With(std::vector<std::string> lines, std::string line) {
  lines.push_back(std::move(line));
  return lines;
}

// Rows that fit come first. Most refusals append one foreign line to a base that fits on its own,
// so that line alone decides the outcome. An empty list fits Result, while a lone "S7:9" does not.
const ShapeCase kCases[] = {
    // Layouts a unit may send.
    {"settings", AnswerShape::Settings, kSettings, true},
    {"settings_with_a_word_of_the_units_own", AnswerShape::Settings, With(kSettings, "Zork"), true},
    {"routing_entries", AnswerShape::Routing, kRouting, true},
    {"an_empty_routing_table", AnswerShape::Routing, {}, true},
    {"routing_entries_after_a_header", AnswerShape::Routing, {"Routing Table", "&P0=5:3,12"}, true},
    {"identification", AnswerShape::Identification, kIdentification, true},
    {"identification_without_its_date",
     AnswerShape::Identification,
     {"KARVO K762R-M V3.10", "Serial Number: 01234567890", "Radio Firmware: Q310W-1.2",
      "Hardware Rev: 3"},
     true},
    {"model_line", AnswerShape::ModelLine, {"KARVO K762R-M V3.10"}, true},
    {"a_set_commands_result_alone", AnswerShape::Result, {}, true},
    // Evidence that the lines answer another command.
    {"another_commands_echo_among_settings", AnswerShape::Settings, With(kSettings, "AT&P?"),
     false},
    {"another_commands_echo_among_routing_entries", AnswerShape::Routing, With(kRouting, "AT&V"),
     false},
    {"another_units_result_among_settings", AnswerShape::Settings, With(kSettings, "<5>OK"), false},
    {"another_units_result_among_routing_entries", AnswerShape::Routing, With(kRouting, "<5>ERROR"),
     false},
    {"routing_entries_where_settings_are_due", AnswerShape::Settings, With(kSettings, "&P0=5:3,12"),
     false},
    {"routing_entries_alone_where_settings_are_due", AnswerShape::Settings, kRouting, false},
    {"settings_where_routing_entries_are_due", AnswerShape::Routing, With(kRouting, "S7:9"), false},
    {"a_model_line_where_settings_are_due", AnswerShape::Settings,
     With(kSettings, "KARVO K762R-M V3.10"), false},
    {"identification_key_lines_where_settings_are_due", AnswerShape::Settings,
     With(kSettings, "Serial Number: 01234567890"), false},
    {"identification_lines_where_routing_entries_are_due", AnswerShape::Routing,
     With(kRouting, "Radio Firmware: Q310W-1.2"), false},
    {"lines_where_a_result_alone_is_due", AnswerShape::Result, {"S7:9"}, false},
    {"settings_where_the_identification_is_due", AnswerShape::Identification, kSettings, false},
};

// All rows run in one test. EXPECT_EQ does not abort, so a failing row is reported under its name
// and the rest still run.
TEST(AnswerShape, EveryLayoutFitsAndEvidenceOfAnotherCommandDoesNot) {
  for (const ShapeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(model::AnswerFits(c.shape, c.lines), c.fits);
  }
}

}  // namespace
}  // namespace modeltest
