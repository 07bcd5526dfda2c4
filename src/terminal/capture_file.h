#pragma once
// TZlCaptureFile: the terminal's capture file. Everything that passes through the terminal's
// byte queue is written to it raw, as it arrives. cmOn creates the file (or truncates it),
// cmAppend opens an existing file at its end and then reads cmOn; an empty name stands for
// "ZOLTTERM.CAP"; the file is closed on exec, so programs started meanwhile never inherit it. A
// file that cannot be created or opened throws ETerminalError naming the file and the cause, with
// capture left off. A write that fails closes the file and switches capture off, so a disk that
// fills up never makes the terminal show or capture a block twice.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace terminal {

enum class TZlCaptureMode { cmOff, cmOn, cmAppend };

inline constexpr std::string_view kDefaultCaptureFile = "ZOLTTERM.CAP";

class TZlCaptureFile {
 public:
  // cmOn while a file is open, else cmOff.
  TZlCaptureMode Mode() const { return file_ ? TZlCaptureMode::cmOn : TZlCaptureMode::cmOff; }
  // cmAppend while capturing is ignored; cmOff closes the file.
  void SetMode(TZlCaptureMode mode);
  const std::string& FileName() const { return fileName_; }
  // While capturing, the old file is closed and the new one opened as for cmOn.
  void SetFileName(std::string name);
  // False when the write failed; capture is then off and LastError() says why.
  bool Write(const std::uint8_t* data, std::size_t count);
  const std::string& LastError() const { return lastError_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  void OpenFile(bool append);

  std::string fileName_ = std::string(kDefaultCaptureFile);
  std::unique_ptr<std::FILE, Closer> file_;
  std::string lastError_;
};

}  // namespace terminal
