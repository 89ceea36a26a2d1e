// Windows stay where the user can reach them: one whose title bar would open off every monitor's work
// area, or is left on a monitor that went, is brought into the nearest work area; the other forms open
// on the monitor of the main window, where the user works.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/frmAbout.h"
#include "capture/frmSetTime.h"
#include "output/frmFile.h"
#include "output/frmView.h"
#include "platform/Numbers.h"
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
    RECT place, placed;  // where the window is asked for; where it opens, or goes after the monitors changed
};

const std::vector<RECT> kThree = {{0, 0, 1920, 1040}, {-1280, 200, 0, 1224}, {400, -768, 1424, 0}};
const std::vector<RECT> kOne = {{0, 0, 1920, 1040}};

const Rule kRules[] = {
    {"inside_the_primary", kThree, {67, 108, 415, 304}, {67, 108, 415, 304}},
    {"inside_the_left_monitor", kThree, {-900, 300, -500, 600}, {-900, 300, -500, 600}},
    // Partly off, or across monitors, with its title bar where the mouse can take it: where the layout put it.
    {"past_the_primary_bottom", kThree, {500, 1000, 800, 1100}, {500, 1000, 800, 1100}},
    {"past_a_small_primary", {{0, 0, 320, 240}}, {67, 108, 415, 304}, {67, 108, 415, 304}},
    {"across_two_monitors", kThree, {-100, 300, 200, 500}, {-100, 300, 200, 500}},
    {"past_the_primary_right", kOne, {1800, 300, 2100, 500}, {1800, 300, 2100, 500}},
    // Its body on a monitor, but not its title bar, or too little of it to take hold of: brought in.
    {"title_bar_above_the_primary", kOne, {500, -100, 800, 200}, {500, 0, 800, 300}},
    {"a_sliver_of_title_bar", kOne, {-295, 300, 5, 500}, {0, 300, 300, 500}},
    // On no monitor at all (its monitor was removed): into the nearest, by the shortest way.
    {"left_of_every_monitor", kOne, {-900, 300, -500, 600}, {0, 300, 400, 600}},
    {"below_the_left_monitor", kThree, {-900, 1300, -500, 1500}, {-900, 1024, -500, 1224}},
    {"above_every_monitor", kThree, {900, -1000, 1200, -900}, {900, -768, 1200, -668}},
};

class WorkAreaRule : public testing::TestWithParam<Rule> {};

TEST_P(WorkAreaRule, AWindowStaysWhereItsTitleBarCanBeReachedAndIsBroughtInWhereNot) {
    const Rule& r = GetParam();
    platform::SimulateWorkAreas(&r.areas);
    const RECT placed = platform::WithinReach(r.place);
    platform::SimulateWorkAreas(nullptr);
    EXPECT_TRUE(EqualRect(&placed, &r.placed)) << Text(placed);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkAreaRule, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<Rule>& i) { return std::string(i.param.name); });

TEST(WorkAreaRule, AWindowLargerThanTheWorkAreaShowsItsTopLeft) {
    const std::vector<RECT> small = {{-200, 0, 0, 150}};
    platform::SimulateWorkAreas(&small);
    const RECT opened = platform::WithinReach({50, 60, 450, 360});
    platform::SimulateWorkAreas(nullptr);
    EXPECT_EQ(opened.left, -200);
    EXPECT_EQ(opened.top, 0);
    EXPECT_EQ(opened.right - opened.left, 400) << "moved, not sized";
    EXPECT_EQ(opened.bottom - opened.top, 300);
}

// Each form other than the main window as it is loaded, and its stored place.
struct Opened : test::NamedRow {
    HWND (*load)();
    const platform::FormSpec& design;
};

const Opened kForms[] = {
    {"save_as", [] { return platform::Load<frmFile>().hWnd(); }, layout::frmFile.form},
    {"timer_dialog", [] { return platform::Load<frmSetTime>().hWnd(); }, layout::frmSetTime.form},
    {"preview", [] { return platform::Load<frmView>().hWnd(); }, layout::frmView.form},
    {"about_box", [] { return platform::Load<frmAbout>().hWnd(); }, layout::frmAbout.form},
};

