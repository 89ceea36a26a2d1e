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
    // The screen's bits per pixel: read when first asked, and again once the display has changed
    // (DisplayChanged, told by every form's WM_DISPLAYCHANGE): under Wine each read costs about
    // 0.14 ms.
    static int BitsPerPixel();
    static void DisplayChanged();

    // Tests stand in another screen, at the primary's top-left; pass zero pixels to go back to the real one.
    static void Simulate(int widthPixels, int heightPixels, double twipsPerPixel);
    // Tests stand in the monitors the system lists to Read (none at all, as some systems give);
    // nullptr goes back to the system's list.
    static void SimulateMonitorList(const std::vector<RECT>* monitors);
};

// Paints black every pixel of the block `block` of the screen that no monitor shows (the monitors as
// Screen last read them), in `target`, which holds the screen's pixel (x, y) at (x - block.left,
// y - block.top). Between monitors of
// different sizes the system's copy gives whatever it has there, which is no picture of anything.
void BlackenOffMonitors(HDC target, const RECT& block);

// Where a window asked for at `place` (screen pixels) stands so that the user can reach it: there
// while a piece of its title bar that the mouse can take it by lies on some monitor's work area, else
// moved (not sized) into the work area of the monitor nearest to it, its top-left first where it is
// larger. The rule for a window that opens, and for one after the monitors changed.
RECT WithinReach(const RECT& place);
// Where a window stored at `place` (from the primary's top-left) opens beside the window `beside`: at
// the same place from the top-left of the monitor that holds `beside`, and moved (not sized) into that
// monitor's work area where it would reach past it, so that it shows where the user works.
RECT OnTheMonitorOf(HWND beside, const RECT& place);
// Tests stand in other monitors for the two rules above, each its own work area; nullptr goes back to the
// real ones.
void SimulateWorkAreas(const std::vector<RECT>* areas);

}  // namespace platform
