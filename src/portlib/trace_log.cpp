/*
 * Keeps a port's byte trace in a fixed ring of entries and its dispatch log in a bounded queue,
 * both under one mutex. The dispatcher's recorder calls TraceBytes and LogEntry. The Dump and
 * Append calls copy or take the data out under the lock, then format and write the file outside
 * it. Writing the trace restarts it empty at the same size; writing the log empties it.
 */
#include "trace_log.h"

#include <memory>

#include "error_codes.h"

namespace portlib {

using namespace codes;

TZlTraceLog::TZlTraceLog(std::function<uint64_t()> clock) : clock_(std::move(clock)) {}

// ---- Trace ----

int32_t TZlTraceLog::BeginTrace(int32_t entries) {
  std::lock_guard guard(lock_);
  // The size is set only when no buffer exists: a repeated BeginTrace keeps the present size, does
  // not check entries and only starts over.
  if (trace_.empty()) {
    // A trace without room would have nowhere to put its first byte.
    if (entries < 1 || entries > kMaxTraceEntries) return kBadArgument;
    trace_.assign(static_cast<size_t>(entries), TTraceEntry{0, 0});
  }
  traceIndex_ = 0;
  traceWrapped_ = false;
  tracing_ = true;
  return 0;
}

int32_t TZlTraceLog::ClearTrace() {
  std::lock_guard guard(lock_);
  traceIndex_ = 0;
  traceWrapped_ = false;
  return 0;
}

void TZlTraceLog::DiscardTrace() {
  std::lock_guard guard(lock_);
  tracing_ = false;
  trace_.clear();
  trace_.shrink_to_fit();
  traceIndex_ = 0;
  traceWrapped_ = false;
}

void TZlTraceLog::PauseTrace() {
  std::lock_guard guard(lock_);
  tracing_ = false;
}

void TZlTraceLog::ResumeTrace() {
  std::lock_guard guard(lock_);
  // Resuming without a buffer leaves tracing off, since TraceBytes would have nowhere to write.
  tracing_ = !trace_.empty();
}

bool TZlTraceLog::Tracing() const {
  std::lock_guard guard(lock_);
  return tracing_;
}

void TZlTraceLog::TraceBytes(char kind, std::span<const uint8_t> bytes) {
  std::lock_guard guard(lock_);
  if (!tracing_ || trace_.empty()) return;
  for (uint8_t byte : bytes) {
    trace_[traceIndex_] = {kind, byte};
    // The index wraps to 0 and marks the ring full, so the oldest entry is overwritten next.
    if (++traceIndex_ == trace_.size()) {
      traceIndex_ = 0;
      traceWrapped_ = true;
    }
  }
}

std::vector<TTraceEntry> TZlTraceLog::TraceEntriesLocked() const {
  std::vector<TTraceEntry> entries;
  if (trace_.empty()) return entries;
  // Trace: with four entries, index 1 and wrapped, the result is entries 1, 2, 3 then 0;
  // unwrapped, it is only entry 0, up to the index.
  auto index = static_cast<std::ptrdiff_t>(traceIndex_);
  if (traceWrapped_) entries.assign(trace_.begin() + index, trace_.end());
  entries.insert(entries.end(), trace_.begin(), trace_.begin() + index);
  return entries;
}

std::vector<TTraceEntry> TZlTraceLog::TraceEntries() const {
  std::lock_guard guard(lock_);
  return TraceEntriesLocked();
}

int32_t TZlTraceLog::WriteTrace(const std::filesystem::path& name, bool allHex, bool hex,
                                bool append) {
  std::vector<TTraceEntry> entries;
  {
    std::lock_guard guard(lock_);
    entries = TraceEntriesLocked();
    // An empty trace returns before the reset, so no file is touched and the trace keeps its
    // state.
    if (entries.empty()) return 0;
    // The trace goes on, empty, while the file is written.
    traceIndex_ = 0;
    traceWrapped_ = false;
    // Tracing is switched on again even if it had been paused.
    tracing_ = true;
  }
  int32_t result = WriteTextFile(name, FormatTrace(entries, allHex, hex), append);
  // A failed write discards the whole buffer, including bytes traced after the copy.
  if (result < 0) DiscardTrace();
  return result;
}

int32_t TZlTraceLog::DumpTrace(const std::filesystem::path& name, bool allHex, bool hex) {
  return WriteTrace(name, allHex, hex, false);
}

int32_t TZlTraceLog::AppendTrace(const std::filesystem::path& name, bool allHex, bool hex) {
  return WriteTrace(name, allHex, hex, true);
}

// ---- Dispatch log ----

void TZlTraceLog::BeginLog(int32_t limit) {
  std::lock_guard guard(lock_);
  log_.Clear();
  logLimit_ = limit;
  logStart_ = clock_();
  logging_ = true;
}

void TZlTraceLog::ClearLog() {
  std::lock_guard guard(lock_);
  log_.Clear();
}

void TZlTraceLog::DiscardLog() {
  std::lock_guard guard(lock_);
  logging_ = false;
  log_.Clear();
}

void TZlTraceLog::PauseLog() {
  std::lock_guard guard(lock_);
  logging_ = false;
}

void TZlTraceLog::ResumeLog() {
  std::lock_guard guard(lock_);
  logging_ = true;
}

bool TZlTraceLog::Logging() const {
  std::lock_guard guard(lock_);
  return logging_;
}

void TZlTraceLog::AddLogEntry(uint8_t kind, uint16_t subkind, uint32_t data,
                              std::span<const uint8_t> bytes) {
  std::lock_guard guard(lock_);
  if (!logging_) return;
  while (log_.Count() > 0 && static_cast<int64_t>(log_.Count()) >= logLimit_) log_.Pop();
  // Milliseconds since BeginLog, read from the clock given to the constructor.
  auto elapsed = static_cast<uint32_t>(clock_() - logStart_);
  log_.Push(std::make_unique<TLogBuffer>(kind, subkind, data, elapsed, bytes));
}

void TZlTraceLog::LogEntry(TLogKind kind, TLogSubkind subkind, uint32_t data,
                           std::span<const uint8_t> bytes) {
  AddLogEntry(static_cast<uint8_t>(kind), static_cast<uint16_t>(subkind), data, bytes);
}

int32_t TZlTraceLog::WriteLog(const std::filesystem::path& name, bool allHex, bool hex,
                              const TLogHeader& header, bool append) {
  std::vector<std::unique_ptr<TIOBuffer>> taken;
  {
    std::lock_guard guard(lock_);
    while (auto entry = log_.Pop()) taken.push_back(std::move(entry));
  }
  std::vector<const TLogBuffer*> entries;
  // Entries enter the log only through AddLogEntry, as TLogBuffer, so the downcast holds.
  for (const auto& entry : taken) entries.push_back(static_cast<const TLogBuffer*>(entry.get()));
  return WriteTextFile(name, FormatLog(header, entries, allHex, hex), append);
}

int32_t TZlTraceLog::DumpLog(const std::filesystem::path& name, bool allHex, bool hex,
                             const TLogHeader& header) {
  return WriteLog(name, allHex, hex, header, false);
}

int32_t TZlTraceLog::AppendLog(const std::filesystem::path& name, bool allHex, bool hex,
                               const TLogHeader& header) {
  return WriteLog(name, allHex, hex, header, true);
}

}  // namespace portlib
