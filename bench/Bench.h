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

// Median seconds per call over `reps` calls, after one warm-up call.
double Median(const std::function<void()>& f, int reps);

// Prints "name: ours X ms, baseline Y ms, ratio R (target T)".
void Report(const std::string& name, double ours, double baseline, double target, const std::string& unit = "ms");

}  // namespace bench

#define VISTREL_BENCH(fn)                                   \
    static void fn();                                       \
    static const bench::Registrar fn##_registrar(#fn, fn);  \
    static void fn()
