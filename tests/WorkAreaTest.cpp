// Windows stay where the user can reach them: one that would open off every monitor's work area, or is
// left on a monitor that went, is brought into the nearest work area.
#include <gtest/gtest.h>

#include <string>

#include "app/frmAbout.h"
#include "capture/frmSetTime.h"
#include "output/frmView.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/Monitors.h"

namespace {

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

struct Rule : test::NamedRow {
    std::vector<RECT> areas;
    RECT place, opened, kept;  // where the window opens; where it goes after the monitors changed
};

const std::vector<RECT> kThree = {{0, 0, 1920, 1040}, {-1280, 200, 0, 1224}, {400, -768, 1424, 0}};

const Rule kRules[] = {
    {"inside_the_primary", kThree, {67, 108, 415, 304}, {67, 108, 415, 304}, {67, 108, 415, 304}},
    {"inside_the_left_monitor", kThree, {-900, 300, -500, 600}, {-900, 300, -500, 600}, {-900, 300, -500, 600}},
    {"past_the_primary_bottom", kThree, {500, 1000, 800, 1100}, {500, 940, 800, 1040}, {500, 1000, 800, 1100}},
    {"past_a_small_primary", {{0, 0, 320, 240}}, {67, 108, 415, 304}, {0, 44, 348, 240}, {67, 108, 415, 304}},
    {"across_two_monitors", kThree, {-100, 300, 200, 500}, {0, 300, 300, 500}, {-100, 300, 200, 500}},
    // On no monitor at all (its monitor was removed): into the nearest, by the shortest way.
    {"left_of_every_monitor", {{0, 0, 1920, 1040}}, {-900, 300, -500, 600}, {0, 300, 400, 600}, {0, 300, 400, 600}},
    {"below_the_left_monitor", kThree, {-900, 1300, -500, 1500}, {-900, 1024, -500, 1224}, {-900, 1024, -500, 1224}},
    {"above_every_monitor", kThree, {900, -1000, 1200, -900}, {900, -768, 1200, -668}, {900, -768, 1200, -668}},
};

class WorkAreaRule : public testing::TestWithParam<Rule> {};

TEST_P(WorkAreaRule, OpensWithinAWorkAreaAndKeepsAWindowThatIsStillOnOne) {
    const Rule& r = GetParam();
    platform::SimulateWorkAreas(&r.areas);
    const RECT opened = platform::OpenWithinWorkArea(r.place), kept = platform::KeepOnAWorkArea(r.place);
    platform::SimulateWorkAreas(nullptr);
    EXPECT_TRUE(EqualRect(&opened, &r.opened)) << Text(opened);
    EXPECT_TRUE(EqualRect(&kept, &r.kept)) << Text(kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkAreaRule, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<Rule>& i) { return std::string(i.param.name); });

TEST(WorkAreaRule, AWindowLargerThanTheWorkAreaShowsItsTopLeft) {
    const std::vector<RECT> small = {{-200, 0, 0, 150}};
    platform::SimulateWorkAreas(&small);
    const RECT opened = platform::OpenWithinWorkArea({50, 60, 450, 360});
    platform::SimulateWorkAreas(nullptr);
    EXPECT_EQ(opened.left, -200);
    EXPECT_EQ(opened.top, 0);
    EXPECT_EQ(opened.right - opened.left, 400) << "moved, not sized";
    EXPECT_EQ(opened.bottom - opened.top, 300);
}

// Each form as it is loaded, and where it stands then.
struct Opened : test::NamedRow {
    HWND (*load)();
};

const Opened kForms[] = {
    {"main_window", [] { return platform::Load<frmCapture>().hWnd(); }},
    {"timer_dialog", [] { return platform::Load<frmSetTime>().hWnd(); }},
    {"preview", [] { return platform::Load<frmView>().hWnd(); }},
    {"about_box", [] { return platform::Load<frmAbout>().hWnd(); }},
};

class WorkAreaOpening : public testing::TestWithParam<Opened> {};

TEST_P(WorkAreaOpening, AFormWhoseStoredPlaceIsOffTheWorkAreaOpensInsideIt) {
    if (std::string(GetParam().name) != "main_window") platform::Load<frmCapture>();
    // A work area too small for the stored place of every form, at both DPIs.
    const std::vector<RECT> small = {{0, 0, 300, 260}};
    platform::SimulateWorkAreas(&small);
    const HWND w = GetParam().load();
    platform::SimulateWorkAreas(nullptr);
    ASSERT_NE(w, nullptr);
    RECT r{};
    GetWindowRect(w, &r);
    const RECT& a = small[0];
    if (r.right - r.left <= a.right - a.left) {
        EXPECT_GE(r.left, a.left);
        EXPECT_LE(r.right, a.right);
    } else {
        EXPECT_EQ(r.left, a.left);
    }
    if (r.bottom - r.top <= a.bottom - a.top) {
        EXPECT_GE(r.top, a.top);
        EXPECT_LE(r.bottom, a.bottom);
    } else {
        EXPECT_EQ(r.top, a.top);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, WorkAreaOpening, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<Opened>& i) { return std::string(i.param.name); });

}  // namespace
