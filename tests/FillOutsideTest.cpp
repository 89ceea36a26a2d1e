// A picture cleared around the block a copy of the screen is about to cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Bitmap.h"
#include "tests/Fixtures.h"

namespace {

// Before the copy, only what it does not cover is cleared: every pixel outside the block takes the
// colour, every pixel inside keeps what it held.
struct OutsideCase : test::NamedRow {
    int imageW, imageH, blockW, blockH;
};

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
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
