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
const std::vector<HWND>* awayNow = nullptr;  // the windows emptied of their regions, while they are away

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

std::unique_ptr<Bitmap> ScreenPixels(const RECT& r) {
    auto b = std::make_unique<Bitmap>(r.right - r.left, r.bottom - r.top);
    ReadScreen(*b, r);
    return b;
}

// Now, in milliseconds from some fixed point.
double Milliseconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return 1e3 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Enough to tell two reads of the same place apart (FNV-1a over the pixels).
uint64_t Digest(const Bitmap& b) {
    const size_t n = static_cast<size_t>(b.width()) * b.height();
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ b.bits()[i]) * 1099511628211ull;
    return h;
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
    GdiFlush();
    // A wait for input is where this thread's drawing is pushed out (Wine flushes window surfaces there).
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    DoEvents();
    if (Composited()) FlushComposition();
}

bool OffScreen::UnderWay() { return offScreenDepth > 0; }

bool OffScreen::IsAway(HWND window) {
    return awayNow && std::find(awayNow->begin(), awayNow->end(), window) != awayNow->end();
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
    const RECT screen = VirtualScreen();
    for (HWND h : ours) {
        // One beyond every monitor already (Windows keeps minimized windows there) stays.
        RECT r{}, on{};
        if (!GetWindowRect(h, &r) || !IntersectRect(&on, &r, &screen)) continue;
        away_.push_back(h);
        left_.push_back(on);
        shown_.push_back(ScreenPixels(on));
    }
    // Each keeps its place but shows nothing: an empty window region. Moved off the screen instead,
    // a window is taken off the display by Wine, whose X server then hands the keyboard to the
    // window under the pointer: keys typed meanwhile would go to another program.
    awayNow = &away_;
    for (HWND a : away_) {
        const HRGN none = CreateRectRgn(0, 0, 0, 0);
        if (!SetWindowRgn(a, none, TRUE)) DeleteObject(none);  // once set, the system owns it
    }
}

OffScreen::~OffScreen() {
    if (offScreenDepth > 1) {
        --offScreenDepth;
        return;
    }
    awayNow = nullptr;
    // The program gives no window a region of its own, so none is whole again.
    for (HWND a : away_)
        if (IsWindow(a)) SetWindowRgn(a, nullptr, TRUE);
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

bool OffScreen::anyRepaintOwed(const std::vector<HWND>& beneath) const {
    for (HWND h : beneath) {
        RECT r{};
        if (!IsWindow(h) || !GetUpdateRect(h, &r, FALSE) || IsRectEmpty(&r)) continue;
        MapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        if (Meets(left_, r)) return true;
    }
    return false;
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
        size_t shown;  // what the window showed there: shown_[shown], over left_[shown]
    };
    std::vector<Place> places;
    LONG top = block.bottom, bottom = block.top;
    for (size_t i = 0; i < left_.size(); ++i) {
        RECT on;
        if (!IntersectRect(&on, &left_[i], &block)) continue;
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
        if (anyRepaintOwed(beneath)) {
            PumpPaintsOnly(1);
            continue;
        }
        roundTrip(beneath, left());
        if (anyRepaintOwed(beneath)) continue;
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
            const RECT& all = left_[places[i].shown];
            ours = ours || AnyPixelAlike(b, *shown_[places[i].shown], on.left - all.left, on.top - all.top);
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
