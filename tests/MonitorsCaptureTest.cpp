// Capturing, selecting, previewing and saving on a desktop of several monitors: the picture is the
// virtual screen, its pixel (0, 0) the virtual screen's top-left, black where no monitor shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "output/frmFile.h"
#include "output/frmView.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/Monitors.h"

namespace {

POINT Origin() {
    const RECT v = test::VirtualScreen();
    return {v.left, v.top};
}

// What the neighbour alone shows in the screen rectangle `r`: the pattern on a monitor, black elsewhere.
test::Pixels DesktopIn(const RECT& r) {
    const std::vector<RECT> monitors = test::MonitorPlaces();
    test::Pixels p{r.right - r.left, r.bottom - r.top, {}};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            p.data.push_back(test::OnAMonitor(monitors, x, y) ? test::PatternPixel(x, y) : 0);
    return p;
}

// Only the colour: the copy's top byte is the system's.
test::Pixels Colours(test::Pixels p) {
    for (uint32_t& v : p.data) v &= 0xFFFFFF;
    return p;
}

struct Place : test::NamedRow {
    RECT window;  // screen coordinates, on the default layout of scripts/env.sh
};

const Place kPlaces[] = {
    {"on_the_primary", {40, 30, 540, 430}},
    {"on_the_left_monitor", {-1100, 400, -600, 800}},
    {"across_the_left_seam", {-250, 300, 250, 700}},
    {"on_the_monitor_above", {600, -700, 1100, -300}},
    {"across_three_monitors_and_beyond", {-300, -200, 500, 500}},
};

class MonitorsCapture : public testing::TestWithParam<Place> {};

TEST_P(MonitorsCapture, CopiesEveryMonitorPixelForPixelBlackBetweenThemWithoutTheMainWindow) {
    ASSERT_GE(test::AskedMonitors().size(), 3u);
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    const RECT& w = GetParam().window;
    SetWindowPos(f.hWnd(), HWND_TOP, w.left, w.top, w.right - w.left, w.bottom - w.top, SWP_SHOWWINDOW);
    test::Settle(200);
    RECT at{};
    GetWindowRect(f.hWnd(), &at);
    ASSERT_TRUE(EqualRect(&at, &w)) << "the window stands where the case puts it: " << at.left << "," << at.top;

    f.M_CAPTURE_Click();
    EXPECT_TRUE(f.Visible());
    const RECT v = test::VirtualScreen();
    const test::Pixels image = test::Snapshot(f.picDisplay);
    ASSERT_EQ(image.width, v.right - v.left);
    ASSERT_EQ(image.height, v.bottom - v.top);
    EXPECT_TRUE(test::ShowsTheDesktop(image, Origin()));
}

INSTANTIATE_TEST_SUITE_P(Places, MonitorsCapture, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<Place>& i) { return std::string(i.param.name); });

// Accepts `path` in the Save-As dialog as the user would: typed over the text box, then OK.
test::ModalScript Accept(const std::wstring& path) {
    return test::ModalScript({[path] {
        frmFile& d = *platform::Loaded<frmFile>();
        d.txtFile.SetText(path);
        d.cmdOK_Click();
    }});
}

struct Selection : test::NamedRow {
    RECT outline;  // screen coordinates of the dragged corners
};

const Selection kSelections[] = {
    // Below the primary's bottom the seam's right side is on no monitor: black in the picture.
    {"across_the_left_seam_and_below_the_primary", {-120, 1020, 180, 1130}},
    {"across_the_left_seam", {-90, 240, 211, 341}},
    {"on_the_left_monitor", {-1200, 300, -900, 500}},
    {"across_the_seam_above", {350, -60, 520, 40}},
};

class MonitorsSelection : public testing::TestWithParam<Selection> {};

