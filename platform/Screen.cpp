// The screen's size and pixel size in twips, through the real DPI or a size tests simulate.
#include "Screen.h"

#include "Metrics.h"

namespace platform {
namespace {
struct Simulated {
    int w = 0, h = 0;
    double tpp = 0;
} sim;

double TwipsPerPixel(int axis) {
    return sim.w ? sim.tpp : 1440.0 / SystemDpi(axis);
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
