#include "bench/Bench.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Runtime.h"

namespace bench {

std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}

double Median(const std::function<void()>& f, int reps) {
    f();
    std::vector<double> t;
    for (int i = 0; i < reps; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void Report(const std::string& name, double ours, double baseline, double target, const std::string& unit) {
    const double scale = unit == "us" ? 1e6 : 1e3;
    std::printf("%-40s ours %10.3f %s   baseline %10.3f %s   ratio %6.3f   (target <= %.2f)\n", name.c_str(),
                ours * scale, unit.c_str(), baseline * scale, unit.c_str(), baseline > 0 ? ours / baseline : 0.0,
                target);
    std::fflush(stdout);
}

}  // namespace bench

int main(int argc, char** argv) {
    platform::InitApplication();
    for (const bench::Case& c : bench::Cases()) {
        if (argc > 1 && std::strstr(c.name, argv[1]) == nullptr) continue;
        c.run();
    }
    return 0;
}
