#pragma once
#include <cstdint>

// The pixels strictly inside a selection's one-pixel outline, from its corners in either order.
struct Interior {
    int32_t left, top, width, height;
};
Interior SelectionInterior(int32_t startX, int32_t startY, int32_t endX, int32_t endY);
