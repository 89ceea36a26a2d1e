// The screen's copy, band by band: every pixel of the block lands where one BitBlt would put it,
// whatever the sizes, band edges included, and nothing past the target's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Screen.h"
#include "tests/Fixtures.h"

namespace {

struct CopyCase {
    const char* name;
    int sourceW, sourceH;  // the picture standing in for the screen
    int targetW, targetH;
    int blockW, blockH;    // what is asked for
    POINT from{}, to{};    // where the block starts in the source, and where it goes in the target
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class ScreenCopy : public testing::TestWithParam<CopyCase> {};

TEST_P(ScreenCopy, PutsEveryPixelWhereOneBitBltWould) {
    const CopyCase& c = GetParam();
    platform::Bitmap source(c.sourceW, c.sourceH), banded(c.targetW, c.targetH), whole(c.targetW, c.targetH);
    GdiFlush();
    for (int y = 0; y < c.sourceH; ++y)
        for (int x = 0; x < c.sourceW; ++x) source.row(y)[x] = test::PatternPixel(x, y);
    constexpr uint32_t kUntouched = 0x00123456;
    banded.fill(kUntouched);
    whole.fill(kUntouched);
    platform::CopyScreen(banded.dc(), c.to, source.dc(), {c.from.x, c.from.y, c.from.x + c.blockW, c.from.y + c.blockH});
    BitBlt(whole.dc(), c.to.x, c.to.y, c.blockW, c.blockH, source.dc(), c.from.x, c.from.y, SRCCOPY);
    GdiFlush();
    int unlike = 0, copied = 0;
    for (int y = 0; y < c.targetH; ++y)
        for (int x = 0; x < c.targetW; ++x) {
            unlike += (banded.pixel(x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF);
            copied += (banded.pixel(x, y) & 0xFFFFFF) != kUntouched;
        }
    EXPECT_EQ(unlike, 0);
    const int inside = std::max(0, std::min({c.sourceW - int(c.from.x), c.targetW - int(c.to.x), c.blockW})) *
                       std::max(0, std::min({c.sourceH - int(c.from.y), c.targetH - int(c.to.y), c.blockH}));
    EXPECT_EQ(copied, inside) << "every pixel of the block the target holds is copied, and no other";
}

// A band is about 256 kB of rows: 300 pixels a row make bands of 218 rows, 1000 pixels bands of 65
// rows, the last one shorter.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScreenCopy,
    testing::Values(CopyCase{"one_band", 300, 50, 300, 50, 300, 50},
                    CopyCase{"bands_with_a_short_last_one", 1000, 700, 1000, 700, 1000, 700},
                    CopyCase{"band_edge_on_the_last_row", 1000, 716, 1000, 716, 1000, 716},
                    CopyCase{"target_smaller_than_the_block", 1000, 700, 640, 333, 1000, 700},
                    CopyCase{"block_beyond_the_source", 500, 300, 1000, 700, 1000, 700},
                    CopyCase{"one_row_a_band", 70000, 3, 70000, 3, 70000, 3},
                    CopyCase{"nothing_asked", 100, 100, 100, 100, 0, 0},
                    // A part of the screen, as the capture's halves and the wait's reads of a place take.
                    CopyCase{"a_block_inside_to_the_same_place", 1000, 700, 1000, 700, 1000, 350, {0, 350}, {0, 350}},
                    CopyCase{"a_block_inside_to_the_corner", 1000, 700, 400, 300, 400, 300, {333, 222}, {0, 0}},
                    CopyCase{"a_block_past_the_source_and_target_ends", 500, 300, 400, 250, 300, 200, {350, 150}, {150, 100}}),
    test::CaseName());

// Before the copy, only what it does not cover is cleared: every pixel outside the block takes the
// colour, every pixel inside keeps what it held.
struct OutsideCase {
    const char* name;
    int imageW, imageH, blockW, blockH;
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class FillOutside : public testing::TestWithParam<OutsideCase> {};

TEST_P(FillOutside, ClearsExactlyWhatLiesOutsideTheBlock) {
    const OutsideCase& c = GetParam();
    platform::Bitmap image(c.imageW, c.imageH);
    GdiFlush();
    for (int y = 0; y < c.imageH; ++y)
        for (int x = 0; x < c.imageW; ++x) image.row(y)[x] = test::PatternPixel(x, y);
    constexpr uint32_t kBack = 0x00C0C0C0;
    image.fillOutside(kBack, c.blockW, c.blockH);
    int wrong = 0;
    for (int y = 0; y < c.imageH; ++y)
        for (int x = 0; x < c.imageW; ++x) {
            const bool inside = x < c.blockW && y < c.blockH;
            wrong += image.pixel(x, y) != (inside ? test::PatternPixel(x, y) : kBack);
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FillOutside,
    testing::Values(OutsideCase{"block_is_the_image", 300, 200, 300, 200},
                    OutsideCase{"no_block", 300, 200, 0, 0},
                    OutsideCase{"narrower", 300, 200, 120, 200},
                    OutsideCase{"shorter", 300, 200, 300, 77},
                    OutsideCase{"corner", 300, 200, 120, 77},
                    OutsideCase{"block_beyond_the_image", 300, 200, 1000, 700},
                    OutsideCase{"negative_block", 300, 200, -5, -5}),
    test::CaseName());

}  // namespace
