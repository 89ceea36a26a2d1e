#include "bench/Bench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Program.h"
#include "platform/Runtime.h"
#include "resources/Layouts.h"

namespace bench {

std::vector<Case>& Cases() {
    // A local static is built on first call, so a Registrar in another source file can add to the
    // list whatever order the files' static objects are initialized in.
    static std::vector<Case> cases;
    return cases;
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MedianOf(std::vector<double> t) {
    if (t.empty()) return 0;
    std::sort(t.begin(), t.end());
    // An even count gives the upper of the two middle values: four samples yield the third
    // smallest.
    return t[t.size() / 2];
}

double Median(const std::function<void()>& f, int reps) {
    f();
    std::vector<double> t;
    for (int i = 0; i < reps; ++i) t.push_back(Seconds(f));
    return MedianOf(t);
}

Pair MedianPair(const std::function<void()>& ours, const std::function<void()>& baseline, int reps) {
    ours();
    baseline();
    std::vector<double> a, b;
    for (int i = 0; i < reps; ++i) {
        // Which goes first alternates, so neither always follows the other's leftovers.
        if (i % 2) {
            a.push_back(Seconds(ours));
            b.push_back(Seconds(baseline));
        } else {
            b.push_back(Seconds(baseline));
            a.push_back(Seconds(ours));
        }
    }
    return {MedianOf(a), MedianOf(b)};
}

void Report(const std::string& key, const std::string& what, double ours, const std::string& baselineWhat,
            double baseline, double target, const std::string& unit) {
    std::printf("row\t%s\t%s\t%.9g\t%s\t%.9g\t%g\t%s\n", key.c_str(), what.c_str(), ours, baselineWhat.c_str(),
                baseline, target, unit.c_str());
    // Flushed per row, so finished rows get out even if a later benchmark ends the process.
    std::fflush(stdout);
}

}  // namespace bench

int main(int argc, char** argv) {
    platform::InitApplication(layout::kProgram);
    // With arguments, only the benchmarks whose names contain one of them run.
    for (const bench::Case& c : bench::Cases()) {
        bool chosen = argc == 1;
        // The match is by substring and case-sensitive: the argument Capture also picks
        // CaptureSave.
        for (int i = 1; i < argc; ++i) chosen = chosen || std::strstr(c.name, argv[i]) != nullptr;
        if (chosen) c.run();
    }
    return 0;
}
