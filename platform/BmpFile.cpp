// BMP files: the headers, and rows of 24-bit pixels packed from the picture's 32-bit ones.
#include "BmpFile.h"

// The SSSE3 packer needs GCC's (or Clang's) target attribute and processor check, on x86. Other
// compilers, and builds that ask for VISTREL_PORTABLE_PACKER (the tests build one), use the portable
// packer alone.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__)) && \
    !defined(VISTREL_PORTABLE_PACKER)
#define VISTREL_SSSE3_PACKER 1
#include <tmmintrin.h>
#else
#define VISTREL_SSSE3_PACKER 0
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Error.h"
#include "FileWrite.h"
#include "Messages.h"
#include "Win32.h"

namespace platform {
namespace {
PictureWriter pictureWriter;

// 0x00RRGGBB pixels to the B, G, R bytes of a 24-bit row; four pixels make three words at a time.
void PackRowPlain(const uint32_t* src, int w, uint8_t* dst) {
    int x = 0;
    for (; x + 4 <= w; x += 4, src += 4, dst += 12) {
        const uint32_t words[3] = {(src[0] & 0xFFFFFF) | src[1] << 24, (src[1] >> 8 & 0xFFFF) | src[2] << 16,
                                   (src[2] >> 16 & 0xFF) | src[3] << 8};
        std::memcpy(dst, words, sizeof(words));
    }
    for (; x < w; ++x, ++src, dst += 3) {
        dst[0] = static_cast<uint8_t>(*src);
        dst[1] = static_cast<uint8_t>(*src >> 8);
        dst[2] = static_cast<uint8_t>(*src >> 16);
    }
}

#if VISTREL_SSSE3_PACKER
// The same with SSSE3, sixteen pixels at a time: reading the picture is most of a save's cost
// beyond the writing itself.
__attribute__((target("ssse3"))) void PackRowSsse3(const uint32_t* src, int w, uint8_t* dst) {
    const __m128i drop = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= w; x += 16, src += 16, dst += 48) {
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), drop);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4)), drop);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8)), drop);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12)), drop);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    PackRowPlain(src, w - x, dst);
}
#endif

void PackRow(const uint32_t* src, int w, uint8_t* dst) {
#if VISTREL_SSSE3_PACKER
    if (PacksWithSsse3()) return PackRowSsse3(src, w, dst);
#endif
    PackRowPlain(src, w, dst);
}
}  // namespace

bool PacksWithSsse3() {
#if VISTREL_SSSE3_PACKER
    static const bool ssse3 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return ssse3;
#else
    return false;
#endif
}

void SimulatePictureWriter(PictureWriter writer) { pictureWriter = std::move(writer); }

void SavePicture(const Picture& picture, const std::wstring& path) {
    if (pictureWriter) return pictureWriter(picture, path);
    const Bitmap* bmp = picture.bitmap();
    if (bmp && bmp->allocationFailed())
        throw RuntimeError(messages::NoMemoryForPicture(bmp->askedWidth(), bmp->askedHeight()));
    if (!bmp || bmp->empty())
        throw RuntimeError(messages::kPictureHasNoPixels);
    const int w = bmp->width(), h = bmp->height();
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    const size_t imageSize = stride * static_cast<size_t>(h);
    if (imageSize > 0x7FFFFFFFu - 54) throw RuntimeError(messages::kPictureTooLargeForBmp);

#pragma pack(push, 2)
    struct FileHeader {
        uint16_t type;
        uint32_t size;
        uint16_t reserved1, reserved2;
        uint32_t offBits;
    };
#pragma pack(pop)
    static_assert(sizeof(FileHeader) == 14);
    FileHeader fh{0x4D42, static_cast<uint32_t>(54 + imageSize), 0, 0, 54};
    BITMAPINFOHEADER ih{};
    ih.biSize = sizeof(ih);
    ih.biWidth = w;
    ih.biHeight = h;  // bottom-up, the form every reader knows
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = static_cast<DWORD>(imageSize);
    ih.biXPelsPerMeter = ih.biYPelsPerMeter = 3780;

    WriteFileWhole(path, [&](const ByteSink& write) {
        write(&fh, sizeof(fh));
        write(&ih, sizeof(ih));
        GdiFlush();
        // About 128 kB at a time: packed while it fits the cache, written from there. A larger
        // buffer writes no faster and only raises the memory a save borrows.
        const size_t rowsPerChunk = std::max<size_t>(1, (1u << 17) / stride);
        std::vector<uint8_t> buf(stride * rowsPerChunk, 0);
        for (int y = h - 1; y >= 0;) {
            size_t n = 0;
            for (; n < rowsPerChunk && y >= 0; ++n, --y) PackRow(bmp->row(y), w, buf.data() + n * stride);
            write(buf.data(), n * stride);
        }
    });
}

}  // namespace platform