TEST_P(MonitorsSelection, IsPreviewedAndSavedPixelForPixel) {
    ASSERT_GE(test::AskedMonitors().size(), 3u);
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    f.M_CAPTURE_Click();
    const POINT o = Origin();
    const RECT& s = GetParam().outline;
    // Dragged towards the upper left, in the picture's pixels.
    test::Drag(f, s.right - o.x, s.bottom - o.y, s.left - o.x, s.top - o.y);
    ASSERT_EQ(f.chkAll.Value(), 0);
    const test::Pixels inside = DesktopIn({s.left + 1, s.top + 1, s.right, s.bottom});

    test::ClickAt(f.cmdView.hWnd(), 5, 5);  // the user presses ﾌﾟﾚﾋﾞｭｰ
    test::Settle(150);
    frmView* view = platform::Loaded<frmView>();
    ASSERT_NE(view, nullptr);
    test::WaitForScreenUpdate();
    EXPECT_EQ(Colours(test::Snapshot(*view)), inside) << "the preview's image";
    EXPECT_EQ(test::ClientPixels(view->hWnd()), inside) << "the preview on the screen";

    test::TempDir tmp;
    const std::wstring path = tmp / L"selection.bmp";
    auto script = Accept(path);
    f.M_F_SAVE_Click();
    ASSERT_TRUE(script.finished()) << "the dialog was not accepted";
    const test::Pixels saved = test::ReadBmp(path);
    EXPECT_EQ(saved.width, inside.width);
    EXPECT_EQ(saved.height, inside.height);
    EXPECT_TRUE(Colours(saved) == inside) << test::Differences(Colours(saved), inside).size() << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorsSelection, testing::ValuesIn(kSelections),
                         [](const testing::TestParamInfo<Selection>& i) { return std::string(i.param.name); });

// Xinerama cannot change its layout while it runs; the size the tests simulate stands in for the
// desktop before or after a monitor came or went, as each capture reads it.
struct Change : test::NamedRow {
    bool simulatedFirst;  // the first capture sees only the primary, the second every monitor
};
const Change kChanges[] = {{"monitors_added", true}, {"monitors_removed", false}};

class MonitorsLayoutChange : public testing::TestWithParam<Change> {};

TEST_P(MonitorsLayoutChange, TheNextCaptureTakesTheDesktopAsItIsAndFitsTheDisplayToIt) {
    ASSERT_GE(test::AskedMonitors().size(), 3u);
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    const RECT v = test::VirtualScreen();
    const RECT primary = test::AskedMonitors()[0];
    auto simulate = [&](bool primaryAlone) {
        if (primaryAlone)
            platform::Screen::Simulate(primary.right, primary.bottom, test::TwipsPerPixel());
        else
            platform::Screen::Simulate(0, 0, 0);
    };
    simulate(GetParam().simulatedFirst);
    frmCapture& f = test::StartMainWindow();
    f.M_CAPTURE_Click();
    test::Drag(f, 10, 20, 60, 70);

    simulate(!GetParam().simulatedFirst);
    SendMessageW(f.hWnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(primary.right, primary.bottom));
    f.M_CAPTURE_Click();
    const bool whole = GetParam().simulatedFirst;
    const RECT now = whole ? v : primary;
    const test::Pixels image = test::Snapshot(f.picDisplay);
    platform::Screen::Simulate(0, 0, 0);
    ASSERT_EQ(image.width, now.right - now.left);
    ASSERT_EQ(image.height, now.bottom - now.top);
    EXPECT_EQ(Colours(image), DesktopIn(now));
    EXPECT_EQ(f.picDisplay.Width(), now.right - now.left);
    EXPECT_EQ(f.picDisplay.Height(), now.bottom - now.top);
    EXPECT_EQ(f.hsbDisplay.Max(), std::max(0L, std::lround(now.right - now.left - f.picDummy.Width())));
    EXPECT_EQ(f.vsbDisplay.Max(), std::max(0L, std::lround(now.bottom - now.top - f.picDummy.Height())));
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0) << "the selection is reset";
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorsLayoutChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

}  // namespace
