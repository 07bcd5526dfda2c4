#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// A dotted version number of one to four parts, major first, compared part by part. The files
// carry the version of the program that wrote them.
class TVersionObj {
 public:
  static constexpr std::size_t kMaxParts = 4;

  // Parses "1", "1.2", ... "1.2.3.4": digits and single dots only, each part within int32.
  // On failure returns false, leaves Parts empty and sets ErrorPosition to the 1-based position
  // of the offending character (the position after the text when the end itself is the fault).
  bool Parse(std::string_view text);
  // -1, 0 or 1 against the parsed text; -1 also when the text does not parse.
  int CompareTo(std::string_view text) const;
  // -1, 0 or 1; when the common parts are equal, the version with more parts is the greater.
  int Compare(const TVersionObj& other) const;
  std::size_t PartCount() const { return Parts.size(); }

  std::vector<std::int32_t> Parts;
  std::int32_t ErrorPosition = 0;
};

// The four numbers of a program's file version.
struct TFileVersion {
  std::uint16_t Major = 0;
  std::uint16_t Minor = 0;
  std::uint16_t Release = 0;
  std::uint16_t Build = 0;
};

// The program's own version, from the build: major, minor and release are the three numbers of
// the CMake project version, the build is its optional fourth number (0 when absent).
TFileVersion ProgramFileVersion();

// "major.minor", then ".release" when the release is not 0 and " build N" when the build is not 0:
// 1.4.0.12 gives "1.4 build 12", 1.4.2.0 gives "1.4.2".
std::string GetVersionText(const TFileVersion& version);
std::string GetVersionText();
// All four numbers joined by ".": "1.4.0.12".
std::string GetFullVersion(const TFileVersion& version);
std::string GetFullVersion();

}  // namespace model
