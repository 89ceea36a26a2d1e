#pragma once
#include <cstdint>

// What a selection takes from the picture: the pixels strictly inside its one-pixel outline.
// The outline is drawn into the picture itself, so the cut, and saving through it, take the
// selection by this rule and never from the corners directly. The preview sizes its window from
// the corners by a rule of its own (output/ShowPreview.cpp).
struct SelectionInterior {
    int32_t left = 0, top = 0;       // picDisplay pixels; not clipped to the picture
    int32_t width = 0, height = 0;   // never negative
};

// From the four corners in the order the mouse gave them, in any direction of drag.
// Corners d >= 1 apart give d - 1 (one apart: 0); corners in one column (or row) give the single
// column just right of them (or row just below). All zero, no selection: the pixel at (1, 1).
SelectionInterior InteriorOf(int32_t startX, int32_t startY, int32_t endX, int32_t endY);
