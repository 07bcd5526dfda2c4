/*
 * Keeps one INI file in memory as an ordered list of sections, each an ordered list of lines that
 * are either key/value pairs or raw text kept verbatim. reload opens the file without blocking,
 * rejects anything but a regular file within kMaxFileSize, and parse splits the text into
 * sections. render rebuilds the text, quoting values that would not read back unchanged, and save
 * writes it atomically after the same file check. Lookups go through findSection, and parse and
 * setValue create sections through sectionForWriting, so a repeated header or a name in another
 * letter case lands in the existing section.
 */
#include "platform/user_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/system_error.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t";

// Returns an empty view for all-blank text; otherwise strips spaces and tabs at both ends, so " a
// b\t" gives "a b".
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::filesystem::path homeFolder() {
  // A set, non-empty HOME wins; otherwise the password entry of the real user id, and failing both
  // the system temp folder.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    return found->pw_dir;
  return std::filesystem::temp_directory_path();
}

// A value is written as it is unless reading it back would change it; then it is quoted with
// backslash escapes.
bool needsQuotes(std::string_view value) {
  if (value.empty()) return false;
  // Quotes when the value starts with a quote (unquotedValue would strip it), starts or ends with
  // a blank (trimmed would drop it), or holds a line break (parse would split the line there). An
  // empty value is written bare and reads back empty.
  return value.front() == '"' || kBlanks.find(value.front()) != std::string_view::npos ||
         kBlanks.find(value.back()) != std::string_view::npos ||
         value.find_first_of("\r\n") != std::string_view::npos;
}

std::string quotedValue(std::string_view value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::string unquotedValue(std::string_view value) {
  // A value not wrapped in a pair of quotes is returned as read, so a single quote character stays
  // literal.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  value = value.substr(1, value.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

// An empty name passes, as it is the part before the first header; a name with surrounding blanks
// is refused because parse trims header names and would read it back differently.
void requireSectionName(std::string_view name) {
  if (name.find_first_of("]\r\n") != std::string_view::npos || trimmed(name) != name)
    throw std::invalid_argument("invalid section name '" + std::string(name) + "'");
}

// Refuses keys that parse would read back otherwise: a leading '[' could form a header, ';' or '#'
// a comment, '=' would split the key, and surrounding blanks would be trimmed away.
void requireKeyName(std::string_view key) {
  if (key.empty() || key.find_first_of("=\r\n") != std::string_view::npos ||
      trimmed(key) != key || key.front() == '[' || key.front() == ';' || key.front() == '#')
    throw std::invalid_argument("invalid value name '" + std::string(key) + "'");
}

// Closes the descriptor when it goes.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

 private:
  int fd_;
};

// A store is a small text file. Anything else in its place (a folder, a pipe, a link to a
// device, a file far too large) is never read, which could take all memory or wait for ever,
// nor written over, which would lose what the user put there.
void refuseUnusual(const std::filesystem::path& file, const struct stat& info,
                   std::string_view action) {
  const std::string context = "Cannot " + std::string(action) + " " + file.string();
  if (S_ISDIR(info.st_mode)) throw SystemError(context, EISDIR);
  if (!S_ISREG(info.st_mode)) throw SystemError(context + " (not a regular file)", EINVAL);
  // This only checks the size at the time of the stat; readAtMost checks again because the file
  // may grow while it is read.
  if (static_cast<std::uintmax_t>(info.st_size) > UserStore::kMaxFileSize)
    throw SystemError(context + " (larger than " + std::to_string(UserStore::kMaxFileSize) +
                          " bytes)",
                      EFBIG);
}

// The whole file, which may be no longer than the limit, also when it grows as it is read.
std::string readAtMost(int fd, const std::filesystem::path& file, std::size_t limit) {
  std::string content;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A read cut short by a signal is retried; any other error throws with the file name.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SystemError("Cannot read " + file.string(), errno);
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
    // Checked after each chunk, so at most the limit plus one 16 KiB buffer is held before the
    // throw.
    if (content.size() > limit)
      throw SystemError("Cannot read " + file.string() + " (larger than " +
                            std::to_string(limit) + " bytes)",
                        EFBIG);
  }
}

}  // namespace

std::filesystem::path userStoreFolder() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative path here.
  std::filesystem::path base = configHome != nullptr && configHome[0] == '/'
                                   ? std::filesystem::path(configHome)
                                   : homeFolder() / ".config";
  return base / "k762config";
}

std::filesystem::path UserStore::pathFor(std::string_view keyRoot) {
  std::string name;
  std::size_t start = 0;
  // Uses <= so the text after the last separator is taken too; end is clamped to the size when no
  // separator remains. Example: "\Software\Base\Prog" gives the parts "", "Software", "Base",
  // "Prog" and the name "Software.Base.Prog". Empty, "." and ".." parts are dropped, and both
  // slash kinds split, so the name holds no separator.
  while (start <= keyRoot.size()) {
    const auto end = std::min(keyRoot.find_first_of("\\/", start), keyRoot.size());
    const std::string_view part = keyRoot.substr(start, end - start);
    if (!part.empty() && part != "." && part != "..") {
      if (!name.empty()) name += '.';
      name += part;
    }
    start = end + 1;
  }
  // A key root with no usable parts, such as "" or "\..", maps to default.ini.
  if (name.empty()) name = "default";
  return userStoreFolder() / (name + ".ini");
}

UserStore::UserStore(std::filesystem::path file) : file_(std::move(file)) { reload(); }

