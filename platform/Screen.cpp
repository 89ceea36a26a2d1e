// The desktop's size and pixel size in twips, through the real DPI or a size tests simulate;
// and where a window can be reached by the user.
#include "Screen.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "Gdi.h"
#include "Metrics.h"
#include "Window.h"

namespace platform {
namespace {
struct Simulated {
    int w = 0, h = 0;
    double tpp = 0;
} sim;

// The monitors, the rectangle around them and the screen's twips per pixel, as last read.
struct Seen {
    std::vector<RECT> monitors;
    RECT desktop{};
    double twipsX = 15, twipsY = 15;
};
std::optional<Seen> last;
std::optional<std::vector<RECT>> simulatedAreas, simulatedMonitors;

const Seen& Last() {
    if (!last) Screen::Read();
    return *last;
}

double TwipsPerPixel(int axis) {
    return sim.w ? sim.tpp : axis == LOGPIXELSX ? Last().twipsX : Last().twipsY;
}
const RECT& LastDesktop() { return Last().desktop; }

BOOL CALLBACK AddPlace(HMONITOR, HDC, LPRECT place, LPARAM lp) {
    reinterpret_cast<std::vector<RECT>*>(lp)->push_back(*place);
    return TRUE;
}

BOOL CALLBACK AddMonitor(HMONITOR m, HDC, LPRECT, LPARAM lp) {
    MONITORINFO mi{sizeof mi};
    if (GetMonitorInfoW(m, &mi)) reinterpret_cast<std::vector<MONITORINFO>*>(lp)->push_back(mi);
    return TRUE;
}

std::vector<MONITORINFO> Monitors() {
    std::vector<MONITORINFO> all;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&all));
    return all;
}

std::vector<RECT> WorkAreas() {
    if (simulatedAreas) return *simulatedAreas;
    std::vector<RECT> areas;
    for (const MONITORINFO& m : Monitors()) areas.push_back(m.rcWork);
    return areas;
}

long long Area(const RECT& r) {
    return static_cast<long long>(std::max(0L, r.right - r.left)) * std::max(0L, r.bottom - r.top);
}

