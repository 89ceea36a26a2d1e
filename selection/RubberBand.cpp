#include "app/frmCapture.h"
#include "platform/Numbers.h"
#include "selection/Outline.h"

using platform::RoundEven;

// The rubber band: each move erases the last box by drawing it again, then draws the new one.
// No flag marks a drag; the corners and the current point carry it.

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
    WithOutlinePen(picDisplay, [&] {
        picDisplay.Box(static_cast<float>(startX), static_cast<float>(startY), picDisplay.CurrentX(),
                       picDisplay.CurrentY());
        picDisplay.Box(static_cast<float>(startX), static_cast<float>(startY), x, y);
    });
    picDisplay.SetCurrentX(x);
    picDisplay.SetCurrentY(y);
}

void frmCapture::picDisplay_MouseUp(int button, int /*shift*/, float x, float y) {
    if (button != 1) return;
    WithOutlinePen(picDisplay, [&] {
        picDisplay.Box(static_cast<float>(startX), static_cast<float>(startY), picDisplay.CurrentX(),
                       picDisplay.CurrentY());
        picDisplay.Box(static_cast<float>(startX), static_cast<float>(startY), x, y);
    });
    endX = RoundEven(x);
    endY = RoundEven(y);
}
