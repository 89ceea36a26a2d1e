// Waiting until what was drawn has reached the screen, and every window of the program off the
// screen for a copy of it and back as it was.
#include "ScreenUpdate.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "Runtime.h"
#include "Screen.h"
#include "SystemFunction.h"

namespace platform {
namespace {
bool Composited() {
    using IsEnabled = HRESULT(WINAPI*)(BOOL*);
    static const auto enabled = SystemFunction<IsEnabled>(L"dwmapi.dll", "DwmIsCompositionEnabled");
    BOOL on = FALSE;
    return enabled && SUCCEEDED(enabled(&on)) && on;
}

void FlushComposition() {
    using Flush = HRESULT(WINAPI*)();
    static const auto flush = SystemFunction<Flush>(L"dwmapi.dll", "DwmFlush");
    if (flush) flush();
}

int offScreenDepth = 0;
OffScreen* awayNow = nullptr;  // while the windows are away
bool watching = false;         // whether what they are told now is noted (not while they leave or come back)

struct Deferred {
    HWND window;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Deferred> deferred;

RECT VirtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

struct Collect {
    DWORD pid;
    std::vector<HWND>* ours;
};

// Visible first: most top-level windows are hidden, and each question about another program's
// window is a trip to the window system.
BOOL CALLBACK CollectOurs(HWND hwnd, LPARAM lp) {
    auto* c = reinterpret_cast<Collect*>(lp);
    if (!IsWindowVisible(hwnd)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == c->pid) c->ours->push_back(hwnd);
    return TRUE;
}

// Pushes out what this thread drew (Wine keeps it in the window's own picture until the thread
// waits for input).
void PushDrawingOut() {
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// Whether no other shown window stands over `on`, a part of the top-level window `h` on the screen.
bool SeenWhole(HWND h, const RECT& on) {
    for (HWND above = GetWindow(h, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        RECT r, common;
        if (IsWindowVisible(above) && GetWindowRect(above, &r) && IntersectRect(&common, &r, &on)) return false;
    }
    return true;
}

// What the window `h` shows over its part `on` of the screen, frame and child windows alike, read
// through the window's own device context: a system that keeps each window's picture (Wine does)
// hands over that copy without a trip to the display; any other reads the screen there.
std::unique_ptr<Bitmap> WindowPixels(HWND h, const RECT& on) {
    auto b = std::make_unique<Bitmap>(on.right - on.left, on.bottom - on.top);
    if (b->empty()) return b;
    RECT place{};
    GetWindowRect(h, &place);
    {
        const WindowDC dc(h, DCX_WINDOW | DCX_CACHE);
        BitBlt(b->dc(), 0, 0, b->width(), b->height(), dc.get(), on.left - place.left, on.top - place.top, SRCCOPY);
    }
    GdiFlush();
    return b;
}

// Draws `shown` back over the window's part `on` of the screen, frame and child windows alike.
void DrawBack(HWND h, const RECT& on, const Bitmap& shown) {
    RECT place{};
    GetWindowRect(h, &place);
    const WindowDC dc(h, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
    BitBlt(dc.get(), on.left - place.left, on.top - place.top, shown.width(), shown.height(), shown.dc(), 0, 0, SRCCOPY);
}

// Another program's windows that stand over any of `rects`, with their child windows, and the desktop.
struct Beneath {
    const std::vector<RECT>* rects;
    DWORD pid;
    std::vector<HWND> windows;
};

bool Meets(const std::vector<RECT>& rects, const RECT& r) {
    RECT common;
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& x) { return IntersectRect(&common, &x, &r); });
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    auto* b = reinterpret_cast<Beneath*>(lp);
    RECT r;
    if (IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && Meets(*b->rects, r)) b->windows.push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectBeneath(HWND hwnd, LPARAM lp) {
    auto* b = reinterpret_cast<Beneath*>(lp);
    if (!IsWindowVisible(hwnd)) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT r;
    if (pid == b->pid || !GetWindowRect(hwnd, &r) || !Meets(*b->rects, r)) return TRUE;
    b->windows.push_back(hwnd);
    EnumChildWindows(hwnd, CollectChild, lp);
    return TRUE;
}

// Whether any of `beneath` still has to repaint part of `rects`.
bool AnyRepaintOwed(const std::vector<HWND>& beneath, const std::vector<RECT>& rects) {
    for (HWND h : beneath) {
        RECT r{};
        if (!IsWindow(h) || !GetUpdateRect(h, &r, FALSE) || IsRectEmpty(&r)) continue;
        MapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        if (Meets(rects, r)) return true;
    }
    return false;
}

std::vector<HWND> WindowsBeneath(const std::vector<RECT>& rects) {
    Beneath b{&rects, GetCurrentProcessId(), {}};
    EnumWindows(CollectBeneath, reinterpret_cast<LPARAM>(&b));
    b.windows.push_back(GetDesktopWindow());
    return b.windows;
}

// The screen's pixels over `r`, into `b` (of the rectangle's size).
void ReadScreen(Bitmap& b, const RECT& r) {
    if (b.empty()) return;
    {
        const WindowDC screen(nullptr);
        CopyScreen(b.dc(), {0, 0}, screen.get(), r);
    }
    GdiFlush();
}

// Now, in milliseconds from some fixed point.
double Milliseconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1e3 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Enough to tell two reads of the same place apart: FNV-1a over the pixels, the even ones and the
// odd ones in two 32-bit lanes side by side (a 64-bit multiply costs a 32-bit program three).
uint64_t Digest(const Bitmap& b) {
    const uint32_t* p = b.bits();
    const size_t n = static_cast<size_t>(b.width()) * b.height();
    uint32_t even = 2166136261u, odd = 2166136261u ^ 0x5BD1E995u;
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        even = (even ^ p[i]) * 16777619u;
        odd = (odd ^ p[i + 1]) * 16777619u;
    }
    if (i < n) even = (even ^ p[i]) * 16777619u;
    return (static_cast<uint64_t>(even) << 32) | odd;
}

// Whether any pixel of `a` is that of `b` at the same place, `a` standing at (dx, dy) in `b`.
bool AnyPixelAlike(const Bitmap& a, const Bitmap& b, int dx, int dy) {
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* ra = a.row(y);
        const uint32_t* rb = b.row(y + dy) + dx;
        for (int x = 0; x < a.width(); ++x)
            if (((ra[x] ^ rb[x]) & 0xFFFFFF) == 0) return true;
    }
    return false;
}
}  // namespace

void WaitForScreenUpdate() {
    PushDrawingOut();
    DoEvents();
    if (Composited()) FlushComposition();
}

bool OffScreen::UnderWay() { return offScreenDepth > 0; }

bool OffScreen::IsAway(HWND window) { return awayNow && awayNow->find(window); }

OffScreen::Away* OffScreen::find(HWND window) {
    for (Away& a : away_)
        if (a.window == window) return &a;
    return nullptr;
}

bool OffScreen::WhileAway(HWND window, UINT msg, WPARAM wp) {
    if (!watching || !awayNow) return false;
    Away* a = awayNow->find(GetAncestor(window, GA_ROOT));
    if (!a) return false;
    if (msg != WM_PAINT || wp) {
        a->touched = true;
        return false;
    }
    Region update(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(window, update.get(), FALSE);
    // Its frame too: a window away can only owe one for a change, which draws it whole on return.
    RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOERASE | RDW_NOCHILDREN);
    auto& paints = awayNow->paints_;
    auto same = std::find_if(paints.begin(), paints.end(), [&](const PutOff& p) { return p.window == window; });
    if (same == paints.end())
        paints.push_back({window, std::move(update)});
    else
        CombineRgn(same->update.get(), same->update.get(), update.get(), RGN_OR);
    return true;
}

void OffScreen::Defer(HWND window, WPARAM wp, LPARAM lp) { deferred.push_back({window, wp, lp}); }

void OffScreen::PumpPaintsOnly(unsigned long milliseconds) {
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_PAINT | QS_SENDMESSAGE, 0);
    // Bounded: a window that never validates would hand out its paint for ever.
    MSG msg;
    for (int i = 0; i < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE); ++i)
        DispatchMessageW(&msg);
    GdiFlush();
}

