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

struct LookCase {
    const char* name;
    // What the screen shows at (x, y) of the window's place: `ours`, its marked pixel, or another.
    uint32_t (*screen)(int x, int y, uint32_t ours);
    RECT left;  // what is still its own, pixels of the place; empty: nothing
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class Forget : public testing::TestWithParam<LookCase> {};

TEST_P(Forget, KeepsExactlyThePixelsThatStillShowTheMark) {
    const LookCase& c = GetParam();
    const OffScreen::Mark mark(12345, 32);
    platform::Bitmap marked(kW, kH), look(kW, kH);
    GdiFlush();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t ours = Shown(x, y) ^ mark.at(kAtX + x, kAtY + y);
            marked.row(y)[x] = ours | OffScreen::kStill;
            look.row(y)[x] = c.screen(x, y, ours);
        }
    const RECT left = OffScreen::Forget(marked, {0, 0, kW, kH}, look);
    EXPECT_TRUE(EqualRect(&left, &c.left)) << left.left << "," << left.top << "-" << left.right << "," << left.bottom;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t own = Shown(x, y) ^ mark.at(kAtX + x, kAtY + y);
            const bool ours = (c.screen(x, y, own) & 0xFFFFFF) == own;
            ASSERT_EQ((marked.row(y)[x] & OffScreen::kStill) != 0, ours) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Forget,
    testing::Values(
        LookCase{"the_window_itself", [](int, int, uint32_t ours) { return ours; }, {0, 0, kW, kH}},
        // Beneath looks just like it, white where it is white: none of that is its own.
        LookCase{"beneath_the_same_pixels_unmarked", [](int x, int y, uint32_t) { return Shown(x, y); }, {}},
        LookCase{"white_beneath", [](int, int, uint32_t) { return kWhite; }, {}},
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
    platform::Bitmap marked(4, 1), look(4, 1);
    GdiFlush();
    for (int x = 0; x < 4; ++x) marked.row(0)[x] = (kWhite ^ mark.at(x, 0)) | OffScreen::kStill;
    look.row(0)[0] = look.row(0)[1] = kWhite;
    look.row(0)[2] = marked.row(0)[2] & 0xFFFFFF;
    look.row(0)[3] = marked.row(0)[3] & 0xFFFFFF;
    RECT left = OffScreen::Forget(marked, {0, 0, 4, 1}, look);
    EXPECT_EQ(left.left, 2);
    for (int x = 0; x < 4; ++x) look.row(0)[x] = marked.row(0)[x] & 0xFFFFFF;
    left = OffScreen::Forget(marked, {0, 0, 4, 1}, look);
    EXPECT_EQ(left.left, 2);
    EXPECT_EQ(left.right, 4);
}

// Every pixel changes, by one step at most in each channel, in a pattern of its own for each capture.
TEST(Mark, ChangesEveryPixelByOneStepInAPatternOfItsOwn) {
    struct Depth {
        int bits;
        uint32_t step;
    };
    for (const Depth d : {Depth{32, 1}, Depth{24, 1}, Depth{16, 8}}) {
        const OffScreen::Mark a(1, d.bits), b(2, d.bits);
        int same = 0;
        for (int y = -70; y < 70; ++y)
            for (int x = -70; x < 70; ++x) {
                const uint32_t m = a.at(x, y);
                ASSERT_NE(m, 0u) << d.bits << " bits, at " << x << "," << y;
                ASSERT_EQ(m & ~(d.step * 0x010101u), 0u) << d.bits << " bits, at " << x << "," << y;
                same += m == b.at(x, y);
            }
        EXPECT_LT(same, 140 * 140 / 3) << "two captures' marks are nearly alike";
    }
    const OffScreen::Mark palette(1, 8);
    EXPECT_EQ(palette.at(3, 4), 0u) << "on a palette display no change is invisible";
}

}  // namespace
