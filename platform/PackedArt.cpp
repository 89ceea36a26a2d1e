// Unpacking the program's pictures: literal indices looked up in the palette, repeats copied from
// the pixels already written (the same indices give the same colours, so no index buffer is needed).
#include "PackedArt.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {
constexpr size_t kHeader = 10;  // "VART", width, height, colours

unsigned Word(std::span<const uint8_t> d, size_t at) { return d[at] | static_cast<unsigned>(d[at + 1]) << 8; }
}  // namespace

ArtSize PackedArtSize(std::span<const uint8_t> data) {
    if (data.size() < kHeader || std::memcmp(data.data(), "VART", 4) != 0) return {};
    const unsigned w = Word(data, 4), h = Word(data, 6), colours = Word(data, 8);
    if (w == 0 || h == 0 || colours == 0 || colours > 256 || data.size() < kHeader + 3 * colours) return {};
    return {static_cast<int>(w), static_cast<int>(h)};
}

bool UnpackArt(std::span<const uint8_t> data, std::span<uint32_t> pixels) {
    const ArtSize size = PackedArtSize(data);
    if (size.width == 0 || pixels.size() != static_cast<size_t>(size.width) * static_cast<size_t>(size.height))
        return false;
    const unsigned colours = Word(data, 8);
    uint32_t palette[256];
    for (unsigned k = 0; k < colours; ++k) {
        const uint8_t* c = &data[kHeader + 3 * k];
        palette[k] = static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
    }
    size_t in = kHeader + 3 * colours, out = 0;
    const size_t end = data.size(), total = pixels.size();
    while (in < end) {
        const unsigned c = data[in++];
        if (c < 0x80) {
            const size_t n = c + 1;
            if (n > end - in || n > total - out) return false;
            for (size_t k = 0; k < n; ++k) {
                const unsigned index = data[in++];
                if (index >= colours) return false;
                pixels[out++] = palette[index];
            }
        } else {
            if (end - in < 2) return false;
            const size_t n = (c & 0x7F) + 3, distance = Word(data, in);
            in += 2;
            if (distance == 0 || distance > out || n > total - out) return false;
            // One pixel at a time: a repeat closer than its length copies what it has just written.
            for (size_t k = 0; k < n; ++k, ++out) pixels[out] = pixels[out - distance];
        }
    }
    return out == total;
}

}  // namespace platform
