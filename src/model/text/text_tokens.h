#pragma once

#include <string>
#include <string_view>

// Cutting and padding text. Positions are 1-based, 0 meaning "not found", as everywhere in the
// program.
namespace model {

// The text followed by the fill character up to the width; a longer text is not cut.
std::string PadRight(std::string_view text, char fill, int width);
// The fill character up to the width, then the text; a longer text is not cut.
std::string PadLeft(std::string_view text, char fill, int width);

// Position of the first occurrence of the word that starts the text or follows one of the
// delimiter characters (what follows the word is not checked); 0 if none or the word is empty.
int PosOfDelimitedWord(std::string_view word, std::string_view text, std::string_view delimiters);

// Cuts the list into tokens at the delimiter characters; each token that PosOfDelimitedWord does
// not find in the text is added to out, joined to what out holds by the separator. Empty tokens
// are skipped.
void AppendMissingTokens(std::string_view list, std::string_view delimiters,
                         std::string_view text, std::string& out, std::string_view separator);

// The text without every character that is in the set.
std::string StripChars(std::string_view text, std::string_view set);

// Returns the part before the first occurrence of the delimiter and leaves in the text what
// follows it; without the delimiter the whole text is returned and the text becomes empty.
std::string SplitAtString(std::string& text, std::string_view delimiter);

// Cuts the next token off the text at the first character of the set; the text keeps what
// follows that character, so two delimiters in a row give an empty token. Without a delimiter
// the whole text is the token and the text becomes empty.
std::string NextToken(std::string& text, std::string_view delimiters);

// Splits at the first occurrence of the delimiter into left and right; false when it is absent
// (left is then the whole text and right empty).
bool SplitString(std::string_view text, std::string_view delimiter, std::string& left,
                 std::string& right);

}  // namespace model