// Whether `r` lies inside `a` along each axis where it fits, and starts at its top-left edge where not.
void ExpectKeptIn(const RECT& a, const RECT& r) {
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

RECT PlaceOf(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

class WorkAreaOpening : public testing::TestWithParam<Opened> {};

TEST_P(WorkAreaOpening, AFormWhoseStoredPlaceIsOffTheWorkAreaOpensInsideIt) {
    platform::Load<frmCapture>();
    // A work area too small for the stored place of every form, at both DPIs.
    const std::vector<RECT> small = {{0, 0, 300, 260}};
    platform::SimulateWorkAreas(&small);
    const HWND w = GetParam().load();
    platform::SimulateWorkAreas(nullptr);
    ASSERT_NE(w, nullptr);
    ExpectKeptIn(small[0], PlaceOf(w));
}

INSTANTIATE_TEST_SUITE_P(Forms, WorkAreaOpening, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<Opened>& i) { return std::string(i.param.name); });

// The monitor the main window is moved onto, left of a primary of 1024 x 768: roomy enough for every
// form at its stored place, or too small for some at 144 DPI.
struct Beside : test::NamedRow {
    RECT monitor;
};
const Beside kMonitors[] = {{"roomy", {-1280, 200, 0, 1224}}, {"small", {-500, 100, 0, 460}}};

class WorkAreaBesideTheMainWindow : public testing::TestWithParam<std::tuple<Opened, Beside>> {};

TEST_P(WorkAreaBesideTheMainWindow, AFormOpensAtItsStoredPlaceFromTheTopLeftOfTheMainWindowsMonitor) {
    const auto& [form, beside] = GetParam();
    const RECT& m = beside.monitor;
    const std::vector<RECT> monitors = {{0, 0, 1024, 768}, m};
    platform::SimulateWorkAreas(&monitors);
    const HWND main = platform::Load<frmCapture>().hWnd();
    SetWindowPos(main, nullptr, m.left + 10, m.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const HWND w = form.load();
    platform::SimulateWorkAreas(nullptr);
    ASSERT_NE(w, nullptr);
    const platform::Form* f = platform::LoadedForms().back();
    ASSERT_EQ(f->hWnd(), w);
    const double twipsPerPixel = 1440.0 / f->Dpi();
    const LONG left = m.left + platform::RoundEven(form.design.place.left / twipsPerPixel);
    const LONG top = m.top + platform::RoundEven(form.design.place.top / twipsPerPixel);
    const RECT r = PlaceOf(w);
    if (left + (r.right - r.left) <= m.right && top + (r.bottom - r.top) <= m.bottom) {
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, top);
    } else {
        ExpectKeptIn(m, r);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, WorkAreaBesideTheMainWindow,
                         testing::Combine(testing::ValuesIn(kForms), testing::ValuesIn(kMonitors)),
                         [](const testing::TestParamInfo<std::tuple<Opened, Beside>>& i) {
                             return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name;
                         });

// The main window: at its stored place while its title bar can be reached, else brought in.
TEST(WorkAreaOpening, TheMainWindowStaysAtItsStoredPlaceWhereItsTitleBarCanBeReached) {
    const std::vector<RECT> small = {{0, 0, 300, 260}};
    platform::SimulateWorkAreas(&small);
    const HWND w = platform::Load<frmCapture>().hWnd();
    platform::SimulateWorkAreas(nullptr);
    ASSERT_NE(w, nullptr);
    const double twipsPerPixel = 1440.0 / platform::Loaded<frmCapture>()->Dpi();
    const RECT r = PlaceOf(w);
    EXPECT_EQ(r.left, platform::RoundEven(layout::frmCapture.form.place.left / twipsPerPixel));
    EXPECT_EQ(r.top, platform::RoundEven(layout::frmCapture.form.place.top / twipsPerPixel));
    EXPECT_GT(r.right, small[0].right) << "reaches past the work area, and stays";
}

TEST(WorkAreaOpening, TheMainWindowOnNoWorkAreaIsBroughtIntoTheNearest) {
    const std::vector<RECT> away = {{-900, 0, -100, 600}};
    platform::SimulateWorkAreas(&away);
    const HWND w = platform::Load<frmCapture>().hWnd();
    platform::SimulateWorkAreas(nullptr);
    ASSERT_NE(w, nullptr);
    ExpectKeptIn(away[0], PlaceOf(w));
}

}  // namespace
