// The main window at start, Clear and Exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "capture/frmSetTime.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"

namespace {

// Each test gets its window from StartMainWindow, calls the form's own handlers directly, then
// checks the controls, the shared timer settings and the picture's pixels. Pixels come either from
// Snapshot, which makes a picture box's image if there is none yet, or from Shown, which reads the
// window and leaves the image unmade, so the order of the two matters. This helper compares such a
// block with one colour; an empty block passes, so a caller that could get one checks the size as
// well.
bool AllBackground(const test::Pixels& p, uint32_t back) {
    return std::all_of(p.data.begin(), p.data.end(), [&](uint32_t v) { return v == back; });
}

TEST(MainWindow, StartsEmptyInWholePictureModeWithTheTimerOff) {
    frmCapture& f = test::StartMainWindow();
    EXPECT_EQ(f.Caption(), texts::kProductTitle);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.chkAll.Value(), 1);
    // This goes with chkAll: at 1 the button is off, and a drag sets chkAll to 0 and turns it on.
    EXPECT_FALSE(f.cmdView.Enabled());
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_EQ(timerSeconds, 0);
    EXPECT_FALSE(timerOn);
    // The OR is zero only when all four corners are zero, even with negative ones; a sum would let
    // 5 and -5 cancel out.
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);

    // The display is the screen's size, without a border, at the viewport's origin.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(f.picDisplay.Width(), sw);
    EXPECT_EQ(f.picDisplay.Height(), sh);
    // An inner size equal to the outer one shows that no border takes pixels away.
    EXPECT_EQ(f.picDisplay.ScaleWidth(), sw);
    EXPECT_EQ(f.picDisplay.ScaleHeight(), sh);
    const test::Pixels image = test::Snapshot(f.picDisplay);
    EXPECT_EQ(image.width, sw);
    EXPECT_EQ(image.height, sh);
    EXPECT_TRUE(AllBackground(image, platform::ToPixel(f.picDisplay.BackColor())));
    EXPECT_EQ(f.picDisplay.Left(), 0);
    EXPECT_EQ(f.picDisplay.Top(), 0);

    // The hidden buttons are passed over: the horizontal scroll bar has the focus.
    wchar_t cls[64] = {};
    GetClassNameW(GetFocus(), cls, 64);
    EXPECT_EQ(GetFocus(), f.hsbDisplay.hWnd()) << "focus on a " << std::string(cls, cls + wcslen(cls))
                                                << (GetFocus() == f.hWnd() ? " (the form)" : "");
    EXPECT_FALSE(f.cmdCapture.Visible());
    EXPECT_FALSE(f.cmdSave.Enabled());
}

