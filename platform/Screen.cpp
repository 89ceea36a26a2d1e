// The screen's size and pixel size in twips, through the real DPI or a size tests simulate.
#include "Screen.h"

#include "Gdi.h"

namespace platform {
namespace {
struct Simulated {
    int w = 0, h = 0;
    double tpp = 0;
} sim;

double TwipsPerPixel(int axis) {
    if (sim.w) return sim.tpp;
    const WindowDC screen(nullptr);
    const int dpi = GetDeviceCaps(screen.get(), axis);
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
}  // namespace

double Screen::TwipsPerPixelX() { return TwipsPerPixel(LOGPIXELSX); }
double Screen::TwipsPerPixelY() { return TwipsPerPixel(LOGPIXELSY); }
double Screen::Width() { return (sim.w ? sim.w : GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX(); }
double Screen::Height() { return (sim.h ? sim.h : GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY(); }

void Screen::Simulate(int widthPixels, int heightPixels, double twipsPerPixel) {
    sim = {widthPixels, heightPixels, twipsPerPixel};
}

}  // namespace platform
