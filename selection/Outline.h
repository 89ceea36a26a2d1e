#pragma once
#include "platform/Controls.h"

// Draws with the outline pen: the background colour, exclusive-or, dotted. Drawing the same box
// twice gives every pixel its old value back, which is how an outline is erased.
// The pen's colour and style come back afterwards; the exclusive-or mode stays.
template <class Draw>
void WithOutlinePen(platform::PictureBox& box, Draw draw) {
    const platform::Colour fore = box.ForeColor();
    const int style = box.DrawStyle();
    box.SetForeColor(box.BackColor());
    box.SetDrawMode(platform::kXorPen);
    box.SetDrawStyle(platform::kDotted);
    draw();
    box.SetForeColor(fore);
    box.SetDrawStyle(style);
}

// Takes off the picture whatever outline is on it now: the last selection's, or the rubber band of
// a drag under way, whose corners the selection's fields do not hold. The box remembers what it drew.
inline void EraseOutlines(platform::PictureBox& box) {
    WithOutlinePen(box, [&] { box.EraseXorBoxes(); });
}
