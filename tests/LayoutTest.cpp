// The main window's layout on resize, the scroll ranges and steps, and scrolling the picture.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Screen.h"
#include "platform/ScreenUpdate.h"
#include "tests/Fixtures.h"

namespace {

// A window of a given client size on a simulated screen of a given size, 15 twips per pixel.
frmCapture& StartOn(int screenWidth, int screenHeight, int clientWidth, int clientHeight) {
    platform::Screen::Simulate(screenWidth, screenHeight, 15);
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 100, 80, 0, 0, SWP_NOSIZE);
    test::SetClientSize(f.hWnd(), clientWidth, clientHeight);
    return f;
}

// Where a control's window really is, in its parent's client area.
RECT PlaceOf(const platform::Control& c) {
    RECT r;
    GetWindowRect(c.hwnd(), &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(c.hwnd()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ExpectPlaced(const platform::Control& c, double left, double top, double width, double height,
                  const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(c.Left(), left);
    EXPECT_EQ(c.Top(), top);
    EXPECT_EQ(c.Width(), width);
    EXPECT_EQ(c.Height(), height);
    const RECT r = PlaceOf(c);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right - r.left, width);
    EXPECT_EQ(r.bottom - r.top, height);
}

void ExpectSteps(const platform::ScrollBar& bar, int max, int large, int small, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), max);
    EXPECT_EQ(bar.LargeChange(), large);
    EXPECT_EQ(bar.SmallChange(), small);
    SCROLLINFO si{sizeof(si), SIF_RANGE};
    GetScrollInfo(bar.hwnd(), SB_CTL, &si);
    EXPECT_EQ(si.nMax - si.nMin, max) << "the bar's own range";
}

TEST(Layout, A400By300ClientOnA640By480Screen) {
    frmCapture& f = StartOn(640, 480, 400, 300);
    ASSERT_EQ(f.ScaleWidth(), 400);
    ASSERT_EQ(f.ScaleHeight(), 300);
    // c, s and h as designed: 975, 255 and 270 twips.
    EXPECT_EQ(f.cmdCapture.Width(), 65);
    EXPECT_EQ(f.vsbDisplay.Width(), 17);
    EXPECT_EQ(f.hsbDisplay.Height(), 18);

    ExpectPlaced(f.picDummy, 0, 0, 284, 282, "picDummy");
    ExpectPlaced(f.vsbDisplay, 284, 0, 17, 282, "vsbDisplay");
    ExpectPlaced(f.hsbDisplay, 0, 282, 284, 18, "hsbDisplay");
    // The column keeps its design tops and sizes.
    const struct {
        const platform::Control& c;
        const platform::ControlSpec& design;
        const char* name;
    } column[] = {{f.chkAll, layout::frmCapture.chkAll, "chkAll"},
                  {f.cmdCapture, layout::frmCapture.cmdCapture, "cmdCapture"},
                  {f.cmdClear, layout::frmCapture.cmdClear, "cmdClear"},
                  {f.cmdCopy, layout::frmCapture.cmdCopy, "cmdCopy"},
                  {f.cmdSave, layout::frmCapture.cmdSave, "cmdSave"},
                  {f.cmdView, layout::frmCapture.cmdView, "cmdView"},
                  {f.Picture1, layout::frmCapture.Picture1, "Picture1"}};
    for (const auto& k : column)
        ExpectPlaced(k.c, 318, k.design.place.top / 15.0, k.design.place.width / 15.0, k.design.place.height / 15.0,
                     k.name);

    ExpectSteps(f.hsbDisplay, 356, 72, 19, "hsbDisplay");
    ExpectSteps(f.vsbDisplay, 198, 41, 11, "vsbDisplay");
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
    frmCapture& f = StartOn(284 + r.max, 282 + r.max, 400, 300);
    ASSERT_EQ(f.picDummy.Width(), 284);
    ASSERT_EQ(f.picDummy.Height(), 282);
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
    frmCapture& f = StartOn(640, 480, 400, 300);
    ASSERT_EQ(f.hsbDisplay.Max(), 356);
    ShowWindow(f.hWnd(), SW_MINIMIZE);
    test::Settle(100);
    ASSERT_EQ(f.WindowState(), 1);
    // Laid out for a client area of nothing, the viewport would be gone and the range the screen's.
    ExpectPlaced(f.picDummy, 0, 0, 284, 282, "picDummy while minimized");
    EXPECT_EQ(f.hsbDisplay.Max(), 356);
    EXPECT_EQ(f.chkAll.Left(), 318);

    // Restoring works everything out afresh: the screen is asked again.
    platform::Screen::Simulate(800, 600, 15);
    ShowWindow(f.hWnd(), SW_RESTORE);
    test::Settle(100);
    ASSERT_EQ(f.WindowState(), 0);
    ExpectPlaced(f.picDummy, 0, 0, 284, 282, "picDummy restored");
    ExpectSteps(f.hsbDisplay, 800 - 284, 104, 27, "hsbDisplay restored");
    ExpectSteps(f.vsbDisplay, 600 - 282, 65, 17, "vsbDisplay restored");
}

