#include "app/frmCapture.h"
#include "selection/Outline.h"

void frmCapture::ResetSelection() {
    // A drag under way ends here, and what it drew goes with the rest: the picture is erased of
    // the outlines really on it, which during a drag are not the box the corners give.
    picDisplay.LetGoOfTheMouse();
    EraseOutlines(picDisplay);
    startX = startY = endX = endY = 0;
    // Scrolling is this move of the picture inside its viewport.
    picDisplay.SetTop(-vsbDisplay.Value());
    picDisplay.SetLeft(-hsbDisplay.Value());
}
