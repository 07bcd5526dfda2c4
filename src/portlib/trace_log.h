#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "dispatcher.h"
#include "io_queue.h"

namespace portlib {

// One trace entry: 'R' received, 'T' sent (any other kind prints as a special group), and the byte.
struct TTraceEntry {
  char Kind;
  uint8_t Byte;
  friend bool operator==(const TTraceEntry&, const TTraceEntry&) = default;
};

// The lines above the log's entries other than the library's own version line.
struct TLogHeader {
  std::string Compiler;
  std::string OperatingSystem;
  std::string Device;
  std::string DateTime;  // "dd/mm/yy, hh:mm:ss"
};

// The header of a log written now: this compiler, "Linux " and the kernel release, the device
// and the local time.
TLogHeader CurrentLogHeader(const std::string& deviceName);

// The texts of the files, CR LF line ends. Bytes print as themselves from 32 (33 in hex mode)
// to 126, else as "[HH]" in hex mode or "[ddd]" in decimal; all-hex prints every byte as "[HH]".
std::string FormatTrace(std::span<const TTraceEntry> entries, bool allHex, bool hex);
std::string FormatLog(const TLogHeader& header, std::span<const TLogBuffer* const> entries,
                      bool allHex, bool hex);

// The trace and the dispatch log of one port, kept in memory until they are written to text
// files. The dispatcher feeds it from any of its threads (as its recorder); the component drives
// it from its own thread. Every call locks the object's own mutex only, and files are written
// after the lock is released.
//
// Results: 0, -1002 (a trace of fewer than 1 or more than 4,000,000 entries), or minus the
// system error of a failed file write (errno). Files are replaced through a temporary
// file; an append rewrites the old content followed by the new.
class TZlTraceLog : public TZlDispatchRecorder {
 public:
  static constexpr int32_t kMaxTraceEntries = 4'000'000;

  // The clock gives the log's milliseconds; tests pass their own.
  explicit TZlTraceLog(std::function<uint64_t()> clock = MillisecondClock);

  // Trace.
  int32_t BeginTrace(int32_t entries);
  int32_t ClearTrace();
  void DiscardTrace();
  void PauseTrace();
  void ResumeTrace();
  bool Tracing() const;
  // Write the trace, oldest entry first, as a new file or appended; the trace then starts again
  // empty with the same size. Nothing to write gives 0 and touches no file. A failed write
  // discards the trace.
  int32_t DumpTrace(const std::filesystem::path& name, bool allHex, bool hex);
  int32_t AppendTrace(const std::filesystem::path& name, bool allHex, bool hex);
  // The entries in order, oldest first.
  std::vector<TTraceEntry> TraceEntries() const;

  // Dispatch log.
  void BeginLog(int32_t limit);
  void ClearLog();
  void DiscardLog();
  void PauseLog();
  void ResumeLog();
  bool Logging() const;
  // Write the log with its header, taking every entry out of it.
  int32_t DumpLog(const std::filesystem::path& name, bool allHex, bool hex,
                  const TLogHeader& header);
  int32_t AppendLog(const std::filesystem::path& name, bool allHex, bool hex,
                    const TLogHeader& header);
  // Only while logging: the oldest entries make room for the new one when the log is full.
  void AddLogEntry(uint8_t kind, uint16_t subkind, uint32_t data, std::span<const uint8_t> bytes);
  size_t LogCount() const { return log_.Count(); }

  // TZlDispatchRecorder.
  void TraceBytes(char kind, std::span<const uint8_t> bytes) override;
  void LogEntry(TLogKind kind, TLogSubkind subkind, uint32_t data,
                std::span<const uint8_t> bytes) override;

 private:
  std::vector<TTraceEntry> TraceEntriesLocked() const;
  int32_t WriteTrace(const std::filesystem::path& name, bool allHex, bool hex, bool append);
  int32_t WriteLog(const std::filesystem::path& name, bool allHex, bool hex,
                   const TLogHeader& header, bool append);

  std::function<uint64_t()> clock_;
  mutable std::mutex lock_;

  bool tracing_ = false;
  std::vector<TTraceEntry> trace_;  // empty: no buffer
  size_t traceIndex_ = 0;
  bool traceWrapped_ = false;

  bool logging_ = false;
  TIOQueue log_;
  int32_t logLimit_ = 0;
  uint64_t logStart_ = 0;
};

// Writes the text to the file: new, or after the file's present content when appending and the
// file exists. 0 or minus the system error.
int32_t WriteTextFile(const std::filesystem::path& name, const std::string& text, bool append);

}  // namespace portlib
