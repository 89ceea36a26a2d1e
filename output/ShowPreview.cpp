#include <algorithm>

#include "app/frmCapture.h"
#include "output/frmView.h"
#include "platform/Numbers.h"

using namespace platform;

void frmCapture::cmdView_Click() {
    Load<frmView>();
    ShowPreview();
}

// Sizes the preview by the system's frame rule so that its client area is as large as the selection's
// inside, then copies the picture into it from the inside's corner. The copy follows the client area
// the window really got, which may be larger (a window has a minimum size).
void frmCapture::ShowPreview() {
    const int32_t x1 = std::min(startX, endX), x2 = std::max(startX, endX);
    const int32_t y1 = std::min(startY, endY), y2 = std::max(startY, endY);

    frmView& view = Load<frmView>();
    view.SetPicture(Picture::Empty());
    view.SetAutoRedraw(true);
    // The frames and caption come from the frame rule for the window's style at its DPI; with all corners
    // zero the inside is -1 by -1, and the window gets the smallest size the system allows.
    const SIZE outer = view.OuterSizeFor({(x2 - x1) - 1, (y2 - y1) - 1});
    view.SetWidth(static_cast<double>(outer.cx) * view.twipsPerPixel());
    view.SetHeight(static_cast<double>(outer.cy) * view.twipsPerPixel());
    HDC dc = view.hDC();
    const int width = static_cast<int>(RoundEven(view.ScaleWidth()));
    const int height = static_cast<int>(RoundEven(view.ScaleHeight()));
    BitBlt(dc, 0, 0, width, height, picDisplay.hDC(), x1 + 1, y1 + 1, SRCCOPY);
    view.SetAutoRedraw(false);
    view.Show();
}