OffScreen::OffScreen() {
    if (offScreenDepth++ > 0) return;
    std::vector<HWND> ours;
    Collect c{GetCurrentProcessId(), &ours};
    EnumWindows(CollectOurs, reinterpret_cast<LPARAM>(&c));
    if (ours.empty()) return;
    active_ = GetActiveWindow();
    focus_ = GetFocus();
    foreground_ = active_ && GetForegroundWindow() == active_;
    // What the windows show is read before they leave, and then looked for on the screen, so all
    // they drew must be there.
    PushDrawingOut();
    const RECT screen = VirtualScreen();
    for (HWND h : ours) {
        // One beyond every monitor already (Windows keeps minimized windows there) stays.
        RECT r{}, on{};
        if (!GetWindowRect(h, &r) || !IntersectRect(&on, &r, &screen)) continue;
        away_.push_back({h, on, WindowPixels(h, on), SeenWhole(h, on)});
    }
    // Each keeps its place but shows nothing: an empty window region. Moved off the screen instead,
    // a window is taken off the display by Wine, whose X server then hands the keyboard to the
    // window under the pointer: keys typed meanwhile would go to another program.
    awayNow = this;
    for (const Away& a : away_) {
        const HRGN none = CreateRectRgn(0, 0, 0, 0);
        if (!SetWindowRgn(a.window, none, TRUE)) DeleteObject(none);  // once set, the system owns it
    }
    watching = true;
}

