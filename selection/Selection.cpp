#include "app/frmCapture.h"
#include "selection/Outline.h"

void frmCapture::ResetSelection() {
    WithOutlinePen(picDisplay, [&] {
        picDisplay.Box(static_cast<float>(startX), static_cast<float>(startY), static_cast<float>(endX),
                       static_cast<float>(endY));
    });
    startX = startY = endX = endY = 0;
    // Scrolling is this move of the picture inside its viewport.
    picDisplay.SetTop(-vsbDisplay.Value());
    picDisplay.SetLeft(-hsbDisplay.Value());
}
