// Resizing the main window in steps, as a user drags its corner, leaves nothing behind: afterwards
// the window shows exactly what a window freshly shown at that size shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Fixtures.h"

namespace {

// An outer size as the system's sizing loop gives it for a drag of the bottom-right corner: first
// asked with WM_SIZING, then set.
void SizeAsTheSystemDoes(HWND window, int width, int height) {
    RECT r = platform::OuterRect(window);
    r.right = r.left + width;
    r.bottom = r.top + height;
    SendMessageW(window, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&r));
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window as the screen shows it. The focused control's caret blinks and is left out.
test::Pixels Shown(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    test::Settle(50);
    const HWND focus = GetFocus();
    const bool caret = focus && HideCaret(focus);
    // Hiding the caret draws; the screen has it once the drawing is pushed out.
    if (caret) test::Settle(20);
    test::Pixels p = test::OnScreen(platform::OuterRect(window));
    if (caret) ShowCaret(focus);
    return p;
}

std::string Describe(const test::Pixels& a, const test::Pixels& b) {
    const auto diff = test::Differences(a, b);
    if (diff.empty()) return "no difference";
    if (diff.front().first < 0) return "different sizes";
    int l = a.width, t = a.height, r = -1, btm = -1;
    for (auto [x, y] : diff) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), btm = std::max(btm, y);
    }
    return std::to_string(diff.size()) + " pixels differ, within (" + std::to_string(l) + "," + std::to_string(t) +
           ")-(" + std::to_string(r) + "," + std::to_string(btm) + ") of the window";
}

// How the sizes come: a drag of the frame's corner with real input, or the messages the system's
// sizing loop sends, one size after another, with the window painting between two of them or, as
// from a hand faster than the painting (or a busy machine), not.
enum class Hand { RealDrag, SizingMessages, SizingMessagesUnpainted };
struct HandCase : test::NamedRow {
    Hand hand;
};
class ResizeRepaint : public testing::TestWithParam<HandCase> {};

TEST_P(ResizeRepaint, AfterASequenceOfSizesTheWindowLooksAsOneFreshlyShownAtTheLastSize) {
    // Another program's window beneath ours, as on any desktop: the parts a smaller window uncovers are its.
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 30, 20, 0, 0, SWP_NOSIZE);
    SetCursorPos(1010, 750);  // over no control of ours, so none is drawn hot
    // Outwards and inwards, across and down alone and both at once, by single pixels and by more than
    // the gaps between the controls; a window shrunk past its right-hand column repaints that column
    // anyway, so the drag ends with steps outwards that are not.
    const SIZE steps[] = {{436, 282}, {496, 312}, {476, 302}, {700, 420}, {701, 421}, {703, 423}, {560, 520},
                          {380, 260}, {420, 290}, {460, 290}, {520, 350}, {500, 340}};
    if (GetParam().hand == Hand::RealDrag) {
        // The bottom-right corner of the frame, dragged by a user's hand.
        const RECT start = platform::OuterRect(f.hWnd());
        std::vector<POINT> path;
        for (const SIZE& s : steps) path.push_back({start.left + s.cx - 2, start.top + s.cy - 2});
        test::DragOnScreen({start.right - 2, start.bottom - 2}, path, 60);
    } else {
        for (const SIZE& s : steps) {
            SizeAsTheSystemDoes(f.hWnd(), s.cx, s.cy);
            if (GetParam().hand == Hand::SizingMessages) test::Settle(30);  // it paints between two moves of the pointer
        }
    }
    const RECT place = platform::OuterRect(f.hWnd());
    ASSERT_EQ(place.right - place.left, steps[std::size(steps) - 1].cx);
    ASSERT_EQ(place.bottom - place.top, steps[std::size(steps) - 1].cy);
    ASSERT_EQ(GetForegroundWindow(), f.hWnd());
    const test::Pixels resized = Shown(f.hWnd());

    // The same window built afresh and shown at that place and size, as at program start.
    f.discard();
    platform::CollectUnloadedForms();
    frmCapture& fresh = platform::Load<frmCapture>();
    SetWindowPos(fresh.hWnd(), nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    fresh.Show();
    test::Settle(100);
    ASSERT_EQ(GetForegroundWindow(), fresh.hWnd()) << "active, as the resized one was";
    const test::Pixels shown = Shown(fresh.hWnd());
    EXPECT_TRUE(resized == shown) << Describe(resized, shown);
}

INSTANTIATE_TEST_SUITE_P(By, ResizeRepaint,
                         testing::Values(HandCase{"a_real_drag", Hand::RealDrag},
                                         HandCase{"sizing_messages", Hand::SizingMessages},
                                         HandCase{"sizing_messages_faster_than_it_paints", Hand::SizingMessagesUnpainted}),
                         test::CaseName());

}  // namespace
