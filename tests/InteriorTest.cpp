// The selection interior taken from the four corners, and the cut of it into the buffer box.
#include <gtest/gtest.h>

#include <string>

#include "selection/Interior.h"
#include "tests/Fixtures.h"

namespace {

// A box given by its ordered corners (x1 <= x2, y1 <= y2) and the interior it must give.
struct InteriorCase : test::NamedRow {
    int x1, y1, x2, y2;
    // Left, top, width and height, in that order: wide_box runs from 10 to 110 in x, so its
    // interior starts at 11 and is 110 - 10 - 1 = 99 wide.
    SelectionInterior expected;
};


// The four directions a drag can take over one box.
enum class Direction { DownRight, UpLeft, DownLeft, UpRight };

struct Corners {
    int startX, startY, endX, endY;
};

// Puts the ordered corners into drag order, so the start need not be the smaller one: for
// wide_box, DownLeft starts at (110, 20) and ends at (10, 70).
Corners Dragged(const InteriorCase& c, Direction d) {
    switch (d) {
        case Direction::DownRight: return {c.x1, c.y1, c.x2, c.y2};
        case Direction::UpLeft: return {c.x2, c.y2, c.x1, c.y1};
        case Direction::DownLeft: return {c.x2, c.y1, c.x1, c.y2};
        default: return {c.x1, c.y2, c.x2, c.y1};
    }
}

// Declared ahead because PrintTo below calls it before its definition.
const char* Name(Direction d);
void PrintTo(Direction d, std::ostream* os) { *os << Name(d); }

const char* Name(Direction d) {
    switch (d) {
        case Direction::DownRight: return "down_right";
        case Direction::UpLeft: return "up_left";
        case Direction::DownLeft: return "down_left";
        default: return "up_right";
    }
}

// Corners one apart leave nothing between them, so that side is 0. Equal corners give 1, not -1:
// one_column has x 50 to 50 and expects left 51, width 1. Corners may also be negative or lie past
// the picture, and the expected interior is not clipped to it.
const InteriorCase kCases[] = {
    {"wide_box", 10, 20, 110, 70, {11, 21, 99, 49}},
    {"one_pixel_apart_in_x", 10, 20, 11, 70, {11, 21, 0, 49}},
    {"one_pixel_apart_in_y", 10, 20, 110, 21, {11, 21, 99, 0}},
    {"two_pixels_apart", 5, 5, 7, 7, {6, 6, 1, 1}},
    {"one_column", 50, 10, 50, 60, {51, 11, 1, 49}},
    {"one_row", 10, 40, 90, 40, {11, 41, 79, 1}},
    {"one_point", 40, 30, 40, 30, {41, 31, 1, 1}},
    {"all_zero", 0, 0, 0, 0, {1, 1, 1, 1}},
    {"over_the_top_left_edge", -30, -20, 20, 10, {-29, -19, 49, 29}},
    {"over_the_bottom_right_edge", 1000, 740, 1100, 800, {1001, 741, 99, 59}},
};

// Each case is paired with each direction, so the same expected interior has to come out of four
// different start and end pairs.
class Interior : public testing::TestWithParam<std::tuple<InteriorCase, Direction>> {
protected:
    Corners corners() const { return Dragged(std::get<0>(GetParam()), std::get<1>(GetParam())); }
    const SelectionInterior& expected() const { return std::get<0>(GetParam()).expected; }
};

TEST_P(Interior, IsTheSameWhicheverWayTheBoxWasDragged) {
    const Corners c = corners();
    const SelectionInterior in = InteriorOf(c.startX, c.startY, c.endX, c.endY);
    EXPECT_EQ(in.left, expected().left);
    EXPECT_EQ(in.top, expected().top);
    EXPECT_EQ(in.width, expected().width);
    EXPECT_EQ(in.height, expected().height);
}

// A drag with the real handlers, then the cut: the buffer holds exactly the interior's pixels of
// the picture as it was before the drag, so no pixel of the outline is in it.
TEST_P(Interior, CutIntoTheBufferHoldsThePicturesPixelsWithoutTheOutline) {
    const Corners c = corners();
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    // Taken before the mouse handlers run, since the drag leaves its outline on the display and
    // the cut must match the picture without it.
    const test::Pixels pattern = test::Snapshot(f.picDisplay);
    f.picDisplay_MouseDown(1, 0, static_cast<float>(c.startX), static_cast<float>(c.startY));
    f.picDisplay_MouseMove(1, 0, static_cast<float>(c.endX), static_cast<float>(c.endY));
    f.picDisplay_MouseUp(1, 0, static_cast<float>(c.endX), static_cast<float>(c.endY));
    const test::Pixels dragged = test::Snapshot(f.picDisplay);

    // Takes no arguments: it works from the selection the three mouse calls above left in the
    // form, so they have to come first.
    f.CutSelection();

    const SelectionInterior& in = expected();
    EXPECT_EQ(f.picBuffer.Width(), in.width);
    EXPECT_EQ(f.picBuffer.Height(), in.height);
    EXPECT_EQ(f.picBuffer.ScaleWidth(), in.width);
    EXPECT_EQ(f.picBuffer.ScaleHeight(), in.height);
    EXPECT_TRUE(f.picBuffer.AutoRedraw());
    const platform::Picture cut = f.picBuffer.Image();
    if (in.width > 0 && in.height > 0) {
        EXPECT_EQ(cut.Width(), in.width);
        EXPECT_EQ(cut.Height(), in.height);
    } else {
        EXPECT_TRUE(cut.IsEmpty()) << "a cut of no width or height holds no pixels";
    }
    const test::Pixels got = test::Snapshot(f.picBuffer);
    int compared = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const int px = in.left + x, py = in.top + y;
            // For over_the_top_left_edge the interior starts at (-29, -19), so columns 0 to 28 and
            // rows 0 to 18 of the cut have no pattern pixel to match; column 29 is the picture's
            // column 0.
            if (px < 0 || py < 0 || px >= pattern.width || py >= pattern.height) continue;  // beyond the picture
            ASSERT_EQ(got.at(x, y), pattern.at(px, py)) << "at " << x << "," << y << " of the cut";
            ++compared;
        }
    if (in.width > 0 && in.height > 0) {
        // Without this, a cut whose pixels were all skipped would pass unchecked.
        EXPECT_GT(compared, 0);
    }
    // Only the buffer changed.
    EXPECT_EQ(test::Snapshot(f.picDisplay), dragged);
    // The corners stay in drag order after the cut: dragged up and left, startX is still the
    // larger x.
    EXPECT_EQ(f.startX, c.startX);
    EXPECT_EQ(f.endY, c.endY);
}

