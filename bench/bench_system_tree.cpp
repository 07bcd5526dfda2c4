// A system file of 128 units (4 connections each) opened into the system tree, against the files
// layer's own load of the same file into plain objects, and the memory the opened system adds to
// the empty tree. The tree builds a unit's page the first time it is shown, so opening a system
// costs its unit models and nodes, not 128 pages of controls.
// Goals: the tree's open at most 4 times the files layer's load; less than 64 MB more than the
// empty window. Measure in a Release build without sanitizers; the results are printed at the end.
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/xml_config_document.h"
#include "goals.h"
#include "page_services.h"
#include "plain_system_tree.h"
#include "sample_system.h"
#include "ui/pages/system_settings_page.h"
#include "ui/system/system_tree.h"

namespace {

using Clock = std::chrono::steady_clock;
using filestest::PlainSystemTree;

constexpr int kUnits = 128;
constexpr int kConnectionsPerUnit = 4;
constexpr int kRuns = 15;
constexpr double kTimeGoal = 4;
constexpr double kMemoryGoalMB = 64;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The resident memory of this process.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

std::filesystem::path WriteSystemFile() {
  PlainSystemTree tree;
  tree.settings.SystemAddress = 4660;
  for (int i = 1; i <= kUnits; ++i) bench::AddSampleUnit(tree, i, kUnits, kConnectionsPerUnit);
  const auto file = std::filesystem::temp_directory_path() /
                    ("k762-bench-system-tree-" + std::to_string(::getpid()) + ".762S");
  if (!files::TXMLConfigDocument().SaveSystemFile(file, tree)) std::abort();
  return file;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double FilesLayerLoad(const std::filesystem::path& file) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    PlainSystemTree tree;
    const auto start = Clock::now();
    if (!files::TXMLConfigDocument().OpenSystemFile(file, tree)) std::abort();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  return Median(times);
}

// Each run opens the file into a new tree, as the files layer's runs load into new objects; the
// tree's making and going are not counted, as the plain objects' are not.
double TreeOpen(const ui::ProgramServices& services, const std::filesystem::path& file) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    ui::TFrame_SystemConfig settings;
    ui::TFrame_Connections tree(services, settings);
    const auto start = Clock::now();
    if (!tree.LoadSystemFile(file.string()) || tree.UnitCount() != kUnits) std::abort();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  return Median(times);
}

}  // namespace

// Widgets need a QApplication; without a display they are drawn offscreen.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const auto file = WriteSystemFile();
  model::NullUnitHost host;
  uitest::PageServices services(host);

  const double filesMs = FilesLayerLoad(file);
  double emptyMB = 0;
  double openedMB = 0;
  double treeMs = 0;
  {
    ui::TFrame_SystemConfig settings;
    ui::TFrame_Connections tree(services.services, settings);
    tree.show();
    QApplication::processEvents();
    emptyMB = ResidentMB();
    if (!tree.LoadSystemFile(file.string())) std::abort();
    QApplication::processEvents();
    openedMB = ResidentMB();
  }
  treeMs = TreeOpen(services.services, file);
  std::filesystem::remove(file);

  const std::string units = std::to_string(kUnits) + " units";
  bench::Informed(units + ", the files layer's load (median)", filesMs, "ms");
  bench::Informed(units + ", opened into the tree (median)", treeMs, "ms");
  bench::Measured("tree / files layer", treeMs / filesMs, bench::Goal::AtMost, kTimeGoal);
  bench::Measured("memory added by the opened system", openedMB - emptyMB, bench::Goal::Below,
                  kMemoryGoalMB, "MB");
  return bench::Finish();
}