// What the window shows of the control's image where its parent lets it show, read back from the window.
test::Pixels Shown(const platform::Control& c) {
    // RDW_UPDATENOW paints before the call returns, so the pixels read below are current.
    RedrawWindow(c.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r{}, parent{};
    GetClientRect(c.hWnd(), &r);
    GetClientRect(GetParent(c.hWnd()), &parent);
    // Each rectangle is in its own window's client coordinates, starting at 0,0. Their overlap is
    // the visible part only while the control sits at its parent's origin, as the display does
    // until it is scrolled.
    IntersectRect(&r, &r, &parent);
    return test::ClientPixels(c.hWnd(), r, test::ReadFrom::Window);
}

TEST(MainWindow, TheScreenSizedDisplayTakesItsMemoryOnlyOnceItsPixelsAreUsed) {
    frmCapture& f = test::StartMainWindow();
    const uint32_t back = platform::ToPixel(f.picDisplay.BackColor());
    // This has to come before any Snapshot, which would itself make the image.
    EXPECT_FALSE(f.picDisplay.ImageHeld()) << "made at start, before anything needs its pixels";
    const test::Pixels shown = Shown(f.picDisplay);
    ASSERT_GT(shown.width, 0);
    // The message, with its dereferenced find_if, is evaluated only on failure, when a differing
    // pixel is sure to exist.
    EXPECT_TRUE(AllBackground(shown, back)) << "it shows its background all the same, not " << std::hex
                                            << *std::find_if(shown.data.begin(), shown.data.end(),
                                                             [&](uint32_t v) { return v != back; });
    f.M_E_CLEAR_Click();
    EXPECT_FALSE(f.picDisplay.ImageHeld()) << "Clear of an empty display has nothing to fill";

    // Read, it is the screen's size and all background, as if it had been made at start.
    const test::Pixels image = test::Snapshot(f.picDisplay);
    EXPECT_TRUE(f.picDisplay.ImageHeld());
    EXPECT_EQ(image.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(image.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(AllBackground(image, back));
}

// An image not made yet keeps the colour it had when the background changes, as a made one does:
// grown, its old part shows the old background and the new part the new one.
TEST(MainWindow, AnImageNotMadeYetKeepsItsColourWhenTheBackgroundChanges) {
    frmCapture& f = test::StartMainWindow();
    platform::PictureBox& box = f.picDummy;
    ASSERT_FALSE(box.ImageHeld());
    const uint32_t before = platform::ToPixel(box.BackColor());
    // Red is in the low byte here, so ToPixel has to convert it before it is compared with image
    // pixels.
    const platform::Colour red = 0x000000FF;
    box.SetBackColor(red);
    // Taken before the widening, because w marks where the old part ends: columns 0 to w - 1 are
    // old, w to w + 6 new.
    const int w = static_cast<int>(box.ScaleWidth()), h = static_cast<int>(box.ScaleHeight());
    box.SetWidth(box.Width() + 7);
    const test::Pixels image = test::Snapshot(box);
    // Asserted, not expected, because the loop below indexes the image by these sizes.
    ASSERT_EQ(image.width, w + 7);
    ASSERT_EQ(image.height, h);
    int unlike = 0;
    // Mismatches are counted so that a wrong image gives one failure, not one for each pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w + 7; ++x) unlike += image.at(x, y) != (x < w ? before : platform::ToPixel(red));
    EXPECT_EQ(unlike, 0);
}

TEST(MainWindow, MenuBarHoldsTheCommandsInOrder) {
    frmCapture& f = test::StartMainWindow();
    HMENU bar = GetMenu(f.hWnd());
    ASSERT_NE(bar, nullptr);
    const wchar_t* expected[] = {L"ﾌｧｲﾙ(&F)", L"編集(&E)", L"ｵﾌﾟｼｮﾝ(&O)", L"ｷｬﾌﾟﾁｬｰ(&R)", L"&?"};
    ASSERT_EQ(GetMenuItemCount(bar), 5);
    for (int i = 0; i < 5; ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(bar, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, expected[i]);
    }
    EXPECT_EQ(GetSubMenu(bar, 3), nullptr) << "Capture runs from the menu bar itself";
    // The count includes any separators.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 3);
    // Looking up by command id searches the submenus too, so Copy's position does not matter.
    EXPECT_TRUE(GetMenuState(bar, static_cast<UINT>(f.M_E_COPY.id()), MF_BYCOMMAND) & MF_GRAYED);
}

TEST(MainWindow, ClearEmptiesThePictureAndTheSelectionButKeepsTheMode) {
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    test::Drag(f, 10, 20, 60, 70);
    // Makes sure the drag left whole-picture mode; otherwise the check after Clear could not show
    // that the mode is kept.
    ASSERT_EQ(f.chkAll.Value(), 0);

    f.M_E_CLEAR_Click();
    EXPECT_TRUE(AllBackground(test::Snapshot(f.picDisplay), platform::ToPixel(f.picDisplay.BackColor())));
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
}

TEST(MainWindow, ExitEndsTheProgramDuringACountdown) {
    frmCapture& f = test::StartMainWindow();
    // With this set, the capture command starts Timer1, which gives Exit a countdown to interrupt.
    timerOn = true;
    f.M_CAPTURE_Click();
    ASSERT_TRUE(f.Timer1.Enabled());
    // The handle is kept because the form is no longer loaded after Exit, and IsWindow needs the
    // old value.
    HWND main = f.hWnd();
    f.M_F_EXIT_Click();
    EXPECT_TRUE(platform::ProgramEnded());
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(platform::Loaded<frmCapture>(), nullptr);
}

}  // namespace
