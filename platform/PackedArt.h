#pragma once
// Pictures as the program carries them: a palette of up to 256 colours and the pixels' indices into
// it, packed in runs (scripts/make-art.py packs them). Plain data in, pixels out; no system calls.
//
//   "VART", width, height, colours (1 to 256): 16-bit little-endian numbers
//   the colours: R, G, B bytes each
//   the indices, rows top-down, as runs: a byte c < 0x80 and then c + 1 indices; or a byte c >= 0x80
//   and a 16-bit little-endian distance d (1 to 65535): the (c & 0x7F) + 3 pixels from d back,
//   which may overlap the ones being written.
#include <cstdint>
#include <span>

namespace platform {

struct ArtSize {
    int width = 0, height = 0;  // both zero when the data is no packed picture
};
ArtSize PackedArtSize(std::span<const uint8_t> data);

// Unpacks into `pixels`, width x height 0x00RRGGBB pixels in rows top-down. False when the data is
// damaged anywhere (a run beyond the picture or before its start, an index without a colour, the data
// too short or too long, a size other than `pixels`' own); `pixels` is then partly written.
bool UnpackArt(std::span<const uint8_t> data, std::span<uint32_t> pixels);

}  // namespace platform
