// The main window's layout on resize, the scroll ranges and steps, and scrolling the picture.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Numbers.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/ExpectedLayout.h"

namespace {

// A window of a given client size on a simulated screen of a given size, at the DPI the tests run at.
frmCapture& StartOn(int screenWidth, int screenHeight, int clientWidth, int clientHeight) {
    platform::Screen::Simulate(screenWidth, screenHeight, test::TwipsPerPixel());
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 100, 80, 0, 0, SWP_NOSIZE);
    test::SetClientSize(f.hWnd(), clientWidth, clientHeight);
    return f;
}

using test::PlaceOf;

// The place in the window's scale, and the window there, rounded halves to even.
void ExpectPlaced(const platform::Control& c, double left, double top, double width, double height,
                  const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(c.Left(), left);
    EXPECT_EQ(c.Top(), top);
    EXPECT_EQ(c.Width(), width);
    EXPECT_EQ(c.Height(), height);
    const RECT r = PlaceOf(c);
    EXPECT_EQ(r.left, platform::RoundEven(left));
    EXPECT_EQ(r.top, platform::RoundEven(top));
    EXPECT_EQ(r.right - r.left, platform::RoundEven(width));
    EXPECT_EQ(r.bottom - r.top, platform::RoundEven(height));
}

// The layout's numbers at the DPI the tests run at.
using Numbers = test::ExpectedLayout;
const Numbers& AtThisDpi() { return test::ExpectedLayoutAt(test::Dpi()); }

void ExpectSteps(const platform::ScrollBar& bar, int max, int large, int small, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), max);
    EXPECT_EQ(bar.LargeChange(), large);
    EXPECT_EQ(bar.SmallChange(), small);
    SCROLLINFO si{sizeof(si), SIF_RANGE};
    GetScrollInfo(bar.hWnd(), SB_CTL, &si);
    EXPECT_EQ(si.nMax - si.nMin, max) << "the bar's own range";
}

TEST(Layout, A400By300ClientOnA640By480Screen) {
    const Numbers& n = AtThisDpi();
    frmCapture& f = StartOn(640, 480, 400, 300);
    ASSERT_EQ(f.ScaleWidth(), 400);
    ASSERT_EQ(f.ScaleHeight(), 300);
    // c, s and h as designed: 975, 255 and 270 twips.
    EXPECT_EQ(f.cmdCapture.Width(), n.c);
    EXPECT_EQ(f.vsbDisplay.Width(), n.s);
    EXPECT_EQ(f.hsbDisplay.Height(), n.h);

    ExpectPlaced(f.picDummy, 0, 0, n.viewW, n.viewH, "picDummy");
    ExpectPlaced(f.vsbDisplay, n.viewW, 0, n.s, n.viewH, "vsbDisplay");
    ExpectPlaced(f.hsbDisplay, 0, n.viewH, n.viewW, n.h, "hsbDisplay");
    // The column keeps its design tops and sizes.
    const test::DesignedControl column[] = {{f.chkAll, layout::frmCapture.chkAll, "chkAll"},
                                           {f.cmdCapture, layout::frmCapture.cmdCapture, "cmdCapture"},
                                           {f.cmdClear, layout::frmCapture.cmdClear, "cmdClear"},
                                           {f.cmdCopy, layout::frmCapture.cmdCopy, "cmdCopy"},
                                           {f.cmdSave, layout::frmCapture.cmdSave, "cmdSave"},
                                           {f.cmdView, layout::frmCapture.cmdView, "cmdView"},
                                           {f.Picture1, layout::frmCapture.Picture1, "Picture1"}};
    const double tpp = 1440.0 / n.dpi;
    for (const auto& k : column)
        ExpectPlaced(k.c, n.column, k.design.place.top / tpp, k.design.place.width / tpp,
                     k.design.place.height / tpp, k.name);

    ExpectSteps(f.hsbDisplay, n.hMax, n.hLarge, n.hSmall, "hsbDisplay");
    ExpectSteps(f.vsbDisplay, n.vMax, n.vLarge, n.vSmall, "vsbDisplay");
    // The layout leaves the values and the picture's place alone.
    EXPECT_EQ(f.hsbDisplay.Value(), 0);
    EXPECT_EQ(f.vsbDisplay.Value(), 0);
    ExpectPlaced(f.picDisplay, 0, 0, 640, 480, "picDisplay");
}

