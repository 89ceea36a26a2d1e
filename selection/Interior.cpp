#include "selection/Interior.h"

#include <algorithm>
#include <cstdlib>

#include "app/frmCapture.h"
#include "platform/Numbers.h"

using namespace platform;

Interior SelectionInterior(int32_t startX, int32_t startY, int32_t endX, int32_t endY) {
    const int32_t x1 = std::min(startX, endX), x2 = std::max(startX, endX);
    const int32_t y1 = std::min(startY, endY), y2 = std::max(startY, endY);
    return {x1 + 1, y1 + 1, std::abs(x2 - x1 - 1), std::abs(y2 - y1 - 1)};
}

// The interior, outline left out, into picBuffer's persistent image, from which Save As writes it.
void frmCapture::CutSelection() {
    const Interior in = SelectionInterior(startX, startY, endX, endY);
    picBuffer.SetPicture(Picture::Empty());
    picBuffer.SetAutoRedraw(true);
    picBuffer.SetPicture(picDisplay.Image());
    picBuffer.SetWidth(in.width);
    picBuffer.SetHeight(in.height);
    BitBlt(picBuffer.hDC(), 0, 0, static_cast<int>(RoundEven(picBuffer.ScaleWidth())),
           static_cast<int>(RoundEven(picBuffer.ScaleHeight())), picDisplay.hDC(), in.left, in.top, SRCCOPY);
    picBuffer.Refresh();
}
