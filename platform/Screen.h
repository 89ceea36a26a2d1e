#pragma once
// The screen's size and pixel size in twips, through the real DPI or a size tests simulate; and the
// copy of its pixels.
#include "Win32.h"

namespace platform {

// The screen as forms measure it: sizes in twips, converted through the real DPI.
struct Screen {
    static double TwipsPerPixelX();
    static double TwipsPerPixelY();
    static double Width();   // twips
    static double Height();  // twips

    // Tests stand in another screen; pass zero pixels to go back to the real one.
    static void Simulate(int widthPixels, int heightPixels, double twipsPerPixel);
};

// BitBlt with SRCCOPY of the block `from` of the screen's DC into `target` at `to`, cut off where the
// target ends: the same pixels, copied in bands of rows. For each BitBlt from the screen Wine reads
// the whole block into images of its own first; band by band, what it borrows stays one band's
// worth instead of two screens'.
// Whether every band was copied.
bool CopyScreen(HDC target, POINT to, HDC screen, const RECT& from);

}  // namespace platform