void UserStore::reload() {
  // The part before the first header is always the first section.
  sections_.assign(1, Section{});
  // Not blocking: a pipe in the file's place would wait for a writer that never comes.
  const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // ENOTDIR also means no store: some element of the parent path is not a folder. The store is
  // then left with only the empty first section.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return;  // no store yet
  if (fd < 0) throw SystemError("Cannot read " + file_.string(), errno);
  // The guard closes fd on every exit below, the throws included.
  const OpenFile opened(fd);
  struct stat info {};
  // fstat on the open descriptor checks the very file that was opened, not whatever the path names
  // by then.
  if (::fstat(fd, &info) != 0) throw SystemError("Cannot read " + file_.string(), errno);
  refuseUnusual(file_, info, "read");
  parse(readAtMost(fd, file_, kMaxFileSize));
}

void UserStore::parse(std::string_view content) {
  std::size_t current = 0;
  // Each pass takes one line; a last line without '\n' takes the rest. A trailing '\r' is dropped
  // so CRLF files read like LF files.
  while (!content.empty()) {
    const auto end = content.find('\n');
    std::string_view raw = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = trimmed(raw);
    if (line.empty()) continue;
    if (line.front() == '[' && line.back() == ']') {
      // A repeated header continues the section it names.
      const std::string_view name = trimmed(line.substr(1, line.size() - 2));
      const Section& section = sectionForWriting(name);
      // The index is kept rather than a reference: sectionForWriting may emplace_back and
      // reallocate sections_, which would leave a pointer dangling for the next line.
      current = static_cast<std::size_t>(&section - sections_.data());
      continue;
    }
    const auto equals = line.find('=');
    const bool comment = line.front() == ';' || line.front() == '#';
    const std::string_view key = trimmed(line.substr(0, equals));
    // Comments, lines without '=', and lines such as "=x" with an empty key are kept as raw text,
    // with their leading blanks as read.
    if (comment || equals == std::string_view::npos || key.empty()) {
      sections_[current].lines.push_back(Line{false, {}, std::string(raw)});
      continue;
    }
    sections_[current].lines.push_back(
        Line{true, std::string(key), unquotedValue(trimmed(line.substr(equals + 1)))});
  }
}

std::string UserStore::render() const {
  std::string out;
  for (const Section& section : sections_) {
    // The first section has no header and is skipped when empty, so a file that starts with a
    // header gains no blank line; each later section is set off by a blank line, which parse skips
    // on reading.
    const bool first = &section == &sections_.front();
    if (first && section.lines.empty()) continue;
    if (!out.empty()) out += '\n';
    if (!first) out += "[" + section.name + "]\n";
    for (const Line& line : section.lines) {
      if (!line.isValue) {
        out += line.text + '\n';
        continue;
      }
      out += line.key + '=' + (needsQuotes(line.text) ? quotedValue(line.text) : line.text) + '\n';
    }
  }
  return out;
}

void UserStore::save() const {
  // Whatever the store would not read, it never writes over either.
  struct stat info {};
  // A missing file passes; an existing file that is not regular or is too large throws before any
  // folder is created or anything is written.
  if (::stat(file_.c_str(), &info) == 0) refuseUnusual(file_, info, "write");
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) throw SystemError("Cannot create " + file_.parent_path().string(), error.value());
  writeFileAtomically(file_, render());
}

UserStore::Section* UserStore::findSection(std::string_view name) {
  for (Section& section : sections_)
    if (EqualsIgnoringCase(section.name, name)) return &section;
  return nullptr;
}

const UserStore::Section* UserStore::findSection(std::string_view name) const {
  // The cast only shares the lookup; the non-const findSection changes nothing.
  return const_cast<UserStore*>(this)->findSection(name);
}

UserStore::Section& UserStore::sectionForWriting(std::string_view name) {
  if (Section* existing = findSection(name)) return *existing;
  // A new section goes to the end, after those read from the file, in creation order.
  return sections_.emplace_back(Section{std::string(name), {}});
}

bool UserStore::hasSection(std::string_view section) const {
  return findSection(section) != nullptr;
}

std::vector<std::string> UserStore::sections() const {
  std::vector<std::string> names;
  for (const Section& section : sections_)
    if (&section != &sections_.front() || !section.lines.empty()) names.push_back(section.name);
  return names;
}

std::vector<std::string> UserStore::keys(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* found = findSection(section))
    for (const Line& line : found->lines)
      if (line.isValue) names.push_back(line.key);
  return names;
}

std::optional<std::string> UserStore::value(std::string_view section, std::string_view key) const {
  if (const Section* found = findSection(section))
    for (const Line& line : found->lines)
      if (line.isValue && EqualsIgnoringCase(line.key, key)) return line.text;
  return std::nullopt;
}

void UserStore::createSection(std::string_view section) {
  requireSectionName(section);
  sectionForWriting(section);
}

void UserStore::setValue(std::string_view section, std::string_view key, std::string_view value) {
  requireSectionName(section);
  requireKeyName(key);
  Section& target = sectionForWriting(section);
  for (Line& line : target.lines) {
    if (line.isValue && EqualsIgnoringCase(line.key, key)) {
      // Only the first match is changed, and it keeps its key in the letter case it was written.
      line.text = value;
      return;
    }
  }
  target.lines.push_back(Line{true, std::string(key), std::string(value)});
}

bool UserStore::deleteValue(std::string_view section, std::string_view key) {
  Section* found = findSection(section);
  if (found == nullptr) return false;
  // Removes every matching line, duplicates included.
  const auto removed = std::erase_if(found->lines, [&](const Line& line) {
    return line.isValue && EqualsIgnoringCase(line.key, key);
  });
  return removed > 0;
}

bool UserStore::deleteSection(std::string_view section) {
  // An empty name, which is the first section, is never deleted and returns false.
  if (section.empty()) return false;
  return std::erase_if(sections_,
                       [&](const Section& s) { return EqualsIgnoringCase(s.name, section); }) > 0;
}

}  // namespace platform
