#include "app/frmCapture.h"
#include "platform/Numbers.h"
#include "selection/Interior.h"

// Copies the selection interior out of the display's persistent image, outline left out, into the
// hidden buffer box, whose persistent image is then the cut.
void frmCapture::CutSelection() {
    const SelectionInterior in = InteriorOf(startX, startY, endX, endY);
    picBuffer.SetPicture(platform::Picture::Empty());  // nothing of an earlier cut survives
    picBuffer.SetAutoRedraw(true);
    picBuffer.SetPicture(picDisplay.Image());
    picBuffer.SetWidth(in.width);
    picBuffer.SetHeight(in.height);
    BitBlt(picBuffer.hDC(), 0, 0, static_cast<int>(platform::RoundEven(picBuffer.ScaleWidth())),
           static_cast<int>(platform::RoundEven(picBuffer.ScaleHeight())), picDisplay.hDC(), in.left, in.top,
           SRCCOPY);
    picBuffer.Refresh();
}
