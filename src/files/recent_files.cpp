#include "files/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/user_store.h"

namespace files {

namespace {

constexpr std::string_view kListValue = "File";
constexpr std::string_view kSecondListValue = "File_";

std::string_view TrimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string ValueName(std::string_view prefix, std::size_t index) {
  return std::string(prefix) + std::to_string(index);
}

// Reads prefix0, prefix1, ... into the list up to the first empty or missing value; true when
// every one up to the limit was there.
bool ReadList(const platform::UserStore& store, std::string_view prefix, std::size_t limit,
              std::vector<std::string>& list) {
  list.clear();
  for (std::size_t i = 0; i < limit; ++i) {
    std::optional<std::string> value = store.value(TK762RMCFGRegEntries::kSubKey, ValueName(prefix, i));
    if (!value || value->empty()) return false;
    list.push_back(std::move(*value));
  }
  return true;
}

}  // namespace

TK762RMCFGRegEntries::TK762RMCFGRegEntries(std::string_view regKeyBase, std::string_view regProg)
    : keyPath_("\\Software\\" + std::string(regKeyBase) + "\\" + std::string(regProg)) {}

std::string TK762RMCFGRegEntries::Load() {
  try {
    const platform::UserStore store(platform::UserStore::pathFor(keyPath_));
    if (!store.hasSection(kSubKey)) return {};
    if (ReadList(store, kListValue, Limit, RecentFiles))
      ReadList(store, kSecondListValue, Limit, SecondList);
    return {};
  } catch (const std::exception& error) {
    // An unreadable store leaves the lists as they are.
    return error.what();
  }
}

bool TK762RMCFGRegEntries::Save() const {
  try {
    platform::UserStore store(platform::UserStore::pathFor(keyPath_));
    store.createSection(kSubKey);
    for (std::size_t i = 0; i < Limit; ++i) {
      store.deleteValue(kSubKey, ValueName(kListValue, i));
      store.deleteValue(kSubKey, ValueName(kSecondListValue, i));
    }
    for (std::size_t i = 0; i < RecentFiles.size(); ++i)
      store.setValue(kSubKey, ValueName(kListValue, i), RecentFiles[i]);
    for (std::size_t i = 0; i < SecondList.size(); ++i)
      store.setValue(kSubKey, ValueName(kSecondListValue, i), SecondList[i]);
    store.save();
    return true;
  } catch (const std::exception&) {
    // The store reports a file it cannot read as a system error or, for a folder in its place,
    // as a stream failure; either way the list is simply not kept.
    return false;
  }
}

void TK762RMCFGRegEntries::AddRecentFile(const std::string& name) {
  AddToList(WholePath(name), RecentFiles, Limit);
}

// A name relative to the current folder (a file named on the command line) would name another
// file, or none, once the program runs from elsewhere.
std::string TK762RMCFGRegEntries::WholePath(const std::string& name) {
  const std::filesystem::path path(name);
  if (name.empty() || path.is_absolute()) return name;
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error);
  return error ? name : whole.lexically_normal().string();
}

void TK762RMCFGRegEntries::AddToList(const std::string& name, std::vector<std::string>& list,
                                     std::size_t limit) {
  const std::string_view key = TrimBlanks(name);
  const auto found = std::find_if(list.begin(), list.end(), [key](const std::string& entry) {
    return TrimBlanks(entry) == key;
  });
  if (found != list.end()) {
    std::rotate(list.begin(), found, found + 1);
    list.front() = name;
    return;
  }
  if (list.size() < limit) list.emplace_back();
  if (list.empty()) return;
  std::rotate(list.begin(), list.end() - 1, list.end());
  list.front() = name;
}

std::string RecentFileCaption(std::size_t n, const std::string& path) {
  return std::to_string(n) + ": " + std::filesystem::path(path).filename().string();
}

}  // namespace files
