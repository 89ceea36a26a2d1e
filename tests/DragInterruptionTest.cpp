// A drag over the picture that something else breaks into: the mouse taken away, a keyboard or wheel
// scroll, chkAll switched by key or click, a countdown ending. Driven through the display's window messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "capture/frmSetTime.h"
#include "tests/Fixtures.h"

namespace {

void Press(frmCapture& f, int x, int y) {
    SendMessageW(f.picDisplay.hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, test::MouseLParam(x, y));
}
void MoveHeld(frmCapture& f, int x, int y) {
    SendMessageW(f.picDisplay.hWnd(), WM_MOUSEMOVE, MK_LBUTTON, test::MouseLParam(x, y));
}
void Release(frmCapture& f, int x, int y) { SendMessageW(f.picDisplay.hWnd(), WM_LBUTTONUP, 0, test::MouseLParam(x, y)); }

struct Interruption : test::NamedRow {
    std::function<void(frmCapture&)> breakIn;
    bool keepsTheSelection;  // ends the drag as a release where the box last saw the pointer
    bool recaptures;
    int chkAllAfter;
};

class DragBrokenInto : public testing::TestWithParam<Interruption> {};

TEST_P(DragBrokenInto, LeavesOnlyTheOutlineReallyOnThePictureAndEndsTheDrag) {
    const Interruption& c = GetParam();
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels pattern = test::Snapshot(f.picDisplay);
    // A finished drag first, so that the end corner holds a release the next press has erased.
    Press(f, 300, 200);
    MoveHeld(f, 340, 260);
    Release(f, 340, 260);
    Press(f, 20, 30);
    MoveHeld(f, 50, 40);
    MoveHeld(f, 80, 60);

    c.breakIn(f);
    const test::Pixels afterwards = c.recaptures ? test::Snapshot(f.picDisplay) : pattern;
    EXPECT_NE(GetCapture(), f.picDisplay.hWnd()) << "the drag is over";
    EXPECT_NE(GetCapture(), f.hWnd());
    // What the mouse does until the next press belongs to no drag.
    MoveHeld(f, 120, 90);
    MoveHeld(f, 10, 5);
    Release(f, 130, 100);

    EXPECT_EQ(f.chkAll.Value(), c.chkAllAfter);
    if (c.keepsTheSelection) {
        EXPECT_EQ(f.startX, 20);
        EXPECT_EQ(f.startY, 30);
        EXPECT_EQ(f.endX, 80);
        EXPECT_EQ(f.endY, 60);
        EXPECT_TRUE(test::OnlyTheOutlineOfTheCorners(f, afterwards));
        EXPECT_NE(test::Snapshot(f.picDisplay), afterwards);
    } else {
        EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
        EXPECT_EQ(test::Snapshot(f.picDisplay), afterwards) << "no outline, no stray";
    }

    // The next drag erases exactly what is there and draws its own outline only.
    Press(f, 200, 150);
    MoveHeld(f, 260, 170);
    MoveHeld(f, 250, 180);
    Release(f, 250, 180);
    EXPECT_EQ(f.startX, 200);
    EXPECT_EQ(f.endY, 180);
    EXPECT_TRUE(test::OnlyTheOutlineOfTheCorners(f, afterwards));
    EXPECT_EQ(GetCapture(), nullptr);
}

void LoseTheMouse(frmCapture&) { ReleaseCapture(); }
void AnotherWindowTakesIt(frmCapture& f) {
    SetCapture(f.cmdView.hWnd());
    ReleaseCapture();
}
void KeyboardScroll(frmCapture& f) { test::KeyMessages(f.hsbDisplay.hWnd(), VK_RIGHT); }
void SpaceOnChkAll(frmCapture& f) { test::KeyMessages(f.chkAll.hWnd(), VK_SPACE); }
void ClickNotice(frmCapture& f) {
    SendMessageW(f.hWnd(), WM_COMMAND, MAKEWPARAM(f.chkAll.id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(f.chkAll.hWnd()));
}
void CountdownEnds(frmCapture& f) {
    timerSeconds = 1;
    timerOn = true;
    f.M_CAPTURE_Click();
    KillTimer(f.hWnd(), f.Timer1.id());
    SendMessageW(f.hWnd(), WM_TIMER, f.Timer1.id(), 0);
    ASSERT_FALSE(f.Timer1.Enabled());
}

// The wheel comes to the window under the pointer, which the drag holds: the picture.
void WheelScroll(frmCapture& f) {
    SendMessageW(f.picDisplay.hWnd(), WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, -WHEEL_DELTA), MAKELPARAM(200, 200));
}

INSTANTIATE_TEST_SUITE_P(Table, DragBrokenInto,
                         testing::Values(Interruption{"the_mouse_is_lost", LoseTheMouse, true, false, 0},
                                         Interruption{"another_window_takes_the_mouse", AnotherWindowTakesIt, true,
                                                      false, 0},
                                         Interruption{"keyboard_scroll", KeyboardScroll, false, false, 0},
                                         Interruption{"wheel_scroll", WheelScroll, false, false, 0},
                                         Interruption{"space_on_chkAll", SpaceOnChkAll, false, false, 1},
                                         Interruption{"chkAll_clicked", ClickNotice, false, false, 1},
                                         Interruption{"countdown_ends", CountdownEnds, false, true, 0}),
                         test::CaseName());

}  // namespace
