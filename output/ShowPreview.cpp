#include <algorithm>

#include "app/frmCapture.h"
#include "output/frmView.h"
#include "platform/Numbers.h"
#include "platform/Screen.h"

using namespace platform;

// Sizes the preview so that two frames across, and the caption and two frames down, leave a client
// area as large as the selection's inside, then copies the picture into it from the inside's corner.
// The copy follows the client area the window really got, which may be larger (a window has a
// minimum size).
void frmCapture::ShowPreview() {
    const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
    const int cxFrame = GetSystemMetrics(SM_CXFRAME);
    const int cyFrame = GetSystemMetrics(SM_CYFRAME);
    const int32_t x1 = std::min(startX, endX), x2 = std::max(startX, endX);
    const int32_t y1 = std::min(startY, endY), y2 = std::max(startY, endY);

    frmView& view = Load<frmView>();
    view.SetPicture(Picture::Empty());
    view.SetAutoRedraw(true);
    view.SetWidth(static_cast<double>(2 * cxFrame + (x2 - x1) - 1) * Screen::TwipsPerPixelX());
    view.SetHeight(static_cast<double>(cyCaption + 2 * cyFrame + (y2 - y1) - 1) * Screen::TwipsPerPixelY());
    HDC dc = view.hDC();
    const int width = static_cast<int>(RoundEven(view.ScaleWidth()));
    const int height = static_cast<int>(RoundEven(view.ScaleHeight()));
    BitBlt(dc, 0, 0, width, height, picDisplay.hDC(), x1 + 1, y1 + 1, SRCCOPY);
    view.SetAutoRedraw(false);
    view.Show();
}
