#include "model/engine/answer_shape.h"

#include <algorithm>

#include "model/engine/result_words.h"
#include "model/routing/routing_tables.h"
#include "model/text/text_fields.h"
#include "model/unit/unit_model.h"

namespace model {
namespace {

using TokenKind = TK762Runit::ReplyTokenKind;

// The settings listed one item a line, with an empty line before each: about 900 bytes; the
// rest is room for spellings with leading zeros, header lines and items a later firmware adds.
constexpr std::size_t kLongestSettings = 2048;
// "&P99=255-255:" and seven hops of "255,", and room for a header line.
constexpr std::size_t kLongestRoutingLine = 5 + 8 + 7 * 4;
constexpr std::size_t kRoutingHeaderLines = 2;

// Whether any token of the line, cut as the reply grammar cuts it, is of the kind.
bool HoldsToken(std::string_view line, TokenKind kind) {
  while (!line.empty()) {
    const auto end = std::find_if(line.begin(), line.end(), TextFields::IsTokenDelimiter);
    const std::string_view token(line.begin(), end);
    if (!token.empty() && TK762Runit::ReplyTokenKindOf(token) == kind) return true;
    line = std::string_view(end, line.end());
    if (!line.empty()) line.remove_prefix(1);
  }
  return false;
}

bool HoldsToken(const std::vector<std::string>& lines, TokenKind kind) {
  return std::any_of(lines.begin(), lines.end(),
                     [kind](const std::string& line) { return HoldsToken(line, kind); });
}

bool IsModelLine(std::string_view line) {
  return line.find(kModelMarker) != std::string_view::npos;
}

bool IsIdentificationLine(std::string_view line) {
  return IsModelLine(line) || TK762Runit::IsIdentificationKeyLine(line);
}

// Lines that are no information line of any answer: another command's echo, a result of another
// unit (the answer's own result ends it before it is looked at).
bool HoldsForeignLine(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return IsCommandEcho(line) || IsAnyResultLine(line);
  });
}

bool HoldsIdentificationLine(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return IsIdentificationLine(line); });
}

bool IsIdentification(const std::vector<std::string>& lines) {
  if (lines.empty() || !IsModelLine(lines.front())) return false;
  return lines.size() == kIdentificationLines || LacksDateLine(lines);
}

}  // namespace

bool HoldsRoutingEntry(std::string_view line) { return HoldsToken(line, TokenKind::RoutingEntry); }

bool LacksDateLine(const std::vector<std::string>& lines) {
  return lines.size() == kIdentificationLines - 1 && TK762Runit::IsIdentificationKeyLine(lines[1]);
}

bool AnswerFits(AnswerShape shape, const std::vector<std::string>& lines) {
  if (HoldsForeignLine(lines)) return false;
  switch (shape) {
    case AnswerShape::Result:
      return lines.empty();
    case AnswerShape::ModelLine:
      return lines.size() == 1 && IsModelLine(lines.front());
    case AnswerShape::Identification:
      return IsIdentification(lines);
    case AnswerShape::Settings:
      // An answer without a single setting is a set command's, or a late one's tail.
      return HoldsToken(lines, TokenKind::Setting) && !HoldsToken(lines, TokenKind::RoutingEntry) &&
             !HoldsIdentificationLine(lines);
    case AnswerShape::Routing:
      return !HoldsToken(lines, TokenKind::Setting) && !HoldsIdentificationLine(lines);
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
      return TRoutingPathsObj::kCount * (kLongestRoutingLine + kLineEnds) +
             kRoutingHeaderLines * (kMaxLineLength + kLineEnds);
  }
  return 0;
}

bool IsCommandEcho(std::string_view line) {
  return line.size() >= 2 && (line[0] == 'A' || line[0] == 'a') &&
         (line[1] == 'T' || line[1] == 't');
}

}  // namespace model
