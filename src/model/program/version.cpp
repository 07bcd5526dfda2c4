/*
 * Parses dotted version text into at most four int32 parts, compares parsed versions part by part,
 * and formats the build's own four-number version in two ways. Parse scans the text once and
 * closes a part at each dot and at the end through CompletePart. Any failure clears Parts and
 * records a 1-based error position, so a failed object compares as an empty version, below any
 * version that parsed.
 */
#include "model/program/version.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "k762_version.h"

namespace model {

namespace {

// Appends the pending digits as a part; false when there is no room or the number is too large.
bool CompletePart(std::string_view digits, std::vector<std::int32_t>& parts) {
  // A fifth part fails here: "1.2.3.4.5" reaches the end with four parts stored and gets
  // ErrorPosition 10, the position after the text.
  if (parts.size() >= TVersionObj::kMaxParts) return false;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Digits above the int32 maximum give result_out_of_range, so an oversized part fails rather
  // than wrapping.
  if (error != std::errc{} || end != digits.data() + digits.size()) return false;
  parts.push_back(value);
  return true;
}

}  // namespace

bool TVersionObj::Parse(std::string_view text) {
  Parts.clear();
  std::size_t partStart = 0;
  auto fail = [this](std::size_t index) {
    Parts.clear();
    ErrorPosition = static_cast<std::int32_t>(
        std::min<std::size_t>(index + 1, std::numeric_limits<std::int32_t>::max()));
    return false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    // A leading dot or two dots in a row would make an empty part: ".1" fails at position 1 and
    // "1..2" fails at position 3.
    if (c != '.' || i == partStart) return fail(i);
    if (!CompletePart(text.substr(partStart, i - partStart), Parts)) return fail(i);
    partStart = i + 1;
  }
  // Empty text and a trailing dot both fail just past the end: "" gives 1 and "1." gives 3.
  if (partStart == text.size()) return fail(text.size());
  if (!CompletePart(text.substr(partStart), Parts)) return fail(text.size());
  return true;
}

int TVersionObj::Compare(const TVersionObj& other) const {
  const std::size_t common = std::min(Parts.size(), other.Parts.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (Parts[i] < other.Parts[i]) return -1;
    if (Parts[i] > other.Parts[i]) return 1;
  }
  if (Parts.size() == other.Parts.size()) return 0;
  // With equal common parts, 1.2 is less than 1.2.0.
  return Parts.size() > other.Parts.size() ? 1 : -1;
}

int TVersionObj::CompareTo(std::string_view text) const {
  TVersionObj other;
  // Text that does not parse counts as greater than this version.
  if (!other.Parse(text)) return -1;
  return Compare(other);
}

TFileVersion ProgramFileVersion() {
  return {K762_VERSION_MAJOR, K762_VERSION_MINOR, K762_VERSION_PATCH, K762_VERSION_BUILD};
}

std::string GetVersionText(const TFileVersion& version) {
  std::string text = std::to_string(version.Major) + "." + std::to_string(version.Minor);
  if (version.Release != 0) text += "." + std::to_string(version.Release);
  if (version.Build != 0) text += " build " + std::to_string(version.Build);
  return text;
}

std::string GetVersionText() { return GetVersionText(ProgramFileVersion()); }

std::string GetFullVersion(const TFileVersion& version) {
  return std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
         std::to_string(version.Release) + "." + std::to_string(version.Build);
}

std::string GetFullVersion() { return GetFullVersion(ProgramFileVersion()); }

}  // namespace model
