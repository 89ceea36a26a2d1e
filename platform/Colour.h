#pragma once
// Colours as designs give them, and their conversion to GDI colours and to DIB pixels.
#include <cstdint>
#include "Win32.h"

namespace platform {

// 0x00BBGGRR, or 0x800000xx naming a system colour.
using Colour = uint32_t;

inline COLORREF ToColorRef(Colour c) {
    return (c & 0x80000000u) ? GetSysColor(static_cast<int>(c & 0xFFu)) : static_cast<COLORREF>(c & 0x00FFFFFFu);
}

// A 32-bit DIB pixel holds 0x00RRGGBB.
inline uint32_t ToPixel(Colour c) {
    COLORREF r = ToColorRef(c);
    return (GetRValue(r) << 16) | (GetGValue(r) << 8) | GetBValue(r);
}

}  // namespace platform
