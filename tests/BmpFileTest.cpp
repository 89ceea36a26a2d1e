// The BMP writer's packing of 32-bit pixels into 24-bit rows, byte for byte. This file is built twice:
// into the test program, where this processor packs with SSSE3, and with VISTREL_PORTABLE_PACKER into
// a program of its own, so that the portable packer other compilers build is tested here too.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <cpuid.h>
#endif

#include "platform/BmpFile.h"
#include "tests/Fixtures.h"

namespace {

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__)) && !defined(VISTREL_PORTABLE_PACKER)
constexpr bool kSsse3PackerBuilt = true;
bool ProcessorHasSsse3() {
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_SSSE3);
}
#else
constexpr bool kSsse3PackerBuilt = false;
bool ProcessorHasSsse3() { return false; }
#endif

TEST(BmpPacking, UsesSsse3OnlyWhereItIsBuiltAndTheProcessorHasIt) {
    EXPECT_EQ(platform::PacksWithSsse3(), kSsse3PackerBuilt && ProcessorHasSsse3());
}

// The three colours change from pixel to pixel and from row to row, each in its own way, and the
// unused top byte is never zero: a byte put in the wrong place, or the top byte let through, shows.
uint32_t PixelAt(int x, int y) {
    const uint32_t r = (x * 7 + y * 131) & 0xFF, g = (x * 13 + y * 29 + 1) & 0xFF, b = (x * 3 + y * 71 + 2) & 0xFF;
    const uint32_t top = 0xA5 ^ (x & 0x0F);
    return top << 24 | r << 16 | g << 8 | b;
}

uint32_t Read32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

struct Size {
    int width, height;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// Widths on either side of the packers' steps (4 and 16 pixels), rows that need 1, 2 or 3 bytes
// of padding, and pictures written in several buffers of rows (about 128 kB each), the last short.
const Size kSizes[] = {{1, 1},  {2, 3},  {3, 2},  {4, 1},  {5, 2},  {7, 1},  {15, 2}, {16, 3},   {17, 2},
                       {19, 1}, {31, 2}, {32, 1}, {33, 3}, {47, 2}, {64, 2}, {107, 3}, {1001, 100}, {3840, 25}};

class BmpRows : public testing::TestWithParam<Size> {};

TEST_P(BmpRows, HoldEachPixelsBlueGreenRedBottomUpWithZeroPadding) {
    const auto [w, h] = GetParam();
    auto bmp = std::make_shared<platform::Bitmap>(w, h);
    ASSERT_FALSE(bmp->empty());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bmp->row(y)[x] = PixelAt(x, y);
    test::TempDir tmp;
    platform::SavePicture(platform::Picture(bmp), tmp / L"rows.bmp");

    const std::string file = test::ReadFileBytes(tmp / L"rows.bmp");
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
    ASSERT_EQ(file.size(), 54 + stride * h);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Read32(file, 2), file.size());
    EXPECT_EQ(Read32(file, 10), 54u);
    EXPECT_EQ(static_cast<int>(Read32(file, 18)), w);
    EXPECT_EQ(static_cast<int>(Read32(file, 22)), h);
    EXPECT_EQ(Read32(file, 28) & 0xFFFF, 24u);

    std::string expected;
    for (int y = h - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = PixelAt(x, y);
            row += static_cast<char>(p & 0xFF);
            row += static_cast<char>(p >> 8 & 0xFF);
            row += static_cast<char>(p >> 16 & 0xFF);
        }
        row.resize(stride, '\0');
        expected += row;
    }
    const std::string rows = file.substr(54);
    size_t i = 0;
    while (i < rows.size() && rows[i] == expected[i]) ++i;
    EXPECT_EQ(i, rows.size()) << "first wrong byte in the file's row " << i / stride << ", byte " << i % stride;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpRows, testing::ValuesIn(kSizes), [](const testing::TestParamInfo<Size>& i) {
    return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
});

}  // namespace