// How far apart two rectangles are (0 when they touch or overlap), squared.
long long DistanceSquared(const RECT& a, const RECT& b) {
    const long long dx = std::max({0L, b.left - a.right, a.left - b.right});
    const long long dy = std::max({0L, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// The system's own rule (MonitorFromRect with MONITOR_DEFAULTTONEAREST): the area it overlaps most,
// else the closest.
const RECT* Nearest(const std::vector<RECT>& areas, const RECT& place) {
    const RECT* best = nullptr;
    long long bestShared = 0, bestDistance = LLONG_MAX;
    for (const RECT& a : areas) {
        RECT shared{};
        const long long s = IntersectRect(&shared, &a, &place) ? Area(shared) : 0;
        const long long d = DistanceSquared(a, place);
        if (!best || s > bestShared || (s == bestShared && s == 0 && d < bestDistance)) {
            best = &a;
            bestShared = s;
            bestDistance = d;
        }
    }
    return best;
}

RECT MovedInto(const RECT& area, const RECT& place) {
    const LONG w = place.right - place.left, h = place.bottom - place.top;
    const LONG left = std::max(area.left, std::min(place.left, area.right - w));
    const LONG top = std::max(area.top, std::min(place.top, area.bottom - h));
    return {left, top, left + w, top + h};
}

// The piece of a window's title bar that lies on `area`, if the mouse can take the window by it: the
// caption's full height, and wide enough to hold one button's width of caption beside the buttons.
bool TitleBarOn(const RECT& area, const RECT& place) {
    const LONG caption = GetSystemMetrics(SM_CYCAPTION), frame = GetSystemMetrics(SM_CYFRAME);
    const LONG grip = std::min(place.right - place.left, 4L * GetSystemMetrics(SM_CXSIZE));
    const RECT bar{place.left, place.top, place.right, place.top + frame + caption};
    RECT shared{};
    return IntersectRect(&shared, &area, &bar) && shared.right - shared.left >= grip &&
           shared.bottom - shared.top >= std::min(caption, bar.bottom - bar.top);
}

// The monitor that holds `w` and its work area, as the system tells it or as a test stands it in.
bool MonitorHolding(HWND w, RECT& monitor, RECT& work) {
    if (simulatedAreas) {
        const RECT* nearest = Nearest(*simulatedAreas, OuterRect(w));
        if (!nearest) return false;
        monitor = work = *nearest;
        return true;
    }
    MONITORINFO mi{sizeof mi};
    if (!GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi)) return false;
    monitor = mi.rcMonitor;
    work = mi.rcWork;
    return true;
}
}  // namespace

double Screen::TwipsPerPixelX() { return TwipsPerPixel(LOGPIXELSX); }
double Screen::TwipsPerPixelY() { return TwipsPerPixel(LOGPIXELSY); }
double Screen::Width() { return (sim.w ? sim.w : LastDesktop().right - LastDesktop().left) * TwipsPerPixelX(); }
double Screen::Height() { return (sim.h ? sim.h : LastDesktop().bottom - LastDesktop().top) * TwipsPerPixelY(); }
POINT Screen::Origin() { return sim.w ? POINT{0, 0} : POINT{LastDesktop().left, LastDesktop().top}; }

void Screen::Read() {
    // The virtual screen is the rectangle around every monitor. One enumeration gives both: under
    // Wine each of the four metrics of the virtual screen costs as much as the whole enumeration.
    Seen now;
    if (simulatedMonitors)
        now.monitors = *simulatedMonitors;
    else
        EnumDisplayMonitors(nullptr, nullptr, AddPlace, reinterpret_cast<LPARAM>(&now.monitors));
    for (const RECT& m : now.monitors) UnionRect(&now.desktop, &now.desktop, &m);
    // A system that lists no monitor still shows its screen: that is one monitor, the whole desktop.
    if (now.monitors.empty()) {
        now.desktop = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        now.monitors.push_back(now.desktop);
    }
    // Read with the desktop, once: a capture asks for them eight times, and each read of the DPI
    // on its own takes a screen DC.
    const WindowDC screen(nullptr);
    now.twipsX = 1440.0 / SystemDpi(screen.get(), LOGPIXELSX);
    now.twipsY = 1440.0 / SystemDpi(screen.get(), LOGPIXELSY);
    last = std::move(now);
}

void BlackenOffMonitors(HDC target, const RECT& block) {
    Region off(CreateRectRgnIndirect(&block));
    int kind = SIMPLEREGION;
    for (const RECT& m : Last().monitors) {
        Region on(CreateRectRgnIndirect(&m));
        kind = CombineRgn(off.get(), off.get(), on.get(), RGN_DIFF);
    }
    if (kind == NULLREGION) return;
    OffsetRgn(off.get(), -block.left, -block.top);
    FillRgn(target, off.get(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

RECT WithinReach(const RECT& place) {
    const std::vector<RECT> areas = WorkAreas();
    for (const RECT& a : areas)
        if (TitleBarOn(a, place)) return place;
    const RECT* nearest = Nearest(areas, place);
    return nearest ? MovedInto(*nearest, place) : place;
}

RECT OnTheMonitorOf(HWND beside, const RECT& place) {
    RECT monitor{}, work{};
    if (!beside || !MonitorHolding(beside, monitor, work)) return WithinReach(place);
    RECT there = place;
    OffsetRect(&there, monitor.left, monitor.top);
    RECT shared{};
    if (IntersectRect(&shared, &work, &there) && EqualRect(&shared, &there)) return there;
    return MovedInto(work, there);
}

void SimulateWorkAreas(const std::vector<RECT>* areas) {
    if (areas)
        simulatedAreas = *areas;
    else
        simulatedAreas.reset();
}

RECT Screen::Desktop() { return LastDesktop(); }

namespace {
int bitsPerPixel = 0;  // 0: to be read
}

int Screen::BitsPerPixel() {
    if (!bitsPerPixel) {
        const WindowDC screen(nullptr);
        bitsPerPixel = GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES);
    }
    return bitsPerPixel;
}

void Screen::DisplayChanged() { bitsPerPixel = 0; }

void Screen::SimulateMonitorList(const std::vector<RECT>* monitors) {
    if (monitors)
        simulatedMonitors = *monitors;
    else
        simulatedMonitors.reset();
}

void Screen::Simulate(int widthPixels, int heightPixels, double twipsPerPixel) {
    sim = {widthPixels, heightPixels, twipsPerPixel};
}

}  // namespace platform
