#include "files/xml_file_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <optional>

#include "model/text/windows1252.h"
#include "platform/system_error.h"

namespace files {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Encoding names read as Windows-1252, lower case. Windows programs that declared Latin-1 wrote
// Windows-1252 bytes, so the two are read alike.
constexpr std::string_view kWindows1252Names[] = {"windows-1252", "cp1252", "iso-8859-1",
                                                  "iso8859-1",    "latin1", "latin-1"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The encoding named in the XML declaration at the start of the bytes, if there is one.
std::optional<std::string> DeclaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return std::nullopt;
  const std::size_t end = bytes.find("?>");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view declaration = bytes.substr(0, end);
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return std::nullopt;
  const std::size_t open = declaration.find_first_of("\"'", key);
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = declaration.find(declaration[open], open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return Lower(declaration.substr(open + 1, close - open - 1));
}

bool IsWindows1252(std::string_view bytes) {
  if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) return false;
  const std::optional<std::string> encoding = DeclaredEncoding(bytes);
  return encoding && std::find(std::begin(kWindows1252Names), std::end(kWindows1252Names),
                               *encoding) != std::end(kWindows1252Names);
}

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& text) : text_(text) {}
  void write(const void* data, std::size_t size) override {
    text_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& text_;
};

}  // namespace

bool ReadConfigurationFile(const std::filesystem::path& file, std::string& bytes,
                           std::string& error) {
  const auto fail = [&](const std::string& cause) {
    error = file.string() + ": " + cause;
    return false;
  };
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return fail(platform::errorText(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  if (static_cast<std::size_t>(info.st_size) > kMaxConfigurationFileSize)
    return fail("larger than " + std::to_string(kMaxConfigurationFileSize) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(platform::errorText(errno));
  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    content.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (content.size() > kMaxConfigurationFileSize) return fail("grew while it was read");
  }
  if (in.bad()) return fail("read error");
  bytes = std::move(content);
  return true;
}

bool ParseConfigurationText(std::string_view bytes, pugi::xml_document& document,
                            std::string& error) {
  pugi::xml_parse_result result;
  if (IsWindows1252(bytes)) {
    const std::string utf8 = model::Windows1252Text::FromBytes(bytes).ToUtf8();
    result =
        document.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  } else {
    result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
  }
  if (!result) {
    error = std::string(result.description()) + " at byte " + std::to_string(result.offset + 1);
    document.reset();
    return false;
  }
  return true;
}

std::string SerialiseConfiguration(const pugi::xml_document& document,
                                   std::size_t expectedLength) {
  std::string text;
  text.reserve(expectedLength);
  StringWriter writer(text);
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return text;
}

}  // namespace files
