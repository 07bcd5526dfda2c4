#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The recent system files, kept in the per-user store under the key "\Software\" + RegKeyBase +
// "\" + RegProg, subkey "RecientFiles": the values "File0".."File3" hold the list, most recent
// first, and "File_0".."File_3" a second list of the same shape that is loaded and saved but
// that nothing adds to or shows.
//
// Paths compare case-sensitively (trimmed), as the file system names files; the list holds whole
// paths.
class TK762RMCFGRegEntries {
 public:
  static constexpr std::string_view kSubKey = "RecientFiles";

  // Composes the key path; both lists start empty.
  TK762RMCFGRegEntries(std::string_view regKeyBase, std::string_view regProg);

  // Reads both lists from the store. A missing or unreadable store or subkey changes nothing; an
  // empty or missing "File" value ends the load with what was read; the second list is read only
  // when all of the first was. Returns why a store that is there could not be read, for the
  // caller to report; empty when it was read or is missing.
  std::string Load();
  // Rewrites both lists in the store, leaving its other values alone. False when the store could
  // not be read or written; nothing is reported, as a lost recent-file list is no reason to stop.
  bool Save() const;

  // Moves the name to the front, or inserts it there (dropping the oldest from a full list). A
  // relative name goes in as the whole path it names from the current folder.
  void AddRecentFile(const std::string& name);
  static std::string WholePath(const std::string& name);
  // The name is compared trimmed; it is stored as given.
  static void AddToList(const std::string& name, std::vector<std::string>& list,
                        std::size_t limit);
  void ClearRecentFiles() { RecentFiles.clear(); }

  const std::string& KeyPath() const { return keyPath_; }

  std::vector<std::string> RecentFiles;
  std::vector<std::string> SecondList;
  std::size_t Limit = 4;

 private:
  std::string keyPath_;
};

// The caption of File-menu item n (from 1) for a recent file: n + ": " + the bare file name.
std::string RecentFileCaption(std::size_t n, const std::string& path);

}  // namespace files
