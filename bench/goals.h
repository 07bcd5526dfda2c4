#pragma once
// How every benchmark ends: the values it measured printed beside their goals, and an exit status
// that tells whether each goal was met, so that a script running the benchmarks sees a missed one.

#include <string>

namespace benchmark {
class State;
}  // namespace benchmark

namespace bench {

// How a measured value must stand to its goal.
enum class Goal { AtMost, Below, AtLeast };

// Notes a value measured against its goal, in the unit given ("ms", "MB", "%"; empty for a
// ratio). A value noted again under the same name replaces the earlier one.
void Measured(const std::string& name, double value, Goal goal, double bound,
              const std::string& unit = {});
// Notes a value shown for information only.
void Informed(const std::string& name, double value, const std::string& unit = {});
// A run that could not measure: the benchmark is marked with the reason, and the run fails.
void Failed(benchmark::State& state, const std::string& why);
void Failed(const std::string& why);

// Prints every value noted, in the order noted, each with its goal and whether it was met, and
// the failures; returns the exit status: 0 when every goal was met and nothing failed, else 1.
int Finish();

}  // namespace bench
