#pragma once
// A small benchmark runner: each benchmark times our code beside a baseline measured in the
// same run and prints both with their ratio. Nothing here asserts on time.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Case {
    const char* name;
    void (*run)();
};
std::vector<Case>& Cases();

struct Registrar {
    Registrar(const char* name, void (*run)()) { Cases().push_back({name, run}); }
};

double Seconds(const std::function<void()>& f);
double MedianOf(std::vector<double> t);
// Median seconds per call over `reps` calls, after one warm-up call.
double Median(const std::function<void()>& f, int reps);

// Our figure and the baseline it is held against, timed in turns: `reps` rounds, each running
// both once, so that whatever else the machine does weighs on both alike. Medians in seconds.
struct Pair {
    double ours, baseline;
};
Pair MedianPair(const std::function<void()>& ours, const std::function<void()>& baseline, int reps);

// One row of the table scripts/bench.sh prints, as a tab-separated line it collects:
// row, key, what we measured, ours, what the baseline is, baseline, target ratio, unit.
// Times are seconds; "us" or "ms" says how to show them, "MB" marks bytes.
void Report(const std::string& key, const std::string& what, double ours, const std::string& baselineWhat,
            double baseline, double target, const std::string& unit = "ms");

}  // namespace bench

#define VISTREL_BENCH(fn)                                   \
    static void fn();                                       \
    static const bench::Registrar fn##_registrar(#fn, fn);  \
    static void fn()