TEST(Layout, AClientAreaTooSmallForTheLayoutGivesNoWindowANegativeSize) {
    frmCapture& f = StartOn(640, 480, 400, 300);
    // As small as the system lets a window become.
    SetWindowPos(f.hWnd(), nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER);
    test::Settle(100);
    ASSERT_LT(f.ScaleWidth(), 116) << "narrower than the column and three bar widths";
    ASSERT_LT(f.ScaleHeight(), 18) << "lower than the horizontal bar";

    EXPECT_EQ(f.picDummy.Width(), 0);
    EXPECT_EQ(f.picDummy.Height(), 0);
    ExpectPlaced(f.vsbDisplay, 0, 0, 17, 0, "vsbDisplay");
    ExpectPlaced(f.hsbDisplay, 0, 0, 0, 18, "hsbDisplay");
    EXPECT_EQ(f.chkAll.Left(), 34);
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
    ExpectPlaced(f.picDummy, 0, 0, 284, 282, "picDummy");
    ExpectPlaced(f.hsbDisplay, 0, 282, 284, 18, "hsbDisplay");
}

// Clicks the left mouse button at a point of a control, through the system's input queue.
void ClickAt(const platform::Control& c, int x, int y) {
    test::MouseMoveTo(c.hwnd(), x, y);
    test::MouseClick();
}

bool Disabled(const platform::ScrollBar& bar) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    return GetScrollBarInfo(bar.hwnd(), OBJID_CLIENT, &info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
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
    platform::Screen::Simulate(640, 480, 15);
    ASSERT_TRUE(test::SetClientSize(f.hWnd(), 410, 300));
    EXPECT_EQ(f.hsbDisplay.Max(), 640 - 294);
    EXPECT_FALSE(Disabled(f.hsbDisplay));
    EXPECT_FALSE(Disabled(f.vsbDisplay));
}

TEST(Layout, ClicksOnTheScrollBarsStepThroughThePicture) {
    frmCapture& f = StartOn(640, 480, 400, 300);
    ClickAt(f.hsbDisplay, 284 - 8, 9);  // right arrow: a line
    EXPECT_EQ(f.hsbDisplay.Value(), 19);
    EXPECT_EQ(f.picDisplay.Left(), -19);
    ClickAt(f.hsbDisplay, 200, 9);  // trough right of the box: a page
    EXPECT_EQ(f.hsbDisplay.Value(), 19 + 72);
    ClickAt(f.vsbDisplay, 8, 282 - 8);  // down arrow
    EXPECT_EQ(f.vsbDisplay.Value(), 11);
    EXPECT_EQ(f.picDisplay.Top(), -11);
    EXPECT_EQ(PlaceOf(f.picDisplay).left, -91);
    EXPECT_EQ(PlaceOf(f.picDisplay).top, -11);
}

TEST(Layout, ANewMaxBelowTheValueMovesTheValueIntoRangeWithOneChange) {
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
    // 100 pixels wider: Max 256, below the value 300. The height keeps Max 198 above 150.
    ASSERT_TRUE(test::SetClientSize(f.hWnd(), 500, 300));
    EXPECT_EQ(f.hsbDisplay.Max(), 256);
    EXPECT_EQ(f.hsbDisplay.Value(), 256);
    EXPECT_EQ(hChanges, 1);
    EXPECT_EQ(vChanges, 0);
    EXPECT_EQ(f.picDisplay.Left(), -256);
    EXPECT_EQ(f.picDisplay.Top(), -150);
    EXPECT_EQ(PlaceOf(f.picDisplay).left, -256);
    SCROLLINFO si{sizeof(si), SIF_POS};
    GetScrollInfo(f.hsbDisplay.hwnd(), SB_CTL, &si);
    EXPECT_EQ(si.nPos, 256);
    // The move went through the scrolling, which takes the selection away.
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(test::Snapshot(f.picDisplay), pattern);
}

// The block of `width` by `height` pixels that the screen shows at the bottom-right corner of a
// window's client area.
test::Pixels BottomRightOnScreen(HWND w, int width, int height) {
    RECT client;
    GetClientRect(w, &client);
    POINT corner{client.right - width, client.bottom - height};
    ClientToScreen(w, &corner);
    platform::Bitmap copy(width, height);
    platform::WindowDC screen(nullptr);
    BitBlt(copy.dc(), 0, 0, width, height, screen.get(), corner.x, corner.y, SRCCOPY);
    GdiFlush();
    test::Pixels p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.data.push_back(copy.pixel(x, y) & 0xFFFFFF);
    return p;
}

TEST(Layout, ScrolledToTheEndTheViewportShowsTheScreensLastColumnsAndRows) {
    frmCapture& f = StartOn(640, 480, 400, 300);
    test::PaintPattern(f.picDisplay);
    f.hsbDisplay.SetValue(f.hsbDisplay.Max());
    f.vsbDisplay.SetValue(f.vsbDisplay.Max());
    f.picDisplay.Refresh();
    test::Settle(100);
    platform::WaitForScreenUpdate();

    RECT client;
    GetClientRect(f.picDummy.hwnd(), &client);
    EXPECT_EQ(client.right, f.picDummy.Width()) << "the scroll range counts every column of the viewport";
    EXPECT_EQ(client.bottom, f.picDummy.Height());
    const test::Pixels last = test::Cut(test::Snapshot(f.picDisplay), 640 - 8, 480 - 8, 8, 8);
    const test::Pixels shown = BottomRightOnScreen(f.picDummy.hwnd(), 8, 8);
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
    SendMessageW(f.hWnd(), vertical ? WM_VSCROLL : WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar.hwnd()));
    EXPECT_EQ(bar.Value(), vertical ? 11 : 19);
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