struct Rounding {
    int max, large, small;
};

void PrintTo(const Rounding& r, std::ostream* os) { *os << "Max " << r.max; }

class ScrollSteps : public testing::TestWithParam<Rounding> {};

// Steps are worked out from the rounded Max, halves to the even neighbour.
TEST_P(ScrollSteps, FollowTheRangeRoundedHalvesToEven) {
    const Rounding r = GetParam();
    const Numbers& n = AtThisDpi();
    frmCapture& f = StartOn(static_cast<int>(n.viewW) + r.max, static_cast<int>(n.viewH) + r.max, 400, 300);
    ASSERT_EQ(f.picDummy.Width(), n.viewW);
    ASSERT_EQ(f.picDummy.Height(), n.viewH);
    ExpectSteps(f.hsbDisplay, r.max, r.large, r.small, "hsbDisplay");
    ExpectSteps(f.vsbDisplay, r.max, r.large, r.small, "vsbDisplay");
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollSteps,
                         testing::Values(Rounding{0, 1, 1},    // the viewport just as large as the picture
                                         Rounding{10, 3, 2},   // 1.5
                                         Rounding{30, 7, 2},   // 2.5
                                         Rounding{50, 11, 4},  // 3.5
                                         Rounding{2, 1, 1},    // 1.4
                                         Rounding{3, 2, 1}),   // 1.6
                         [](const auto& info) { return "max_" + std::to_string(info.param.max); });

TEST(Layout, MinimizingMovesNothingAndRestoringLaysOutAgain) {
    const Numbers& n = AtThisDpi();
    frmCapture& f = StartOn(640, 480, 400, 300);
    ASSERT_EQ(f.hsbDisplay.Max(), n.hMax);
    ShowWindow(f.hWnd(), SW_MINIMIZE);
    test::Settle(100);
    ASSERT_EQ(f.WindowState(), 1);
    // Laid out for a client area of nothing, the viewport would be gone and the range the screen's.
    ExpectPlaced(f.picDummy, 0, 0, n.viewW, n.viewH, "picDummy while minimized");
    EXPECT_EQ(f.hsbDisplay.Max(), n.hMax);
    EXPECT_EQ(f.chkAll.Left(), n.column);

    // Restoring works everything out afresh: the screen is asked again.
    platform::Screen::Simulate(800, 600, test::TwipsPerPixel());
    ShowWindow(f.hWnd(), SW_RESTORE);
    test::Settle(100);
    ASSERT_EQ(f.WindowState(), 0);
    ExpectPlaced(f.picDummy, 0, 0, n.viewW, n.viewH, "picDummy restored");
    ExpectSteps(f.hsbDisplay, n.restoredHMax, n.restoredHLarge, n.restoredHSmall, "hsbDisplay restored");
    ExpectSteps(f.vsbDisplay, n.restoredVMax, n.restoredVLarge, n.restoredVSmall, "vsbDisplay restored");
}

