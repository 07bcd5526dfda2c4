#include "model/engine/answer_shape.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/engine/write_item_table.h"
#include "model/routing/routing_tables.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

// A line's end and the empty line some units put before it.
constexpr std::size_t kLineEnds = 4;
// The settings listed one item a line, with an empty line before each: about 900 bytes; the
// rest is room for items a later firmware adds.
constexpr std::size_t kLongestSettings = 2048;
// "&P99=255-255:" and seven hops of "255,".
constexpr std::size_t kLongestRoutingLine = 5 + 8 + 7 * 4;
// The settings of the radio that the write table does not carry, and the frequencies.
constexpr std::string_view kRadioItems[] = {"\\C", "\\N", "\\P", "FT", "FR"};
// S0 to S35; S36 only from firmware V3.0.
constexpr int kListedRegisters = 36;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The token's first characters up to the end of the digits from position `from`.
std::string_view WithDigits(std::string_view token, std::size_t from) {
  std::size_t end = from;
  while (end < token.size() && IsDigit(token[end])) ++end;
  return end == from ? std::string_view() : token.substr(0, end);
}

template <typename Take>
void ForEachToken(const std::vector<std::string>& lines, Take take) {
  for (const std::string& line : lines) {
    std::size_t at = 0;
    while (at < line.size()) {
      const std::size_t start = line.find_first_not_of(" \t", at);
      if (start == std::string::npos) break;
      const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
      take(std::string_view(line).substr(start, end - start));
      at = end;
    }
  }
}

// The items every unit lists in answer to "AT&V", whatever its firmware.
const std::vector<std::string>& ListedSettings() {
  static const std::vector<std::string> listed = [] {
    std::vector<std::string> items;
    for (const WriteItemInfo& item : kWriteItems) {
      if (item.condition == WriteCondition::Firmware3) continue;
      const std::string_view prefix(item.prefix.text.data(), item.prefix.size);
      items.emplace_back(prefix.substr(prefix.front() == ' ' ? 1 : 0));
    }
    items.insert(items.end(), std::begin(kRadioItems), std::end(kRadioItems));
    for (int i = 0; i < TStoredNumbersObj::kCount; ++i) items.push_back("&Z" + std::to_string(i));
    for (int r = 0; r < kListedRegisters; ++r) items.push_back("S" + std::to_string(r));
    return items;
  }();
  return listed;
}

bool ListsEverySetting(const std::vector<std::string>& lines) {
  std::vector<std::string_view> keys;
  ForEachToken(lines, [&keys](std::string_view token) { keys.push_back(ReplyItemKey(token)); });
  std::sort(keys.begin(), keys.end());
  return std::all_of(ListedSettings().begin(), ListedSettings().end(), [&keys](const auto& item) {
    return std::binary_search(keys.begin(), keys.end(), std::string_view(item));
  });
}

bool OnlyRoutingEntries(const std::vector<std::string>& lines) {
  bool entries = true;
  ForEachToken(lines, [&entries](std::string_view token) {
    const std::string_view key = ReplyItemKey(token);
    entries = entries && key.starts_with("&P") && key.size() > 2;
  });
  return entries;
}

}  // namespace

bool AnswerFits(AnswerShape shape, const std::vector<std::string>& lines) {
  auto first = [&lines] { return lines.empty() ? std::string_view() : lines.front(); };
  switch (shape) {
    case AnswerShape::Result:
      return lines.empty();
    case AnswerShape::ModelLine:
      return lines.size() == 1 && first().find(kModelMarker) != std::string_view::npos;
    case AnswerShape::Identification:
      return lines.size() == kIdentificationLines &&
             first().find(kModelMarker) != std::string_view::npos;
    case AnswerShape::Settings:
      return ListsEverySetting(lines);
    case AnswerShape::Routing:
      return OnlyRoutingEntries(lines);
  }
  return false;
}

std::size_t LongestAnswer(AnswerShape shape) {
  switch (shape) {
    case AnswerShape::Result:
      return 0;
    case AnswerShape::ModelLine:
      return kMaxLineLength + kLineEnds;
    case AnswerShape::Identification:
      return kIdentificationLines * (kMaxLineLength + kLineEnds);
    case AnswerShape::Settings:
      return kLongestSettings;
    case AnswerShape::Routing:
      return TRoutingPathsObj::kCount * (kLongestRoutingLine + kLineEnds);
  }
  return 0;
}

bool IsCommandEcho(std::string_view line) {
  return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') &&
         (line[1] == 'T' || line[1] == 't');
}

bool CommandHoldsItem(std::string_view command, std::string_view item) {
  command = TextFields::TrimControls(command);
  if (IsCommandEcho(command)) command.remove_prefix(2);
  for (const std::string_view piece : TextFields::SplitFields(command, ' ', command.size() + 1)) {
    if (TextFields::TrimControls(piece) == item) return true;
  }
  return false;
}

std::string_view ReplyItemKey(std::string_view token) {
  if (token.size() < 2) return {};
  const char lead = token[0];
  if (lead == '&' && (token[1] == 'P' || token[1] == 'Z')) return WithDigits(token, 2);
  if (lead == '&' || lead == '\\' || lead == '#') return token.substr(0, 2);
  if (token.starts_with("FT=") || token.starts_with("FR=")) return token.substr(0, 2);
  if (lead == 'S') return WithDigits(token, 1);
  if (IsUpper(lead) && IsDigit(token[1])) return token.substr(0, 1);
  return {};
}

}  // namespace model
