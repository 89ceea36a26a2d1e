// The dotted exclusive-or box that outlines a selection, drawn into the persistent image.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "selection/Outline.h"
#include "tests/Fixtures.h"

namespace {

struct BoxCase : test::NamedRow {
    float x1, y1, x2, y2;
};

// Pixels of the one-pixel outline of the box between two corners, corners included.
std::set<std::pair<int, int>> OutlineOf(const BoxCase& c, int w, int h) {
    // Sorting the corners makes up_left, from 310,220 to 10,20, give the same set as down_right.
    const int l = static_cast<int>(std::min(c.x1, c.x2)), r = static_cast<int>(std::max(c.x1, c.x2));
    const int t = static_cast<int>(std::min(c.y1, c.y2)), b = static_cast<int>(std::max(c.y1, c.y2));
    std::set<std::pair<int, int>> s;
    // Points off the picture are dropped, since a snapshot has no pixel there to compare. The set
    // keeps a pixel once even when two sides share it, as at corners or where one_row's top and
    // bottom coincide.
    auto add = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < w && y < h) s.emplace(x, y);
    };
    for (int x = l; x <= r; ++x) add(x, t), add(x, b);
    for (int y = t; y <= b; ++y) add(l, y), add(r, y);
    return s;
}

class OutlineBox : public testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override {
        // The pattern has to be painted before the snapshot, because every later comparison is
        // made against that snapshot.
        form = &test::StartMainWindow();
        test::PaintPattern(form->picDisplay);
        before = test::Snapshot(form->picDisplay);
        // The same background colour that draw sets as the pen, turned into a snapshot's pixel
        // form so that it can be XORed with pixel values directly.
        pen = platform::ToPixel(form->picDisplay.BackColor());
    }
    void draw(int style) {
        const BoxCase& c = GetParam();
        form->picDisplay.SetForeColor(form->picDisplay.BackColor());
        form->picDisplay.SetDrawMode(platform::kXorPen);
        form->picDisplay.SetDrawStyle(style);
        form->picDisplay.Box(c.x1, c.y1, c.x2, c.y2);
    }
    frmCapture* form = nullptr;
    test::Pixels before;
    uint32_t pen = 0;
};

TEST_P(OutlineBox, SolidXorTouchesEveryOutlinePixelOnceAndNothingElse) {
    draw(platform::kSolid);
    const auto outline = OutlineOf(GetParam(), before.width, before.height);
    const test::Pixels after = test::Snapshot(form->picDisplay);
    const bool onePoint = GetParam().x1 == GetParam().x2 && GetParam().y1 == GetParam().y2;
    // This loop catches pixels changed off the outline; the one over the outline further down
    // catches those left out.
    for (auto [x, y] : test::Differences(before, after)) {
        EXPECT_TRUE(outline.count({x, y})) << "off the outline at " << x << "," << y;
        EXPECT_EQ(after.at(x, y), before.at(x, y) ^ pen);
    }
    // A pixel drawn twice would have its old value back; every one must have changed.
    if (onePoint) {
        // A box whose corners coincide is expected to leave the picture as it was, so the loop
        // below, which wants every outline pixel changed, must not run.
        EXPECT_EQ(after, before);
        return;
    }
    for (auto [x, y] : outline) {
        EXPECT_EQ(after.at(x, y), before.at(x, y) ^ pen) << "untouched at " << x << "," << y;
    }
}

TEST_P(OutlineBox, DottedBoxLooksDottedAndTheSecondDrawingErasesIt) {
    draw(platform::kDotted);
    const auto outline = OutlineOf(GetParam(), before.width, before.height);
    const auto changed = test::Differences(before, test::Snapshot(form->picDisplay));
    for (auto p : changed) EXPECT_TRUE(outline.count(p));
    // Tiny boxes hold too few dots for a ratio to mean much: two_by_two has 4 pixels. one_column
    // has 51, so between 18 and 35 of them must change.
    if (outline.size() >= 12) {
        // Gaps stay untouched, so only part of the outline changes.
        EXPECT_GT(changed.size(), outline.size() / 3);
        EXPECT_LT(changed.size(), outline.size() * 2 / 3 + 2);
    }
    // XOR with the same pen undoes itself only if the dots fall on the same pixels again, so this
    // also checks that the pattern starts at the same place each time.
    draw(platform::kDotted);
    EXPECT_EQ(test::Snapshot(form->picDisplay), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, OutlineBox,
                         testing::Values(BoxCase{"down_right", 10, 20, 310, 220}, BoxCase{"up_left", 310, 220, 10, 20},
                                         BoxCase{"one_column", 50, 10, 50, 60}, BoxCase{"one_row", 10, 40, 90, 40},
                                         BoxCase{"two_by_two", 7, 7, 8, 8}, BoxCase{"one_point", 5, 5, 5, 5},
                                         BoxCase{"beyond_the_edges", -20, -30, 40, 50}),
                         test::CaseName());

TEST(OutlinePen, ComesBackAfterDrawingExceptTheExclusiveOrMode) {
    frmCapture& f = test::StartMainWindow();
    f.picDisplay.SetForeColor(0x00123456);
    f.picDisplay.SetDrawStyle(platform::kSolid);
    f.picDisplay.SetDrawMode(platform::kCopyPen);
    platform::Colour seen = 0;
    // The colour is read inside the callback because it is put back by the time WithOutlinePen
    // returns.
    WithOutlinePen(f.picDisplay, [&] { seen = f.picDisplay.ForeColor(); });
    EXPECT_EQ(seen, f.picDisplay.BackColor());
    EXPECT_EQ(f.picDisplay.ForeColor(), 0x00123456u);
    EXPECT_EQ(f.picDisplay.DrawStyle(), platform::kSolid);
    EXPECT_EQ(f.picDisplay.DrawMode(), platform::kXorPen);
}

TEST(OutlinePen, RepaintsOnlyTheOutlineNotTheInside) {
    frmCapture& f = test::StartMainWindow();
    HWND box = f.picDisplay.hWnd();
    UpdateWindow(box);
    // Empties the update region, so that what GetUpdateRgn reports below comes from the box alone.
    ValidateRect(box, nullptr);
    WithOutlinePen(f.picDisplay, [&] { f.picDisplay.Box(10, 20, 80, 70); });
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetUpdateRgn(box, rgn, FALSE), NULLREGION);
    EXPECT_TRUE(PtInRegion(rgn, 10, 20));
    EXPECT_TRUE(PtInRegion(rgn, 80, 70));
    EXPECT_TRUE(PtInRegion(rgn, 45, 20));
    // The middle of the box must stay out of the region, and 81,71 lies one pixel past the far
    // corner, which itself belongs to the outline.
    EXPECT_FALSE(PtInRegion(rgn, 45, 45));
    EXPECT_FALSE(PtInRegion(rgn, 81, 71));
    DeleteObject(rgn);
}

}  // namespace
