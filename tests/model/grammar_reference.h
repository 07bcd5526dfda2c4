#pragma once

#include <string_view>

#include "model/unit/unit_model.h"

namespace modeltest {

// A configuration text read the plain way, token by token through the reply grammar: the
// reference that LoadConfigurationText, which reads its plain items in place, must agree with.
// The text is trimmed, tokens are cut at blanks, tabs and line ends, the routing table is cleared
// first, and the first token not understood or not taken as it stood ends it. Into a copy of the
// unit's read block; true when every token was understood. The unit's LastUnknownToken and
// LastBadValueToken are left as the grammar sets them.
inline bool LoadTokenByToken(model::TK762Runit& unit, std::string_view text,
                             model::TReadBlock& block) {
  block = unit.Read;
  block.Configuration.RoutingPaths.Clear();
  const auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlankOrControl(text.back())) text.remove_suffix(1);
  while (!text.empty() && isBlankOrControl(text.front())) text.remove_prefix(1);
  if (text == "ERROR" || text == "4") return false;
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
           text[end] != '\n')
      ++end;
    using Result = model::TK762Runit::ReplyItemResult;
    const Result result = unit.ParseReplyItem(text.substr(0, end), block);
    if (result != Result::Parsed && result != Result::Skipped) return false;
    text.remove_prefix(end);
    while (!text.empty() && isBlankOrControl(text.front())) text.remove_prefix(1);
  }
  return true;
}

}  // namespace modeltest
