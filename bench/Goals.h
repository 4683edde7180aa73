// The speed goals the benchmarks are held to, each a ratio of two benchmarks' real times in the
// same run (the same machine, the same moment, the same pixels), and the summary that `make
// bench` prints under the Google Benchmark table: each goal with its figure and "met" or
// "missed". A new goal is one more line in kGoals (Goals.cpp).
#pragma once

#include <map>
#include <string>

namespace bench {

struct Goal {
    const char* name;
    const char* numerator;  // full benchmark names, as the table prints them
    const char* denominator;
    double limit;  // met when numerator / denominator <= limit
};

// Seconds per iteration of each benchmark that ran without an error, by name.
using Timings = std::map<std::string, double>;

// One line per goal whose benchmarks both ran; a goal with only one of them names the missing one.
std::string GoalSummary(const Timings& timings);

}  // namespace bench
