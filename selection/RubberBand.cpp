#include "app/frmCapture.h"
#include "platform/Numbers.h"
#include "selection/Outline.h"

using platform::kLeftButton;
using platform::RoundEven;

// The rubber band. While the left button is held, a box from the press point to the pointer is
// drawn with the outline pen. Each move first draws the previous box a second time, which erases
// it, and then draws the new one.
// No flag says that a drag is under way. The press point is kept in startX and startY, and the
// picture box's current point is where the box drawn last ends.

namespace {
// Replaces the box that ends at the current point with one that ends at (x, y). Drawing a box
// leaves the current point at its second corner, so afterwards the current point is (x, y).
// A move and the release both do this.
void PullBand(frmCapture& f, float x, float y) {
    WithOutlinePen(f.picDisplay, [&] {
        f.picDisplay.Box(static_cast<float>(f.startX), static_cast<float>(f.startY), f.picDisplay.CurrentX(),
                         f.picDisplay.CurrentY());
        f.picDisplay.Box(static_cast<float>(f.startX), static_cast<float>(f.startY), x, y);
    });
}
}  // namespace

void frmCapture::picDisplay_MouseDown(int button, int /*shift*/, float x, float y) {
    if (button != kLeftButton) return;
    // Selection mode; the last selection's outline is erased and a new box starts at the press point.
    chkAll.SetValue(platform::kUnchecked);
    WithOutlinePen(picDisplay, [&] {
        picDisplay.Box(static_cast<float>(startX), static_cast<float>(startY), static_cast<float>(endX),
                       static_cast<float>(endY));
    });
    picDisplay.SetCurrentX(x);
    picDisplay.SetCurrentY(y);
    startX = RoundEven(x);
    startY = RoundEven(y);
}

void frmCapture::picDisplay_MouseMove(int button, int /*shift*/, float x, float y) {
    if (button != kLeftButton) return;
    PullBand(*this, x, y);
}

void frmCapture::picDisplay_MouseUp(int button, int /*shift*/, float x, float y) {
    if (button != kLeftButton) return;
    PullBand(*this, x, y);
    endX = RoundEven(x);
    endY = RoundEven(y);
}
