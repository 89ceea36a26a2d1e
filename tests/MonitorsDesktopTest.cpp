// The desktop of several monitors itself: the tests that run on it are only as good as its layout.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/fixtures/Monitors.h"
#include "tests/fixtures/Neighbour.h"

namespace {

TEST(MonitorsDesktop, IsTheLayoutTheTestCommandAskedFor) {
    const std::vector<RECT> asked = test::AskedMonitors();
    ASSERT_GE(asked.size(), 2u) << "this suite runs on the several-monitor desktop of scripts/test.sh";
    std::vector<test::Monitor> expected;
    // No taskbar or panel runs there: each work area is its whole monitor.
    for (size_t i = 0; i < asked.size(); ++i) expected.push_back({asked[i], asked[i], i == 0});
    EXPECT_EQ(test::SystemMonitors(), expected);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), static_cast<int>(asked.size()));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), asked[0].right - asked[0].left);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), asked[0].bottom - asked[0].top);
}

TEST(MonitorsDesktop, HasANegativeOriginAndCornersNoMonitorCovers) {
    const std::vector<RECT> asked = test::AskedMonitors();
    ASSERT_GE(asked.size(), 2u);
    const RECT v = test::VirtualScreen();
    EXPECT_LT(v.left, 0);
    EXPECT_LT(v.top, 0);
    int uncovered = 0;
    for (POINT corner : {POINT{v.left, v.top}, POINT{v.right - 1, v.top}, POINT{v.left, v.bottom - 1},
                         POINT{v.right - 1, v.bottom - 1}})
        uncovered += !test::OnAMonitor(asked, corner.x, corner.y);
    EXPECT_GE(uncovered, 2);
}

TEST(MonitorsDesktop, NeighbourPaintsThePatternOnEveryMonitor) {
    ASSERT_GE(test::AskedMonitors().size(), 2u);
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    const RECT v = test::VirtualScreen();
    const RECT whole = test::Neighbour::WholeScreen();
    EXPECT_TRUE(EqualRect(&v, &whole));
    const RECT place = neighbour.place();
    EXPECT_TRUE(EqualRect(&place, &v));
    // What no monitor shows is not the neighbour's to paint: only the monitors are compared here.
    const test::Pixels screen = test::OnScreen(v);
    const std::vector<RECT> monitors = test::MonitorPlaces();
    int wrong = 0, compared = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (test::OnAMonitor(monitors, v.left + x, v.top + y)) {
                ++compared;
                wrong += (screen.at(x, y) & 0xFFFFFF) != test::PatternPixel(v.left + x, v.top + y);
            }
    EXPECT_EQ(wrong, 0);
    long area = 0;
    for (const RECT& m : monitors) area += (m.right - m.left) * (m.bottom - m.top);
    EXPECT_EQ(compared, area);
}

TEST(MonitorsDesktop, TellsTheTestItsXDisplay) {
    // A test may start a plain X program of its own there, beneath Wine's windows.
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display[0], ':');
}

}  // namespace
