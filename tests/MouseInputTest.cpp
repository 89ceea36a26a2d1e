// Drags made with real mouse input through the system's queue: the display holds the mouse from
// the press to the release, wherever the pointer goes, and shows the cross pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/Fixtures.h"

namespace {

class RealMouse : public testing::Test {
protected:
    void SetUp() override {
        f = &test::StartMainWindow();
        // Room above and left of the window, so the pointer can leave it there.
        SetWindowPos(f->hWnd(), HWND_TOP, 300, 250, 0, 0, SWP_NOSIZE);
        ASSERT_TRUE(test::SetClientSize(f->hWnd(), 400, 300));
        SetForegroundWindow(f->hWnd());
        test::Settle(50);
        pic = f->picDisplay.hWnd();
        test::PaintPattern(f->picDisplay);
        before = test::Snapshot(f->picDisplay);
        // Note what reaches the display's events, then let its handlers run as bound.
        auto down = f->picDisplay.MouseDown, move = f->picDisplay.MouseMove, up = f->picDisplay.MouseUp;
        f->picDisplay.MouseDown = [this, down](int b, int s, float x, float y) {
            ++downs;
            down(b, s, x, y);
        };
        f->picDisplay.MouseMove = [this, move](int b, int s, float x, float y) {
            moves.push_back({b, x, y});
            move(b, s, x, y);
        };
        f->picDisplay.MouseUp = [this, up](int b, int s, float x, float y) {
            ++ups;
            up(b, s, x, y);
        };
    }
    void TearDown() override {
        // Never leave a button down for whatever runs next on this desktop.
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) test::MouseButton(1, false);
    }
    // Moves the pointer to a point of the display and waits until the display's MouseMove has had it.
    // (Wine may echo an earlier position of the pointer afterwards; a real mouse does the same when
    // it jitters, and the next move or the release puts the rubber band right.)
    void moveTo(int x, int y) {
        const size_t from = moves.size();
        auto arrived = [&] {
            return std::any_of(moves.begin() + static_cast<long>(from), moves.end(),
                               [&](const Move& m) { return m.x == x && m.y == y; });
        };
        // Wine's desktop now and then swallows a move that lands where the pointer already is by
        // its own reckoning; moving there again gets it through, as a jittering mouse would.
        for (int attempt = 0; attempt < 3 && !arrived(); ++attempt) {
            test::MouseMoveTo(pic, x, y);
            const POINT at = test::MouseAt(pic);
            ASSERT_EQ(at.x, x);
            ASSERT_EQ(at.y, y);
            test::RunUntil(arrived, 1000);
        }
        ASSERT_TRUE(arrived()) << "the move to " << x << "," << y << " did not reach the display";
        test::Settle(50);
    }
    // The buttons the display's moves reported since the given move.
    int buttonsSince(size_t from) const {
        int held = 0;
        for (size_t i = from; i < moves.size(); ++i) held |= moves[i].button;
        return held;
    }
    void press() {
        const int n = downs;
        test::MouseButton(1, true);
        ASSERT_TRUE(test::RunUntil([&] { return downs == n + 1; })) << "the press did not reach the display";
    }
    void release() {
        const int n = ups;
        test::MouseButton(1, false);
        ASSERT_TRUE(test::RunUntil([&] { return ups == n + 1; })) << "the release did not reach the display";
    }
    frmCapture* f = nullptr;
    HWND pic = nullptr;
    test::Pixels before;
    struct Move {
        int button;
        float x, y;
    };
    std::vector<Move> moves;
    int downs = 0, ups = 0;
};

TEST_F(RealMouse, ADragLeavingTheWindowKeepsReachingThePictureUntilTheRelease) {
    moveTo(40, 30);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS)) << "the pointer over the picture is a cross";
    press();
    EXPECT_EQ(GetCapture(), pic);
    EXPECT_EQ(f->startX, 40);
    EXPECT_EQ(f->startY, 30);
    EXPECT_EQ(f->chkAll.Value(), 0);

    const size_t pressed = moves.size();
    moveTo(120, 90);
    // Past the viewport's right edge, over the scroll bar and the column of buttons.
    moveTo(330, 40);
    // Out of the main window altogether, above and left of the picture.
    POINT outside{-60, -50};
    ClientToScreen(pic, &outside);
    RECT frame;
    GetWindowRect(f->hWnd(), &frame);
    ASSERT_FALSE(PtInRect(&frame, outside));
    moveTo(-60, -50);
    EXPECT_EQ(buttonsSince(pressed), 1) << "the left button alone was held";
    release();

    EXPECT_NE(GetCapture(), pic) << "the release lets the mouse go";
    EXPECT_EQ(f->endX, -60);
    EXPECT_EQ(f->endY, -50);
    EXPECT_TRUE(test::OnlyTheOutlineOfTheCorners(*f, before));
    EXPECT_NE(test::Snapshot(f->picDisplay), before);
}

TEST_F(RealMouse, TheSecondPressOfADoubleClickStartsADragToo) {
    moveTo(50, 50);
    press();
    release();
    moveTo(51, 51);  // well inside the double-click distance and time
    press();
    EXPECT_EQ(f->startX, 51);
    EXPECT_EQ(f->startY, 51);
    EXPECT_EQ(GetCapture(), pic);
    moveTo(-30, -20);
    release();
    EXPECT_EQ(f->endX, -30);
    EXPECT_EQ(f->endY, -20);
    EXPECT_TRUE(test::OnlyTheOutlineOfTheCorners(*f, before));
}

TEST_F(RealMouse, APressElsewhereDraggedOverThePictureChangesNothing) {
    // A finished drag, then scrolling forgets it: the corners are zero, the pointer's last
    // position stays behind as the current point.
    moveTo(20, 20);
    press();
    moveTo(100, 80);
    release();
    f->hsbDisplay.SetValue(1);
    f->hsbDisplay.SetValue(0);
    ASSERT_EQ(f->startX | f->startY | f->endX | f->endY, 0);
    ASSERT_EQ(test::Snapshot(f->picDisplay), before);

    // The press lands on the window's own background, in the gap right of the vertical bar.
    HWND form = f->hWnd();
    const int gapX = static_cast<int>(f->vsbDisplay.Left() + f->vsbDisplay.Width()) + 8, gapY = 150;
    test::MouseMoveTo(form, gapX, gapY);
    POINT screen{gapX, gapY};
    ClientToScreen(form, &screen);
    ASSERT_EQ(WindowFromPoint(screen), form);
    test::MouseButton(1, true);
    const size_t pressed = moves.size();
    moveTo(60, 60);
    moveTo(150, 120);
    test::MouseButton(1, false);
    moveTo(160, 130);  // after the release in the queue, so the release has been handled
    EXPECT_EQ(buttonsSince(pressed), 0) << "a button pressed elsewhere is not held for the display";

    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(test::Snapshot(f->picDisplay), before);
    EXPECT_EQ(f->startX | f->startY | f->endX | f->endY, 0);
}

}  // namespace
