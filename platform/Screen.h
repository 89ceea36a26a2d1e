#pragma once
// The desktop's size and pixel size in twips, through the real DPI or a size tests simulate;
// and where a window can be reached by the user.
#include <vector>

#include "Win32.h"

namespace platform {

// The desktop as forms measure it: sizes in twips, converted through the real DPI. The desktop is the
// virtual screen, the rectangle around every monitor (on one monitor, the primary). It is read once,
// when first asked for, and again by Read: a picture's size never changes behind its back.
struct Screen {
    static double TwipsPerPixelX();
    static double TwipsPerPixelY();
    static double Width();   // twips
    static double Height();  // twips
    // The desktop's top-left pixel in screen coordinates: left of or above the primary's (0, 0) when a
    // monitor stands there.
    static POINT Origin();
    // Reads the desktop again, every monitor, and the DPI with it: they may have come, gone or changed
    // their resolution since.
    static void Read();
    // The rectangle around every monitor in screen pixels, as last read (never a simulated size).
    static RECT Desktop();

    // Tests stand in another screen, at the primary's top-left; pass zero pixels to go back to the real one.
    static void Simulate(int widthPixels, int heightPixels, double twipsPerPixel);
};

// Paints black every pixel of the block `block` of the screen that no monitor shows (the monitors as
// Screen last read them), in `target`, which holds the screen's pixel (x, y) at (x - block.left,
// y - block.top). Between monitors of
// different sizes the system's copy gives whatever it has there, which is no picture of anything.
void BlackenOffMonitors(HDC target, const RECT& block);

// Where a window asked for at `place` (screen pixels) opens so that the user can reach it: there when
// it lies wholly within a monitor's work area, else moved (not sized) into the work area of the
// monitor nearest to it, its top-left first where it is larger.
RECT OpenWithinWorkArea(const RECT& place);
// Where a window at `place` goes after the monitors changed: it stays while any part of it lies on a
// monitor's work area, and is brought into the nearest one's when none does (its monitor was removed).
RECT KeepOnAWorkArea(const RECT& place);
// Tests stand in other monitors' work areas for the two rules above; nullptr goes back to the real ones.
void SimulateWorkAreas(const std::vector<RECT>* areas);

}  // namespace platform
