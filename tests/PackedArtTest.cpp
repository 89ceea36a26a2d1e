// The packed pictures: unpacked, they are the bitmaps they were made from, pixel for pixel, at every
// DPI; damaged data unpacks to nothing rather than to stray memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PackedArt.h"
#include "resources/ResourceIds.h"
#include "tests/fixtures/CaseName.h"

namespace {

// The reference pictures (tests/ReferenceArt.rc) are the packed ones' numbers plus this.
constexpr int kReference = 1000;

// A bitmap resource read as the program read its pictures before they were packed: the system loads
// the 8-bit bitmap and copies it into a 32-bit one.
std::vector<uint32_t> ReferencePixels(int id, int& width, int& height) {
    platform::GdiObject<HBITMAP> res(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!res) return {};
    BITMAP info{};
    GetObjectW(res.get(), sizeof(info), &info);
    width = info.bmWidth;
    height = info.bmHeight;
    platform::Bitmap bmp(width, height);
    platform::MemoryDC src;
    src.select(res.get());
    BitBlt(bmp.dc(), 0, 0, width, height, src.get(), 0, 0, SRCCOPY);
    GdiFlush();
    return std::vector<uint32_t>(bmp.bits(), bmp.bits() + static_cast<size_t>(width) * height);
}

struct Rendering : test::NamedRow {
    int id;   // the packed picture's own number
    int dpi;  // a DPI it is drawn for
};

class PackedPicture : public testing::TestWithParam<Rendering> {};

TEST_P(PackedPicture, UnpacksToTheBitmapItWasMadeFrom) {
    const Rendering& r = GetParam();
    int width = 0, height = 0;
    const std::vector<uint32_t> expected = ReferencePixels(r.id + kReference, width, height);
    ASSERT_FALSE(expected.empty()) << "no reference bitmap " << r.id + kReference;
    // As the windows load it: by the 96-DPI number and the DPI.
    const platform::Picture picture = platform::LoadPictureResource(r.id % 100 + 100, r.dpi);
    ASSERT_FALSE(picture.IsEmpty());
    ASSERT_EQ(picture.Width(), width);
    ASSERT_EQ(picture.Height(), height);
    const platform::Bitmap& got = *picture.bitmap();
    int unlike = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (expected[static_cast<size_t>(y) * width + x] & 0xFFFFFF) &&
                unlike++ == 0) {
                firstX = x;
                firstY = y;
            }
    EXPECT_EQ(unlike, 0) << "first at " << firstX << "," << firstY;
}

INSTANTIATE_TEST_SUITE_P(EveryDpi, PackedPicture,
                         testing::Values(Rendering{"picture1_96", IDB_PICTURE1, 96}, Rendering{"about_96", IDB_ABOUT, 96},
                                         Rendering{"picture1_120", IDB_PICTURE1_120, 120},
                                         Rendering{"about_120", IDB_ABOUT_120, 120},
                                         Rendering{"picture1_144", IDB_PICTURE1_144, 144},
                                         Rendering{"about_144", IDB_ABOUT_144, 144},
                                         Rendering{"picture1_192", IDB_PICTURE1_192, 192},
                                         Rendering{"about_192", IDB_ABOUT_192, 192}),
                         test::CaseName());

// A 3 x 2 picture of three colours: two literal indices, then a repeat of four pixels from one back,
// which overlaps what it writes.
std::vector<uint8_t> Small() {
    return {'V', 'A', 'R', 'T', 3, 0, 2, 0, 3, 0,
            0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90,  // the colours
            0x01, 2, 1,                                            // indices 2, 1
            0x81, 1, 0};                                           // 4 pixels from 1 back
}

TEST(UnpackArt, LooksUpLiteralsAndCopiesOverlappingRepeats) {
    const std::vector<uint8_t> data = Small();
    EXPECT_EQ(platform::PackedArtSize(data).width, 3);
    EXPECT_EQ(platform::PackedArtSize(data).height, 2);
    std::vector<uint32_t> px(6, 0xDEAD);
    ASSERT_TRUE(platform::UnpackArt(data, px));
    EXPECT_EQ(px, (std::vector<uint32_t>{0x708090, 0x405060, 0x405060, 0x405060, 0x405060, 0x405060}));
}

struct Damage : test::NamedRow {
    std::vector<uint8_t> data;
    size_t pixels = 6;
};

// The small picture with bytes written over it from `at` (and past its end, where they reach it).
std::vector<uint8_t> Patched(size_t at, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> d = Small();
    d.resize(std::max(d.size(), at + bytes.size()));
    std::copy(bytes.begin(), bytes.end(), d.begin() + static_cast<long>(at));
    return d;
}
std::vector<uint8_t> CutShort(size_t size) {
    std::vector<uint8_t> d = Small();
    d.resize(size);
    return d;
}

class DamagedArt : public testing::TestWithParam<Damage> {};

TEST_P(DamagedArt, UnpacksToNothing) {
    const Damage& d = GetParam();
    std::vector<uint32_t> px(d.pixels + 8, 0xDEAD);  // room past the end, to see that nothing lands there
    EXPECT_FALSE(platform::UnpackArt(d.data, std::span(px.data(), d.pixels)));
    for (size_t k = d.pixels; k < px.size(); ++k) EXPECT_EQ(px[k], 0xDEADu) << "written past the picture at " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedArt,
    testing::Values(Damage{"wrong_magic", Patched(0, {'B', 'M'})},
                    Damage{"no_colours", Patched(8, {0, 0})},
                    Damage{"too_many_colours", Patched(8, {1, 1})},
                    Damage{"header_cut_short", CutShort(8)},
                    Damage{"palette_cut_short", CutShort(15)},
                    Damage{"other_size_than_asked", Small(), 5},
                    Damage{"index_without_colour", Patched(20, {3})},
                    Damage{"literals_past_the_data", Patched(19, {0x05})},
                    Damage{"literals_past_the_picture", Patched(4, {1, 0, 1, 0}), 1},  // a 1 x 1 picture
                    Damage{"repeat_from_distance_0", Patched(23, {0, 0})},
                    Damage{"repeat_from_before_the_start", Patched(23, {3, 0})},
                    Damage{"repeat_past_the_picture", Patched(22, {0x82})},
                    Damage{"distance_cut_short", CutShort(24)},
                    Damage{"stream_ends_short", Patched(22, {0x80})},
                    Damage{"bytes_after_the_picture", Patched(25, {0x00, 1})}),
    test::CaseName());

}  // namespace