INSTANTIATE_TEST_SUITE_P(Cases, Interior,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Direction::DownRight, Direction::UpLeft,
                                                          Direction::DownLeft, Direction::UpRight)),
                         [](const auto& info) {
                             // Gives names such as wide_box_up_left; they must be unique and hold
                             // only letters, digits and underscores.
                             return std::string(std::get<0>(info.param).name) + "_" + Name(std::get<1>(info.param));
                         });

TEST(Cut, TakesNothingOfAnEarlierCutAndReadsPartsTheViewportDoesNotShow) {
    frmCapture& f = test::StartMainWindow();
    test::PaintPattern(f.picDisplay);
    const test::Pixels pattern = test::Snapshot(f.picDisplay);
    f.picDisplay_MouseDown(1, 0, 100, 100);
    // 400 - 100 - 1 = 299 wide, far larger than the second cut, so leftovers of it would show
    // there.
    f.picDisplay_MouseUp(1, 0, 400, 300);
    f.CutSelection();
    ASSERT_EQ(f.picBuffer.ScaleWidth(), 299);

    // Far right and below the viewport, which shows only the picture's top-left corner.
    ASSERT_LT(f.picDummy.Width(), 600);
    // Dragged up and left, from (900, 700) to (880, 690): the interior starts at (881, 691) and
    // measures 19 by 9.
    f.picDisplay_MouseDown(1, 0, 900, 700);
    f.picDisplay_MouseUp(1, 0, 880, 690);
    f.CutSelection();
    const test::Pixels got = test::Snapshot(f.picBuffer);
    ASSERT_EQ(got.width, 19);
    ASSERT_EQ(got.height, 9);
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) ASSERT_EQ(got.at(x, y), pattern.at(881 + x, 691 + y));
}

}  // namespace