TEST(Layout, AClientAreaTooSmallForTheLayoutGivesNoWindowANegativeSize) {
    const Numbers& n = AtThisDpi();
    frmCapture& f = StartOn(640, 480, 400, 300);
    // As small as the system lets a window become.
    SetWindowPos(f.hWnd(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    test::Settle(100);
    ASSERT_LT(f.ScaleWidth(), n.c + 3 * n.s) << "narrower than the column and three bar widths";
    ASSERT_LT(f.ScaleHeight(), n.h) << "lower than the horizontal bar";

    EXPECT_EQ(f.picDummy.Width(), 0);
    EXPECT_EQ(f.picDummy.Height(), 0);
    ExpectPlaced(f.vsbDisplay, 0, 0, n.s, 0, "vsbDisplay");
    ExpectPlaced(f.hsbDisplay, 0, 0, 0, n.h, "hsbDisplay");
    EXPECT_EQ(f.chkAll.Left(), n.chkAllNarrow);
    for (const platform::Control* c : f.controls()) {
        const RECT r = PlaceOf(*c);
        EXPECT_GE(r.right - r.left, 0);
        EXPECT_GE(r.bottom - r.top, 0);
        EXPECT_GE(c->Width(), 0);
        EXPECT_GE(c->Height(), 0);
    }
    ExpectSteps(f.hsbDisplay, 640, 129, 33, "hsbDisplay");
    ExpectSteps(f.vsbDisplay, 480, 97, 25, "vsbDisplay");

    // Back to a usable size, everything is where it belongs again.
    ASSERT_TRUE(test::SetClientSize(f.hWnd(), 400, 300));
    ExpectPlaced(f.picDummy, 0, 0, n.viewW, n.viewH, "picDummy");
    ExpectPlaced(f.hsbDisplay, 0, n.viewH, n.viewW, n.h, "hsbDisplay");
}

// Clicks the left mouse button at a point of a control, through the system's input queue.
void ClickAt(const platform::Control& c, int x, int y) {
    test::MouseMoveTo(c.hWnd(), x, y);
    test::MouseClick();
}

bool Disabled(const platform::ScrollBar& bar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    return GetScrollBarInfo(bar.hWnd(), OBJID_CLIENT, &info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

TEST(Layout, AViewportLargerThanTheScreenLeavesBarsWithNothingToScroll) {
    frmCapture& f = StartOn(200, 150, 400, 300);
    // Not a reversed range of -84 and -132: no range at all, and the bars take no clicks.
    ExpectSteps(f.hsbDisplay, 0, 1, 1, "hsbDisplay");
    ExpectSteps(f.vsbDisplay, 0, 1, 1, "vsbDisplay");
    EXPECT_TRUE(Disabled(f.hsbDisplay));
    EXPECT_TRUE(Disabled(f.vsbDisplay));
    EXPECT_EQ(f.picDisplay.Left(), 0);
    EXPECT_EQ(f.picDisplay.Top(), 0);

    // Once there is something to scroll, the bars work again.
    const Numbers& n = AtThisDpi();
    platform::Screen::Simulate(640, 480, test::TwipsPerPixel());
    ASSERT_TRUE(test::SetClientSize(f.hWnd(), 410, 300));
    EXPECT_EQ(f.hsbDisplay.Max(), 640 - (n.viewW + 10));
    EXPECT_FALSE(Disabled(f.hsbDisplay));
    EXPECT_FALSE(Disabled(f.vsbDisplay));
}

TEST(Layout, ClicksOnTheScrollBarsStepThroughThePicture) {
    const Numbers& n = AtThisDpi();
    frmCapture& f = StartOn(640, 480, 400, 300);
    const int arrow = static_cast<int>(n.s / 2), across = static_cast<int>(n.h / 2);
    ClickAt(f.hsbDisplay, static_cast<int>(n.viewW) - arrow, across);  // right arrow: a line
    EXPECT_EQ(f.hsbDisplay.Value(), n.hSmall);
    EXPECT_EQ(f.picDisplay.Left(), -n.hSmall);
    ClickAt(f.hsbDisplay, static_cast<int>(n.viewW * 0.7), across);  // trough right of the box: a page
    EXPECT_EQ(f.hsbDisplay.Value(), n.hSmall + n.hLarge);
    ClickAt(f.vsbDisplay, arrow, static_cast<int>(n.viewH) - arrow);  // down arrow
    EXPECT_EQ(f.vsbDisplay.Value(), n.vSmall);
    EXPECT_EQ(f.picDisplay.Top(), -n.vSmall);
    EXPECT_EQ(PlaceOf(f.picDisplay).left, -(n.hSmall + n.hLarge));
    EXPECT_EQ(PlaceOf(f.picDisplay).top, -n.vSmall);
}

TEST(Layout, ANewMaxBelowTheValueMovesTheValueIntoRangeWithOneChange) {
    const Numbers& n = AtThisDpi();
    frmCapture& f = StartOn(640, 480, 400, 300);
    f.hsbDisplay.SetValue(300);
    f.vsbDisplay.SetValue(150);
    ASSERT_EQ(f.picDisplay.Left(), -300);
    ASSERT_EQ(f.picDisplay.Top(), -150);
    test::PaintPattern(f.picDisplay);
    const test::Pixels pattern = test::Snapshot(f.picDisplay);
    f.picDisplay_MouseDown(1, 0, 320, 160);
    f.picDisplay_MouseMove(1, 0, 400, 200);
    f.picDisplay_MouseUp(1, 0, 400, 200);

    int hChanges = 0, vChanges = 0;
    f.hsbDisplay.Change = [&] {
        ++hChanges;
        f.hsbDisplay_Change();
    };
    f.vsbDisplay.Change = [&] {
        ++vChanges;
        f.vsbDisplay_Change();
    };
    // Wider: a Max below the value 300. The height keeps its Max above 150.
    ASSERT_TRUE(test::SetClientSize(f.hWnd(), n.widerClient, 300));
    EXPECT_EQ(f.hsbDisplay.Max(), n.widerMax);
    EXPECT_EQ(f.hsbDisplay.Value(), n.widerMax);
    EXPECT_EQ(hChanges, 1);
    EXPECT_EQ(vChanges, 0);
    EXPECT_EQ(f.picDisplay.Left(), -n.widerMax);
    EXPECT_EQ(f.picDisplay.Top(), -150);
    EXPECT_EQ(PlaceOf(f.picDisplay).left, -n.widerMax);
    SCROLLINFO si{sizeof(si), SIF_POS};
    GetScrollInfo(f.hsbDisplay.hWnd(), SB_CTL, &si);
    EXPECT_EQ(si.nPos, n.widerMax);
    // The move went through the scrolling, which takes the selection away.
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(test::Snapshot(f.picDisplay), pattern);
}

// The block of `width` by `height` pixels that the screen shows at the bottom-right corner of a
// window's client area.
test::Pixels BottomRightOnScreen(HWND w, int width, int height) {
    const RECT client = platform::ClientRect(w);
    return test::ClientPixels(w, {client.right - width, client.bottom - height, client.right, client.bottom});
}

TEST(Layout, ScrolledToTheEndTheViewportShowsTheScreensLastColumnsAndRows) {
    frmCapture& f = StartOn(640, 480, 400, 300);
    test::PaintPattern(f.picDisplay);
    f.hsbDisplay.SetValue(f.hsbDisplay.Max());
    f.vsbDisplay.SetValue(f.vsbDisplay.Max());
    f.picDisplay.Refresh();
    test::Settle(100);
    test::WaitForScreenUpdate();

    RECT client;
    GetClientRect(f.picDummy.hWnd(), &client);
    EXPECT_EQ(client.right, f.picDummy.Width()) << "the scroll range counts every column of the viewport";
    EXPECT_EQ(client.bottom, f.picDummy.Height());
    const test::Pixels last = test::Cut(test::Snapshot(f.picDisplay), 640 - 8, 480 - 8, 8, 8);
    const test::Pixels shown = BottomRightOnScreen(f.picDummy.hWnd(), 8, 8);
    EXPECT_EQ(shown, last) << test::Differences(shown, last).size() << " of the last 8 x 8 pixels do not show";
}

class ScrollAfterDrag : public testing::TestWithParam<bool> {};

// Through the scroll bar's own notification, as a click on its arrow sends it.
TEST_P(ScrollAfterDrag, ErasesTheOutlineAndZeroesTheCornersButKeepsTheMode) {
    const bool vertical = GetParam();
    frmCapture& f = StartOn(640, 480, 400, 300);
    test::PaintPattern(f.picDisplay);
    const test::Pixels pattern = test::Snapshot(f.picDisplay);
    f.picDisplay_MouseDown(1, 0, 30, 40);
    f.picDisplay_MouseMove(1, 0, 90, 100);
    f.picDisplay_MouseUp(1, 0, 130, 110);
    ASSERT_NE(test::Snapshot(f.picDisplay), pattern);

    platform::ScrollBar& bar = vertical ? static_cast<platform::ScrollBar&>(f.vsbDisplay) : f.hsbDisplay;
    SendMessageW(f.hWnd(), vertical ? WM_VSCROLL : WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar.hWnd()));
    EXPECT_EQ(bar.Value(), vertical ? AtThisDpi().vSmall : AtThisDpi().hSmall);
    EXPECT_EQ(test::Snapshot(f.picDisplay), pattern);
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
    EXPECT_EQ(f.picDisplay.Left(), -f.hsbDisplay.Value());
    EXPECT_EQ(f.picDisplay.Top(), -f.vsbDisplay.Value());
}

INSTANTIATE_TEST_SUITE_P(Bars, ScrollAfterDrag, testing::Bool(),
                         [](const auto& info) { return info.param ? "vertical" : "horizontal"; });

}  // namespace
