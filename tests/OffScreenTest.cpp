// Telling the main window's pixels, still standing on the screen after it left, from what lies
// beneath that happens to match some of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/Bitmap.h"
#include "platform/OffScreen.h"
#include "tests/Fixtures.h"

namespace {

constexpr int kW = 37, kH = 21;  // its last tiles cut off
constexpr uint32_t kOther = 0x00102030;

// What the window showed: a frame-like edge and letters over a plain background.
uint32_t Shown(int x, int y) {
    if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) return 0x00404040;
    if (y >= 8 && y < 16 && x >= 16 && x < 24 && (x + y) % 3 == 0) return 0x00000000;
    return 0x00C0E0FF;
}

struct LookCase : test::NamedRow {
    // The screen's pixel at (x, y) of the window's place, given what the window showed there.
    uint32_t (*screen)(int x, int y);
    int dx, dy;  // where the window's place stands in the read of the screen
    bool stillShown;
};

class ShowsStill : public testing::TestWithParam<LookCase> {};

TEST_P(ShowsStill, FindsTheWindowOnlyWhereAWholeTileOfItsOwnStands) {
    const LookCase& c = GetParam();
    platform::Bitmap shown(kW, kH), screen(kW + c.dx, kH + c.dy);
    GdiFlush();
    screen.fill(kOther);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            shown.row(y)[x] = Shown(x, y);
            screen.row(y + c.dy)[x + c.dx] = c.screen(x, y);
        }
    EXPECT_EQ(platform::OffScreen::ShowsStill(screen, shown, c.dx, c.dy), c.stillShown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShowsStill,
    testing::Values(
        LookCase{"the_window_itself", Shown, 0, 0, true},
        LookCase{"the_window_further_in_a_larger_read", Shown, 5, 3, true},
        LookCase{"something_else", [](int, int) { return kOther; }, 0, 0, false},
        // A pattern beneath that matches every third pixel: chance, not the window.
        LookCase{"scattered_pixels_alike", [](int x, int y) { return (x + 2 * y) % 3 ? kOther : Shown(x, y); }, 0, 0,
                 false},
        // Its plain background, where something beneath has the same colour: could be anybody's.
        LookCase{"only_its_one_coloured_parts_alike",
                 [](int x, int y) {
                     return Shown(x, y) == 0x00C0E0FF || (x > 0 && y > 0 && x < kW - 1 && y < kH - 1) ? 0x00C0E0FF
                                                                                                       : kOther;
                 },
                 0, 0, false},
        // Repainted but for the letters' tile: a part of the window still stands there.
        LookCase{"one_tile_with_its_letters_left",
                 [](int x, int y) { return x >= 16 && x < 24 && y >= 8 && y < 16 ? Shown(x, y) : kOther; }, 0, 0,
                 true},
        // Its frame's corner, in the tile cut off at the window's last row and column.
        LookCase{"its_corner_left_in_a_cut_off_tile",
                 [](int x, int y) { return x >= 32 && y >= 16 ? Shown(x, y) : kOther; }, 0, 0, true},
        // The same tile, one pixel of it repainted: that tile is theirs now.
        LookCase{"its_corner_but_one_pixel",
                 [](int x, int y) { return x >= 32 && y >= 16 && !(x == kW - 1 && y == kH - 1) ? Shown(x, y) : kOther; }, 0, 0,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
