// The check of an answer's shape against the reply grammar: whatever the grammar reads from a
// random reply, listed as a unit lists its settings (in a layout the input chooses) fits the
// answer to "AT&V", and its routing entries fit the answer to "AT&P?"; the same lines with one
// line of another command's answer among them fit neither.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/engine/answer_shape.h"
#include "model/routing/routing_tables.h"
#include "model/unit/unit_model.h"

namespace {

using namespace model;

void Check(bool condition) {
  if (!condition) std::abort();
}

TK762Runit& Unit() {
  static NullUnitHost host;
  static TK762Runit unit(host);
  return unit;
}

// Lines of another command's answer: echoes, a result of another unit, identification lines.
constexpr std::string_view kForeignLines[] = {
    "AT&V", "ATS31?S9?", "at&p?", "<5>OK", "<127>0", "KARVO K762R-M V3.10", "Serial Number: 0123",
    "Radio Firmware: Q310W V1.07",
};
// Lines of the other query's answer: a routing entry among settings, settings among entries.
constexpr std::string_view kRoutingLines[] = {"&P0=5:3,12", "&P99=10-19:3,4,140"};
constexpr std::string_view kSettingLines[] = {"E1 Q0 V1", "S07:009", "&U12", "FT=460.0"};
// Separators a unit may put between the items of one line.
constexpr std::string_view kSeparators[] = {" ", "\t", "\r", "  "};

// The input's layout bytes, taken one at a time; zero once they run out.
class Layout {
 public:
  explicit Layout(std::string_view bytes) : bytes_(bytes) {}
  unsigned Next() {
    if (bytes_.empty()) return 0;
    const auto byte = static_cast<unsigned char>(bytes_.front());
    bytes_.remove_prefix(1);
    return byte;
  }

 private:
  std::string_view bytes_;
};

// The items of a text (cut at blanks) into lines of a few items each.
std::vector<std::string> LinesOf(std::string_view text, Layout& layout) {
  std::vector<std::string> lines(1);
  std::size_t perLine = 1 + layout.Next() % 12;
  std::size_t onLine = 0;
  const std::string_view separator = kSeparators[layout.Next() % std::size(kSeparators)];
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view item = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (item.empty()) continue;
    if (onLine == perLine) {
      lines.emplace_back();
      onLine = 0;
    }
    if (onLine++ > 0) lines.back() += separator;
    lines.back() += item;
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

template <std::size_t N>
std::string_view Pick(const std::string_view (&lines)[N], Layout& layout) {
  return lines[layout.Next() % N];
}

// The lines with the foreign one at a place the input chooses.
std::vector<std::string> With(std::vector<std::string> lines, std::string_view foreign,
                              Layout& layout) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(layout.Next() % (lines.size() + 1)),
               std::string(foreign));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min<std::size_t>(input.size(), 8);
  Layout layout(input.substr(0, split));
  TK762Runit& unit = Unit();
  TReadBlock block;
  unit.ParseReplyText(input.substr(split), block);

  // The routing entries read, each on its line as a unit lists them, after a header or not.
  unit.Read = block;
  unit.AssignReadToEdit();
  std::vector<std::string> entries;
  if (layout.Next() % 2 == 1) entries.emplace_back("Routing Table");
  for (int i = 0; i < TRoutingPathsObj::kCount; ++i) {
    const std::string item = unit.RoutingItem(i);
    if (!item.empty()) entries.push_back(item.substr(1));
  }
  Check(AnswerFits(AnswerShape::Routing, entries));
  Check(!AnswerFits(AnswerShape::Routing, With(entries, Pick(kForeignLines, layout), layout)));
  Check(!AnswerFits(AnswerShape::Routing, With(entries, Pick(kSettingLines, layout), layout)));

  // The settings read, in the input's layout: every item a unit lists but the routing entries.
  unit.Edited.Configuration.RoutingPaths.Clear();
  const std::vector<std::string> settings = LinesOf(unit.ConfigurationText(), layout);
  Check(AnswerFits(AnswerShape::Settings, settings));
  Check(!AnswerFits(AnswerShape::Settings, With(settings, Pick(kForeignLines, layout), layout)));
  Check(!AnswerFits(AnswerShape::Settings, With(settings, Pick(kRoutingLines, layout), layout)));
  return 0;
}
