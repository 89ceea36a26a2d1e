#pragma once
// The screen's size and pixel size in twips, through the real DPI or a size tests simulate.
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

}  // namespace platform
