#include "app/frmCapture.h"
#include "platform/Numbers.h"
#include "selection/Outline.h"

using platform::RoundEven;

// The rubber band: each move erases the last box by drawing it again, then draws the new one.
// No flag marks a drag; the corners and the current point carry it.

namespace {
// The band from the press point to (x, y) in place of the one to the current point, which it
// leaves at (x, y). A move and the release both end this way.
void PullBand(frmCapture& f, float x, float y) {
    WithOutlinePen(f.picDisplay, [&] {
        f.picDisplay.Box(static_cast<float>(f.startX), static_cast<float>(f.startY), f.picDisplay.CurrentX(),
                         f.picDisplay.CurrentY());
        f.picDisplay.Box(static_cast<float>(f.startX), static_cast<float>(f.startY), x, y);
    });
}
}  // namespace

void frmCapture::picDisplay_MouseDown(int button, int /*shift*/, float x, float y) {
    if (button != 1) return;
    chkAll.SetValue(0);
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
    if (button != 1) return;
    PullBand(*this, x, y);
}

void frmCapture::picDisplay_MouseUp(int button, int /*shift*/, float x, float y) {
    if (button != 1) return;
    PullBand(*this, x, y);
    endX = RoundEven(x);
    endY = RoundEven(y);
}
