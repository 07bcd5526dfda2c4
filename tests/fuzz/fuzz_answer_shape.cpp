// Random answers into the check of an answer's shape: none may crash or hang, the item a token
// reports is always the token's own beginning, and a command's items are found as sent.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/engine/answer_shape.h"

namespace {

using namespace model;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = LinesOf(text);
  for (const AnswerShape shape :
       {AnswerShape::Result, AnswerShape::ModelLine, AnswerShape::Identification,
        AnswerShape::Settings, AnswerShape::Routing}) {
    const bool fits = AnswerFits(shape, lines);
    Check(shape != AnswerShape::Result || fits == lines.empty());
  }
  for (const std::string& line : lines) {
    const std::string_view key = ReplyItemKey(line);
    Check(std::string_view(line).starts_with(key));
    Check(CommandHoldsItem("AT " + line + " Q1", "Q1"));
  }
  return 0;
}
