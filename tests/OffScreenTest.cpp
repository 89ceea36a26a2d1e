// Telling the main window's pixels, still standing on the screen after it left, from whatever lies
// beneath, pixel by pixel: by the mark it leaves in them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Bitmap.h"
#include "platform/OffScreen.h"
#include "tests/Fixtures.h"

namespace {

using platform::OffScreen;

constexpr int kW = 37, kH = 21;
constexpr int kAtX = -5, kAtY = 300;  // where the window stands on the screen
constexpr uint32_t kWhite = 0x00FFFFFF;

// What the window showed: a frame-like edge, letters over a plain white background.
uint32_t Shown(int x, int y) {
    if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) return 0x00404040;
    if (y >= 8 && y < 16 && x >= 16 && x < 24 && (x + y) % 3 == 0) return 0x00000000;
    return kWhite;
}

struct LookCase : test::NamedRow {
    // What the screen shows at (x, y) of the window's place: `ours`, its marked pixel, or another.
    uint32_t (*screen)(int x, int y, uint32_t ours);
    RECT left;  // what is still its own, pixels of the place; empty: nothing
};

class Forget : public testing::TestWithParam<LookCase> {};

TEST_P(Forget, KeepsExactlyThePixelsThatStillShowTheMark) {
    const LookCase& c = GetParam();
    const OffScreen::Mark mark(12345, 32);
    platform::Bitmap shown(kW, kH), look(kW, kH);
    GdiFlush();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            shown.row(y)[x] = Shown(x, y) | OffScreen::kStill;
            look.row(y)[x] = c.screen(x, y, mark(Shown(x, y), kAtX + x, kAtY + y));
        }
    const RECT left = OffScreen::Forget(mark, shown, {kAtX, kAtY}, {0, 0, kW, kH}, look);
    EXPECT_TRUE(EqualRect(&left, &c.left)) << left.left << "," << left.top << "-" << left.right << "," << left.bottom;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t own = mark(Shown(x, y), kAtX + x, kAtY + y);
            const bool ours = (c.screen(x, y, own) & 0xFFFFFF) == own;
            ASSERT_EQ((shown.row(y)[x] & OffScreen::kStill) != 0, ours) << "at " << x << "," << y;
            ASSERT_EQ(shown.row(y)[x] & 0xFFFFFF, Shown(x, y)) << "what it showed is kept, at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Forget,
    testing::Values(
        LookCase{"the_window_itself", [](int, int, uint32_t ours) { return ours; }, {0, 0, kW, kH}},
        // Beneath looks just like it, white where it is white: none of that is its own.
        LookCase{"beneath_the_same_pixels_unmarked", [](int x, int y, uint32_t) { return Shown(x, y); }, {}},
        LookCase{"white_beneath", [](int, int, uint32_t) { return kWhite; }, {}},
        LookCase{"black_beneath", [](int, int, uint32_t) { return 0u; }, {}},
        // A column one pixel wide in its one-coloured background, never repainted.
        LookCase{"a_strip_one_pixel_wide_left",
                 [](int x, int y, uint32_t ours) { return x == 9 && y >= 2 && y < 19 ? ours : kWhite; },
                 {9, 2, 10, 19}},
        LookCase{"one_pixel_left", [](int x, int y, uint32_t ours) { return x == 30 && y == 12 ? ours : 0u; },
                 {30, 12, 31, 13}},
        // The top byte is the system's: only the colour tells.
        LookCase{"the_window_itself_another_top_byte",
                 [](int, int, uint32_t ours) { return ours | 0xFF000000; }, {0, 0, kW, kH}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pixel already forgotten stays forgotten, whatever the screen shows later: once repainted, the
// place is theirs, even should it show the marked colour again.
TEST(Forget, APixelRepaintedOnceIsNeverOursAgain) {
    const OffScreen::Mark mark(7, 32);
    platform::Bitmap shown(4, 1), look(4, 1);
    GdiFlush();
    for (int x = 0; x < 4; ++x) {
        shown.row(0)[x] = kWhite | OffScreen::kStill;
        look.row(0)[x] = x < 2 ? kWhite : mark(kWhite, x, 0);
    }
    RECT left = OffScreen::Forget(mark, shown, {0, 0}, {0, 0, 4, 1}, look);
    EXPECT_EQ(left.left, 2);
    for (int x = 0; x < 4; ++x) look.row(0)[x] = mark(kWhite, x, 0);
    left = OffScreen::Forget(mark, shown, {0, 0}, {0, 0, 4, 1}, look);
    EXPECT_EQ(left.left, 2);
    EXPECT_EQ(left.right, 4);
}

// Every pixel changes, by one step in each channel it changes, towards the middle, in a pattern of
// its own for each capture: no marked pixel is white or black, whatever the window showed.
TEST(Mark, MovesEveryPixelOneStepTowardsTheMiddleInAPatternOfItsOwn) {
    struct Depth {
        int bits;
        int step;
    };
    const uint32_t colours[] = {0x00FFFFFF, 0x00000000, 0x00FFFFFE, 0x00010000, 0x00808080, 0x007F7F7F, 0x00C0E0FF};
    for (const Depth d : {Depth{32, 1}, Depth{24, 1}, Depth{16, 8}})
        for (const uint32_t c : colours) {
            const OffScreen::Mark a(1, d.bits), b(2, d.bits);
            int same = 0;
            for (int y = -70; y < 70; ++y)
                for (int x = -70; x < 70; ++x) {
                    const uint32_t m = a(c, x, y);
                    ASSERT_NE(m, c) << d.bits << " bits, at " << x << "," << y;
                    ASSERT_NE(m, 0x00FFFFFFu);
                    ASSERT_NE(m, 0u);
                    for (int ch = 0; ch < 3; ++ch) {
                        const int was = (c >> (8 * ch)) & 0xFF, is = (m >> (8 * ch)) & 0xFF;
                        ASSERT_TRUE(is == was || is == (was >= 0x80 ? was - d.step : was + d.step))
                            << std::hex << c << " became " << m << " at " << std::dec << x << "," << y;
                    }
                    same += m == b(c, x, y);
                }
            EXPECT_LT(same, 140 * 140 / 2) << "two captures' marks are nearly alike";
        }
    const OffScreen::Mark palette(1, 8);
    EXPECT_EQ(palette(0x00123456, 3, 4), 0x00123456u) << "on a palette display no change is invisible";
}

}  // namespace
