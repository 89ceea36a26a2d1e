// A monitor that goes while windows stand on it: each is brought to a monitor that exists, and the
// windows on the others stay where they are.
#include <gtest/gtest.h>

#include <string>

#include "capture/frmSetTime.h"
#include "output/frmView.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/Monitors.h"

namespace {

struct Shown : test::NamedRow {
    HWND (*show)(frmCapture& f);
};

const Shown kWindows[] = {
    // Counting down: the main window shows the seconds in its caption.
    {"main_window_counting_down",
     [](frmCapture& f) {
         timerSeconds = 30;
         timerOn = true;
         f.M_CAPTURE_Click();
         return f.hWnd();
     }},
    {"timer_dialog",
     [](frmCapture& f) {
         f.M_O_TIMER_Click();
         return platform::Loaded<frmSetTime>()->hWnd();
     }},
    {"preview",
     [](frmCapture& f) {
         test::Drag(f, 10, 10, 200, 120);
         f.cmdView_Click();
         return platform::Loaded<frmView>()->hWnd();
     }},
};

class MonitorsRemoved : public testing::TestWithParam<Shown> {};

TEST_P(MonitorsRemoved, AWindowOnTheMonitorThatWentComesToTheNearestAndOneOnAnotherStays) {
    const std::vector<RECT> asked = test::AskedMonitors();
    ASSERT_GE(asked.size(), 3u);
    frmCapture& f = test::StartMainWindow();
    const HWND w = GetParam().show(f);
    ASSERT_NE(w, nullptr);
    test::Settle(100);
    RECT before{};
    GetWindowRect(w, &before);
    const int width = before.right - before.left, height = before.bottom - before.top;
    // Wholly on the left monitor, then that monitor goes: the primary and the one above stay.
    const RECT& left = asked[1];
    SetWindowPos(w, nullptr, left.left + 100, left.top + 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The main window stays on the primary, unless it is the one moved.
    const HWND other = w == f.hWnd() ? nullptr : f.hWnd();
    if (other) SetWindowPos(other, nullptr, 700, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    test::Settle(100);
    const std::vector<RECT> remaining = {asked[0], asked[2]};
    platform::SimulateWorkAreas(&remaining);
    // The system tells every top-level window, sent from its own thread.
    SendMessageW(w, WM_DISPLAYCHANGE, 32, MAKELPARAM(asked[0].right, asked[0].bottom));
    if (other) SendMessageW(other, WM_DISPLAYCHANGE, 32, MAKELPARAM(asked[0].right, asked[0].bottom));
    platform::SimulateWorkAreas(nullptr);
    test::Settle(100);

    RECT after{};
    GetWindowRect(w, &after);
    EXPECT_EQ(after.right - after.left, width) << "moved, not sized";
    EXPECT_EQ(after.bottom - after.top, height);
    // The nearest is the primary, which the left monitor touched: the window stands at its left edge.
    EXPECT_EQ(after.left, asked[0].left);
    EXPECT_EQ(after.top, left.top + 150);
    EXPECT_LE(after.bottom, asked[0].bottom);
    if (other) {
        RECT stays{};
        GetWindowRect(other, &stays);
        EXPECT_EQ(stays.left, 700);
        EXPECT_EQ(stays.top, 300);
    }
    timerOn = false;
}

INSTANTIATE_TEST_SUITE_P(Windows, MonitorsRemoved, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Shown>& i) { return std::string(i.param.name); });

}  // namespace
