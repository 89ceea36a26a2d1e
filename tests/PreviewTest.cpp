// The preview: a window whose client area is the selection's inside, showing exactly its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "output/frmView.h"
#include "platform/Bitmap.h"
#include "platform/Metrics.h"
#include "tests/Fixtures.h"

namespace {

SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return {r.right, r.bottom};
}

// The preview's own image and the screen both hold `expected`.
void ExpectShows(frmView& v, const test::Pixels& expected) {
    test::Settle(150);
    test::WaitForScreenUpdate();
    const test::Pixels image = test::Snapshot(v);
    if (expected.data.empty()) {
        EXPECT_TRUE(image.data.empty());
        return;
    }
    EXPECT_TRUE(image == expected) << test::Differences(image, expected).size() << " pixels of the image differ";
    const test::Pixels screen = test::ClientPixels(v.hWnd());
    EXPECT_TRUE(screen == expected) << test::Differences(screen, expected).size() << " pixels on the screen differ";
}

struct DragCase : test::NamedRow {
    int x1, y1, x2, y2;
    bool drag;  // false: selection mode with all four corners zero
};

const DragCase kDrags[] = {
    {"towards_lower_right", 10, 20, 310, 220, true},
    {"towards_upper_left", 310, 220, 10, 20, true},
    {"towards_lower_left", 310, 20, 10, 220, true},
    {"towards_upper_right", 10, 220, 310, 20, true},
    {"all_corners_zero", 0, 0, 0, 0, false},
};

class PreviewOf : public testing::TestWithParam<DragCase> {};

TEST_P(PreviewOf, HasTheInsideAsItsClientAreaAndShowsItsPixels) {
    const DragCase& c = GetParam();
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    if (c.drag)
        test::Drag(f, c.x1, c.y1, c.x2, c.y2);
    else
        f.chkAll.SetValue(0);
    ASSERT_TRUE(f.cmdView.Enabled());
    test::ClickAt(f.cmdView.hWnd(), 5, 5);  // the user presses ﾌﾟﾚﾋﾞｭｰ
    test::Settle(150);

    frmView* v = platform::Loaded<frmView>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->Visible());
    EXPECT_EQ(v->Caption(), L"プレビュー");
    RECT outer{};
    GetWindowRect(v->hWnd(), &outer);
    EXPECT_EQ(outer.left, test::Px(4530)) << "first shown where it was designed";
    EXPECT_EQ(outer.top, test::Px(735));
    const SIZE client = ClientSize(v->hWnd());
    const int x1 = std::min(c.x1, c.x2), y1 = std::min(c.y1, c.y2);
    if (c.drag) {
        EXPECT_EQ(client.cx, std::abs(c.x2 - c.x1) - 1);
        EXPECT_EQ(client.cy, std::abs(c.y2 - c.y1) - 1);
    } else {
        // Asked for one pixel less than frames and caption: the window gets the smallest size there is.
        const int askedW = 2 * GetSystemMetrics(SM_CXFRAME) - 1;
        const int askedH = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) - 1;
        EXPECT_EQ(outer.right - outer.left, std::max(askedW, GetSystemMetrics(SM_CXMINTRACK)));
        EXPECT_EQ(outer.bottom - outer.top, std::max(askedH, GetSystemMetrics(SM_CYMINTRACK)));
    }
    ExpectShows(*v, client.cx > 0 && client.cy > 0 ? test::Cut(picture, x1 + 1, y1 + 1, client.cx, client.cy)
                                                   : test::Pixels{});
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewOf, testing::ValuesIn(kDrags),
                         test::CaseName());

// Frames of several systems at the DPI the tests run at. Since Vista, SM_CXFRAME leaves out the padded
// border, so two frames and a caption alone would leave the client area short of the inside.
struct Frames : test::NamedRow {
    bool simulated;  // false: the system's own, here Wine's
    platform::FrameMetrics at96, at144;
};

const Frames kFrames[] = {
    {"this_system", false, {}, {}},
    {"xp_classic", true, {4, 4, 18, 0}, {6, 6, 27, 0}},
    {"vista_aero", true, {4, 4, 21, 4}, {6, 6, 31, 6}},
    {"windows_10", true, {4, 4, 23, 4}, {6, 6, 34, 6}},
};

// Stands in a system's frame metrics for the length of a test.
struct SimulatedFrames {
    explicit SimulatedFrames(const Frames& f) {
        if (f.simulated) {
            const platform::FrameMetrics& m = test::Dpi() == 144 ? f.at144 : f.at96;
            platform::SimulateFrames(&m);
        }
    }
    ~SimulatedFrames() { platform::SimulateFrames(nullptr); }
};

