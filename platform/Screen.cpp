// The screen's size and pixel size in twips, through the real DPI or a size tests simulate; and the
// copy of its pixels.
#include "Screen.h"

#include <algorithm>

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

bool CopyScreen(HDC target, POINT to, HDC screen, const RECT& from) {
    const int width = from.right - from.left, height = from.bottom - from.top;
    if (width <= 0 || height <= 0) return true;
    // Bands of rows of at most 128 kB of 32-bit pixels. Wine's reading borrows about twice a band
    // from the C library, which keeps it for the rest of the run, so larger bands cost memory for
    // good; much smaller bands, or one piece, read markedly slower.
    const int rows = std::max(1, (1 << 17) / (width * 4));
    bool all = true;
    for (int y = 0; y < height; y += rows)
        all = BitBlt(target, to.x, to.y + y, width, std::min(rows, height - y), screen, from.left, from.top + y,
                     SRCCOPY) &&
              all;
    return all;
}

void Screen::Simulate(int widthPixels, int heightPixels, double twipsPerPixel) {
    sim = {widthPixels, heightPixels, twipsPerPixel};
}

}  // namespace platform