OffScreen::~OffScreen() {
    if (offScreenDepth > 1) {
        --offScreenDepth;
        return;
    }
    watching = false;
    awayNow = nullptr;
    // The program gives no window a region of its own, so none is whole again. Without a
    // compositor keeping each window's picture, what a window showed is gone from the screen: drawn
    // back, or the window drawn whole again.
    const bool composited = Composited();
    for (const Away& a : away_) {
        if (!IsWindow(a.window)) continue;
        const bool same = !composited && !a.touched && a.seenWhole;
        SetWindowRgn(a.window, nullptr, !same);
        if (same) DrawBack(a.window, a.on, *a.shown);
    }
    for (const PutOff& p : paints_)
        if (IsWindow(p.window)) InvalidateRgn(p.window, p.update.get(), TRUE);
    offScreenDepth = 0;
    for (const Deferred& d : std::exchange(deferred, {}))
        if (IsWindow(d.window)) PostMessageW(d.window, WM_COMMAND, d.wp, d.lp);
    // An emptied region changes no activation, but a message box shown meanwhile (the clipboard's) does as it
    // goes: the window that had activation gets it back, and the foreground only if it had that.
    if (!active_ || !IsWindow(active_) || !IsWindowVisible(active_) || !IsWindowEnabled(active_)) return;
    if (GetActiveWindow() != active_) {
        if (foreground_)
            SetForegroundWindow(active_);
        else
            SetActiveWindow(active_);
    }
    if (focus_ && IsWindow(focus_) && GetFocus() != focus_ && GetAncestor(focus_, GA_ROOT) == GetActiveWindow())
        SetFocus(focus_);
}

void OffScreen::roundTrip(const std::vector<HWND>& beneath, unsigned long milliseconds) const {
    std::set<DWORD> threads;
    for (HWND h : beneath) {
        const DWORD tid = GetWindowThreadProcessId(h, nullptr);
        if (!tid || !threads.insert(tid).second) continue;
        DWORD_PTR result = 0;
        SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result);
    }
}

