/*
 * Keeps the values the benchmarks note in one process-wide list, in the order each name was first
 * noted, and the reasons of failed runs in a second list. It then prints both and turns them into
 * an exit status. Measured and Informed both go through Note, which replaces an entry of the same
 * name where it stands. Failed adds a reason, and its State overload also marks the benchmark.
 * Finish reads both lists without clearing them, so it belongs after every benchmark has run.
 */
#include "goals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace bench {
namespace {

// A value with no goal is for information; its bound is then 0 and is never read.
struct Noted {
  std::string name;
  double value;
  std::optional<Goal> goal;  // none: for information
  double bound;
  std::string unit;
};

// Function-local statics, so the lists exist on first use whatever order static objects are built
// in.
std::vector<Noted>& Values() {
  static std::vector<Noted> values;
  return values;
}

std::vector<std::string>& Failures() {
  static std::vector<std::string> failures;
  return failures;
}

void Note(Noted noted) {
  std::vector<Noted>& values = Values();
  const auto same = std::ranges::find(values, noted.name, &Noted::name);
  if (same != values.end())
    *same = std::move(noted);
  else
    values.push_back(std::move(noted));
}

// Needs a goal, which Finish checks for first. With value 10 and bound 10, AtMost and AtLeast are
// met and Below is missed.
bool Met(const Noted& noted) {
  switch (*noted.goal) {
    case Goal::AtMost: return noted.value <= noted.bound;
    case Goal::Below: return noted.value < noted.bound;
    case Goal::AtLeast: return noted.value >= noted.bound;
  }
  return false;
}

const char* Words(Goal goal) {
  switch (goal) {
    case Goal::AtMost: return "at most";
    case Goal::Below: return "below";
    case Goal::AtLeast: return "at least";
  }
  return "";
}

std::string WithUnit(const std::string& number, const std::string& unit) {
  if (unit.empty()) return number;
  // A percent sign follows with no space, giving "12.500%", while other units give "3.000 ms".
  return number + (unit == "%" ? "" : " ") + unit;
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

void Measured(const std::string& name, double value, Goal goal, double bound,
              const std::string& unit) {
  Note({name, value, goal, bound, unit});
}

void Informed(const std::string& name, double value, const std::string& unit) {
  Note({name, value, std::nullopt, 0, unit});
}

void Failed(benchmark::State& state, const std::string& why) {
  state.SkipWithError(why.c_str());
  Failed(why);
}

void Failed(const std::string& why) { Failures().push_back(why); }

int Finish() {
  int goals = 0;
  int missed = 0;
  std::printf("\n");
  for (const Noted& noted : Values()) {
    const std::string value = WithUnit(Formatted("%.3f", noted.value), noted.unit);
    if (!noted.goal) {
      std::printf("%s: %s (for information)\n", noted.name.c_str(), value.c_str());
      continue;
    }
    // Counts only values with a goal, which decides whether success reads "every goal met" or "no
    // goal".
    ++goals;
    const bool met = Met(noted);
    if (!met) ++missed;
    std::printf("%s: %s (goal: %s %s)%s\n", noted.name.c_str(), value.c_str(), Words(*noted.goal),
                WithUnit(Formatted("%g", noted.bound), noted.unit).c_str(),
                met ? "" : " MISSED");
  }
  for (const std::string& why : Failures()) std::printf("failed: %s\n", why.c_str());
  if (missed == 0 && Failures().empty()) {
    std::printf(goals > 0 ? "every goal met\n" : "nothing failed (no goal)\n");
    return 0;
  }
  // With 1 missed goal and 2 failures this prints "1 goal missed, 2 failures".
  std::printf("%d goal%s missed, %zu failure%s\n", missed, missed == 1 ? "" : "s",
              Failures().size(), Failures().size() == 1 ? "" : "s");
  return 1;
}

}  // namespace bench