class PreviewFrames : public testing::TestWithParam<Frames> {};

TEST_P(PreviewFrames, GiveAClientAreaExactlyAsLargeAsTheInside) {
    ASSERT_TRUE(test::Dpi() == 96 || test::Dpi() == 144) << "frame sets are given for 96 and 144 DPI";
    const SimulatedFrames frames(GetParam());
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    // Both wider than the smallest window the system allows, at 144 DPI too.
    for (const auto& [x1, y1, x2, y2] : {std::tuple{10, 20, 310, 220}, std::tuple{420, 300, 200, 211}}) {
        SCOPED_TRACE(std::to_string(std::abs(x2 - x1)) + " x " + std::to_string(std::abs(y2 - y1)));
        test::Drag(f, x1, y1, x2, y2);
        f.cmdView_Click();
        frmView* v = platform::Loaded<frmView>();
        ASSERT_NE(v, nullptr);
        const int w = std::abs(x2 - x1) - 1, h = std::abs(y2 - y1) - 1;
        const SIZE client = ClientSize(v->hWnd());
        EXPECT_EQ(client.cx, w);
        EXPECT_EQ(client.cy, h);
        if (GetParam().simulated) {
            // The window is as large as the inside with the frames, the padded border and the caption.
            const platform::FrameMetrics m = platform::FrameMetricsAt(v->Dpi());
            RECT outer{};
            GetWindowRect(v->hWnd(), &outer);
            EXPECT_EQ(outer.right - outer.left, w + 2 * (m.cxFrame + m.cxPaddedBorder));
            EXPECT_EQ(outer.bottom - outer.top, h + m.cyCaption + 2 * (m.cyFrame + m.cxPaddedBorder));
        }
        ExpectShows(*v, test::Cut(picture, std::min(x1, x2) + 1, std::min(y1, y2) + 1, w, h));
    }
}

INSTANTIATE_TEST_SUITE_P(Systems, PreviewFrames, testing::ValuesIn(kFrames),
                         test::CaseName());

TEST(Preview, ASecondPreviewRefitsAndRefillsTheOpenWindowWhereItStands) {
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    test::Drag(f, 10, 20, 310, 220);
    f.cmdView_Click();
    frmView* v = platform::Loaded<frmView>();
    ASSERT_NE(v, nullptr);
    const HWND first = v->hWnd();
    SetWindowPos(first, HWND_TOP, 420, 330, 0, 0, SWP_NOSIZE);  // the user moved it
    test::Settle(100);

    test::Drag(f, 530, 300, 340, 350);
    test::ClickAt(f.cmdView.hWnd(), 5, 5);  // the main window comes to the front, then the preview again
    test::Settle(200);
    ASSERT_EQ(platform::Loaded<frmView>(), v);
    bool mainBehind = false;
    for (HWND w = GetWindow(first, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) mainBehind |= w == f.hWnd();
    EXPECT_TRUE(mainBehind) << "the refilled preview is in front of the main window";
    EXPECT_EQ(v->hWnd(), first);
    RECT outer{};
    GetWindowRect(first, &outer);
    EXPECT_EQ(outer.left, 420);
    EXPECT_EQ(outer.top, 330);
    const SIZE client = ClientSize(first);
    EXPECT_EQ(client.cx, 189);
    EXPECT_EQ(client.cy, 49);
    ExpectShows(*v, test::Cut(picture, 341, 301, 189, 49));
}

TEST(Preview, AClickInTheClientAreaClosesItAndOneOnTheCaptionDoesNot) {
    frmCapture& f = test::StartMainWindow();
    test::Drag(f, 10, 20, 210, 120);
    f.cmdView_Click();
    frmView* v = platform::Loaded<frmView>();
    ASSERT_NE(v, nullptr);
    test::Settle(100);

    test::ClickAt(v->hWnd(), 50, -GetSystemMetrics(SM_CYCAPTION) / 2);
    test::Settle(300);
    ASSERT_EQ(platform::Loaded<frmView>(), v);
    EXPECT_TRUE(v->Visible());

    test::ClickAt(v->hWnd(), 50, 30);
    test::Settle(300);
    EXPECT_EQ(platform::Loaded<frmView>(), nullptr);
    EXPECT_TRUE(f.Visible());
}

}  // namespace