bool OffScreen::Copy(const RECT& block, HDC copied, const RowsCopy& copy) const {
    auto rows = [&](int top, int bottom) { return top >= bottom || copy(top, bottom); };
    auto whole = [&] { return rows(block.top, block.bottom); };
    PumpPaintsOnly(0);
    // Only where a window of ours stood can a pixel of ours be left; outside the block none counts.
    struct Place {
        RECT on;       // in screen pixels
        size_t shown;  // what the window showed there: away_[shown]
    };
    std::vector<Place> places;
    LONG top = block.bottom, bottom = block.top;
    for (size_t i = 0; i < away_.size(); ++i) {
        RECT on;
        if (!IntersectRect(&on, &away_[i].on, &block)) continue;
        places.push_back({on, i});
        top = std::min(top, on.top);
        bottom = std::max(bottom, on.bottom);
    }
    if (places.empty()) return whole();
    // The compositor holds every window's picture apart: its next frame is the screen without ours.
    if (Composited()) {
        FlushComposition();
        return whole();
    }
    // Without one, what our windows uncovered is the other windows' to repaint. The system marks it
    // in their update regions (at once on Windows; under Wine only once their thread has read the
    // exposure), and each paints it in its own thread. The pixels are theirs once no window beneath
    // owes a repaint there, its thread has answered a message (so it is out of any paint it was in),
    // and either no pixel of ours is left over our places or the places stayed the same across
    // another answer, kSettledMs or more apart (what still matches ours is what lies beneath: some
    // systems push a thread's drawing out only as it goes idle, just after it answered).
    //
    // The copy is one of those looks at the places: their rows are copied first, and what the copy
    // holds there is compared as a read of the screen would be; the other rows, where nothing of
    // ours stood, are copied next, in the time that has to pass anyway. A pixel only ever goes from
    // ours to theirs, so a copy that a later read found the same holds the pixels that read found.
    std::vector<RECT> where;
    for (const Place& p : places) where.push_back(p.on);
    const std::vector<HWND> beneath = WindowsBeneath(where);
    const DWORD start = GetTickCount();
    auto left = [&]() -> unsigned long {
        const DWORD spent = GetTickCount() - start;
        return spent < kGoneLimitMs ? kGoneLimitMs - spent : 0;
    };
    // One look at each place, made once; of the look before, only a digest.
    std::vector<std::unique_ptr<Bitmap>> now;
    for (const Place& p : places) now.push_back(std::make_unique<Bitmap>(p.on.right - p.on.left, p.on.bottom - p.on.top));
    std::vector<uint64_t> last(places.size());
    int looks = 0, runStart = 0;  // looks so far; the first of the last ones that found the same pixels
    double runSince = 0;          // when that one was made
    int copiedAt = -1;            // which look the copy last was
    bool done = false;            // whether the copy got every row
    while (left() > 0) {
        if (AnyRepaintOwed(beneath, where)) {
            PumpPaintsOnly(1);
            continue;
        }
        roundTrip(beneath, left());
        if (AnyRepaintOwed(beneath, where)) continue;
        // The copy holds unless the places changed since it was taken: then it is the next look.
        const bool copying = copiedAt < runStart;
        if (copying) done = rows(top, bottom);
        bool ours = false, same = looks > 0;
        for (size_t i = 0; i < places.size(); ++i) {
            Bitmap& b = *now[i];
            const RECT& on = places[i].on;
            if (b.empty()) continue;
            if (copying) {
                BitBlt(b.dc(), 0, 0, b.width(), b.height(), copied, on.left - block.left, on.top - block.top, SRCCOPY);
                GdiFlush();
            } else {
                ReadScreen(b, on);
            }
            const Away& a = away_[places[i].shown];
            ours = ours || AnyPixelAlike(b, *a.shown, on.left - a.on.left, on.top - a.on.top);
            const uint64_t digest = Digest(b);
            same = same && digest == last[i];
            last[i] = digest;
        }
        const double at = Milliseconds();
        if (!same) {
            runStart = looks;
            runSince = at;
        }
        if (copying) {
            copiedAt = looks;
            done = rows(block.top, top) && done;
            done = rows(bottom, block.bottom) && done;
        }
        ++looks;
        const bool holds = copiedAt >= runStart;
        const double settled = at - runSince;
        if (holds && (!ours || (looks - runStart > 1 && settled >= kSettledMs))) return done;
        // The places must stay the same for a while yet: what is left of it passes before the next look.
        if (const double waited = Milliseconds() - runSince; holds && waited < kSettledMs)
            PumpPaintsOnly(static_cast<unsigned long>(kSettledMs - waited) + 1);
    }
    return whole();
}

}  // namespace platform
