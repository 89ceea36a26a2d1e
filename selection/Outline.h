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
    box.SetDrawMode(7);
    box.SetDrawStyle(2);
    draw();
    box.SetForeColor(fore);
    box.SetDrawStyle(style);
}
