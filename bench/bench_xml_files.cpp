// Loading and saving a system file of 128 units with 4 connections each, against a bare parse
// and serialise of the same bytes by the XML library. The document's load reads every value
// with its checks, builds and hands over 128 unit models (configuration texts parsed), and its
// save writes them back; the bare run only parses and serialises. Both work from and to memory,
// so the ratio is the document's own cost; the file variants add the read, and the write through
// a temporary file flushed to disk and renamed, and are shown for information.
// Goal: load and save at most 3 times the bare parse and serialise. Measure in a Release build
// without sanitizers; the ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "files/xml_config_document.h"
#include "files/xml_file_text.h"
#include "goals.h"
#include "plain_system_tree.h"
#include "sample_system.h"

namespace {

using files::TXMLConfigDocument;
using filestest::PlainSystemTree;

constexpr int kUnits = 128;
constexpr int kConnectionsPerUnit = 4;
constexpr const char* kPassword = "secret1";
constexpr double kGoal = 3;

const std::string& SystemFileText() {
  static const std::string text = [] {
    PlainSystemTree tree;
    tree.settings.SecurityMode = 2;
    tree.settings.Password = kPassword;
    tree.settings.SystemAddress = 4660;
    tree.settings.Encryption = 2;
    for (int i = 1; i <= kUnits; ++i) bench::AddSampleUnit(tree, i, kUnits, kConnectionsPerUnit);
    TXMLConfigDocument document;
    document.SystemFile = true;
    document.NewDocument();
    if (!document.SaveSystem(tree)) std::abort();
    return document.SaveToText();
  }();
  return text;
}

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    // A folder of this run's own: two runs at once must not remove each other's files.
    auto path = std::filesystem::temp_directory_path() /
                ("k762-bench-xml-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void BM_DocumentLoadAndSave(benchmark::State& state) {
  const std::string& text = SystemFileText();
  for (auto _ : state) {
    TXMLConfigDocument document;
    PlainSystemTree tree;
    tree.passwords.push_back(kPassword);
    std::string error;
    if (!document.LoadFromText(text, error) || !document.LoadFile(tree)) std::abort();
    document.SystemFile = true;
    document.ClearDocument();
    if (!document.NewDocument() || !document.SaveSystem(tree)) std::abort();
    benchmark::DoNotOptimize(document.SaveToText());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_BareParseAndSerialise(benchmark::State& state) {
  const std::string& text = SystemFileText();
  for (auto _ : state) {
    pugi::xml_document document;
    std::string error;
    if (!files::ParseConfigurationText(text, document, error)) std::abort();
    benchmark::DoNotOptimize(files::SerialiseConfiguration(document));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The system file on disk, written once.
const std::filesystem::path& SourceFile() {
  static const std::filesystem::path source = [] {
    const auto path = BenchFolder() / "source.762S";
    TXMLConfigDocument writer;
    std::string error;
    if (!writer.LoadFromText(SystemFileText(), error)) std::abort();
    writer.SaveToFile(path);
    return path;
  }();
  return source;
}

void BM_DocumentOpenAndSaveFile(benchmark::State& state) {
  const auto& source = SourceFile();
  const auto target = BenchFolder() / "target.762S";
  for (auto _ : state) {
    TXMLConfigDocument document;
    PlainSystemTree tree;
    tree.passwords.push_back(kPassword);
    if (!document.OpenSystemFile(source, tree) || !document.SaveSystemFile(target, tree))
      std::abort();
  }
}

void BM_BareLoadAndSaveFile(benchmark::State& state) {
  const auto& source = SourceFile();
  const auto target = BenchFolder() / "bare.762S";
  for (auto _ : state) {
    pugi::xml_document document;
    if (!document.load_file(source.c_str())) std::abort();
    if (!document.save_file(target.c_str(), "  ", pugi::format_indent, pugi::encoding_utf8))
      std::abort();
  }
}

#define K762_REPEATED(b) \
  BENCHMARK(b)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
K762_REPEATED(BM_BareParseAndSerialise);
K762_REPEATED(BM_DocumentLoadAndSave);
K762_REPEATED(BM_BareLoadAndSaveFile)->UseRealTime();
K762_REPEATED(BM_DocumentOpenAndSaveFile)->UseRealTime();

// Keeps the median time per iteration of every benchmark, to print the ratios: processor time
// where the work stays in memory (steadier on a busy machine), real time where files are written.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (run.aggregate_name != "median") continue;
      const bool realTime = run.run_name.time_type.find("real_time") != std::string::npos;
      times[run.run_name.function_name] =
          realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    }
  }
  bool Has(const std::string& slow, const std::string& fast) const {
    return times.contains(slow) && times.contains(fast) && times.at(fast) > 0;
  }
  double Ratio(const std::string& slow, const std::string& fast) const {
    return times.at(slow) / times.at(fast);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  const std::string file =
      std::to_string(kUnits) + " units, " + std::to_string(SystemFileText().size()) + " bytes";
  if (reporter.Has("BM_DocumentLoadAndSave", "BM_BareParseAndSerialise"))
    bench::Measured(file + ": load and save / bare parse and serialise",
                    reporter.Ratio("BM_DocumentLoadAndSave", "BM_BareParseAndSerialise"),
                    bench::Goal::AtMost, kGoal);
  if (reporter.Has("BM_DocumentOpenAndSaveFile", "BM_BareLoadAndSaveFile"))
    bench::Informed(file + ", with the files: open and save / bare load and save",
                    reporter.Ratio("BM_DocumentOpenAndSaveFile", "BM_BareLoadAndSaveFile"));
  return bench::Finish();
}
