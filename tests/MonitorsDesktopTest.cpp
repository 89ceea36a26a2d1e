// The desktop of several monitors itself: the tests that run on it are only as good as its layout.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/fixtures/Monitors.h"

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

TEST(MonitorsDesktop, TellsTheTestItsXDisplay) {
    // A test may start a plain X program of its own there, beneath Wine's windows.
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display[0], ':');
}

}  // namespace
