// The main window off the screen for a copy of it and back as it was, and waiting until what was
// drawn has reached the screen.
#include "OffScreen.h"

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
OffScreen* awayNow = nullptr;  // while the window is away
bool watching = false;         // whether what it is told now is noted (not while it leaves or comes back)

struct Deferred {
    HWND window;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Deferred> deferred;

bool Ours(HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    return pid == GetCurrentProcessId();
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

// The windows that stand over `on` but `away`, ours and other programs', with their child windows,
// and the desktop: what repaints there once `away` has gone.
struct Beneath {
    const RECT* on;
    HWND away;
    std::vector<HWND> windows;
};

bool Meets(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    auto* b = reinterpret_cast<Beneath*>(lp);
    RECT r;
    if (IsWindowVisible(hwnd) && GetWindowRect(hwnd, &r) && Meets(*b->on, r)) b->windows.push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectBeneath(HWND hwnd, LPARAM lp) {
    auto* b = reinterpret_cast<Beneath*>(lp);
    RECT r;
    if (hwnd == b->away || !IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &r) || !Meets(*b->on, r)) return TRUE;
    b->windows.push_back(hwnd);
    EnumChildWindows(hwnd, CollectChild, lp);
    return TRUE;
}

std::vector<HWND> WindowsBeneath(HWND away, const RECT& on) {
    Beneath b{&on, away, {}};
    EnumWindows(CollectBeneath, reinterpret_cast<LPARAM>(&b));
    b.windows.push_back(GetDesktopWindow());
    return b.windows;
}

// Whether any of `beneath` still has to repaint part of `on`.
bool AnyRepaintOwed(const std::vector<HWND>& beneath, const RECT& on) {
    for (HWND h : beneath) {
        RECT r{};
        if (!IsWindow(h) || !GetUpdateRect(h, &r, FALSE) || IsRectEmpty(&r)) continue;
        MapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        if (Meets(on, r)) return true;
    }
    return false;
}

// The screen's pixels over `r`, into `b` (of the rectangle's size).
void ReadScreen(Bitmap& b, const RECT& r) {
    if (b.empty()) return;
    {
        const WindowDC screen(nullptr);
        BitBlt(b.dc(), 0, 0, b.width(), b.height(), screen.get(), r.left, r.top, SRCCOPY);
    }
    GdiFlush();
}
}  // namespace

void WaitForScreenUpdate() {
    PushDrawingOut();
    DoEvents();
    if (Composited()) FlushComposition();
}

bool OffScreen::UnderWay() { return offScreenDepth > 0; }

bool OffScreen::IsAway(HWND window) { return awayNow && window && awayNow->window_ == window; }

bool OffScreen::WhileAway(HWND window, UINT msg, WPARAM wp) {
    if (!watching || !awayNow || GetAncestor(window, GA_ROOT) != awayNow->window_) return false;
    if (msg != WM_PAINT || wp) {
        awayNow->touched_ = true;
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

void OffScreen::PostWhenBack(HWND window, UINT msg, WPARAM wp, LPARAM lp) { deferred.push_back({window, msg, wp, lp}); }

void OffScreen::PumpPaintsOnly(unsigned long milliseconds) {
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_PAINT | QS_SENDMESSAGE, 0);
    // Bounded: a window that never validates would hand out its paint for ever.
    MSG msg;
    for (int i = 0; i < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_SENDMESSAGE); ++i)
        DispatchMessageW(&msg);
    GdiFlush();
}

bool OffScreen::ShowsStill(const Bitmap& screen, const Bitmap& shown, int dx, int dy) {
    const int width = std::min(shown.width(), screen.width() - dx), height = std::min(shown.height(), screen.height() - dy);
    for (int top = 0; top < height; top += kTile)
        for (int left = 0; left < width; left += kTile) {
            const int right = std::min(width, left + kTile), bottom = std::min(height, top + kTile);
            const uint32_t first = shown.pixel(left, top) & 0xFFFFFF;
            bool alike = true, colours = false;
            for (int y = top; alike && y < bottom; ++y) {
                const uint32_t* own = shown.row(y);
                const uint32_t* seen = screen.row(y + dy) + dx;
                for (int x = left; x < right; ++x) {
                    if (((own[x] ^ seen[x]) & 0xFFFFFF) != 0) {
                        alike = false;
                        break;
                    }
                    colours = colours || (own[x] & 0xFFFFFF) != first;
                }
            }
            if (alike && colours) return true;
        }
    return false;
}

OffScreen::OffScreen(HWND window) {
    if (offScreenDepth++ > 0) return;
    if (!window || !IsWindowVisible(window)) return;
    active_ = GetActiveWindow();
    focus_ = GetFocus();
    foreground_ = active_ && GetForegroundWindow() == active_;
    // What the window shows is read before it leaves, and then looked for on the screen, so all it
    // drew must be there.
    PushDrawingOut();
    // One beyond every monitor already (Windows keeps minimized windows there) stays.
    RECT r{};
    const RECT screen = Screen::Desktop();
    if (!GetWindowRect(window, &r) || !IntersectRect(&on_, &r, &screen)) return;
    window_ = window;
    shown_ = WindowPixels(window, on_);
    seenWhole_ = SeenWhole(window, on_);
    // It keeps its place but shows nothing: an empty window region. Moved off the screen instead, a
    // window is taken off the display by Wine, whose X server then hands the keyboard to the window
    // under the pointer: keys typed meanwhile would go to another program.
    awayNow = this;
    const HRGN none = CreateRectRgn(0, 0, 0, 0);
    if (!SetWindowRgn(window_, none, TRUE)) DeleteObject(none);  // once set, the system owns it
    watching = true;
}

OffScreen::~OffScreen() {
    if (offScreenDepth > 1) {
        --offScreenDepth;
        return;
    }
    watching = false;
    awayNow = nullptr;
    if (window_ && IsWindow(window_)) {
        // The program gives no window a region of its own, so it is whole again. Without a compositor
        // keeping each window's picture, what it showed is gone from the screen: drawn back, or the
        // window drawn whole again.
        const bool same = !Composited() && !touched_ && seenWhole_;
        SetWindowRgn(window_, nullptr, !same);
        if (same) DrawBack(window_, on_, *shown_);
    }
    for (const PutOff& p : paints_)
        if (IsWindow(p.window)) InvalidateRgn(p.window, p.update.get(), TRUE);
    offScreenDepth = 0;
    for (const Deferred& d : std::exchange(deferred, {}))
        if (IsWindow(d.window)) PostMessageW(d.window, d.msg, d.wp, d.lp);
    // An emptied region changes no activation, but a message box shown meanwhile (the clipboard's) does
    // as it goes: the window that had activation gets it back, and the foreground too if it had that
    // and the user has not gone to another program meanwhile.
    if (!active_ || !IsWindow(active_) || !IsWindowVisible(active_) || !IsWindowEnabled(active_)) return;
    if (GetActiveWindow() != active_) {
        const HWND now = GetForegroundWindow();
        if (foreground_ && (!now || Ours(now)))
            SetForegroundWindow(active_);
        else if (!foreground_ || !now || Ours(now))
            SetActiveWindow(active_);
    }
    if (focus_ && IsWindow(focus_) && GetFocus() != focus_ && GetAncestor(focus_, GA_ROOT) == GetActiveWindow())
        SetFocus(focus_);
}

void OffScreen::RoundTrip(const std::vector<HWND>& beneath, unsigned long milliseconds) {
    std::set<DWORD> threads;
    const DWORD self = GetCurrentThreadId();
    for (HWND h : beneath) {
        const DWORD tid = GetWindowThreadProcessId(h, nullptr);
        if (!tid || tid == self || !threads.insert(tid).second) continue;
        DWORD_PTR result = 0;
        SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, milliseconds, &result);
    }
}

void OffScreen::WaitUntilGone() const {
    PumpPaintsOnly(0);
    if (!window_ || !shown_ || shown_->empty()) return;
    // The compositor holds every window's picture apart: its next frame is the screen without it.
    if (Composited()) {
        FlushComposition();
        return;
    }
    // Without one, what the window uncovered is the other windows' to repaint. The system marks it in
    // their update regions (at once on Windows; under Wine only once their thread has read the
    // exposure), and each paints it in its own thread, or later still, from a timer or another
    // thread, or, on an X display, a program that is no window of the system's at all. So the
    // screen itself decides: once no window beneath owes a repaint there and each of their threads
    // has answered a message (it is out of any paint it was in), the screen is read over the
    // window's place until it shows the window no more.
    const std::vector<HWND> beneath = WindowsBeneath(window_, on_);
    Bitmap look(shown_->width(), shown_->height());
    const DWORD start = GetTickCount();
    auto left = [&]() -> unsigned long {
        const DWORD spent = GetTickCount() - start;
        return spent < kGoneLimitMs ? kGoneLimitMs - spent : 0;
    };
    while (left() > 0) {
        if (AnyRepaintOwed(beneath, on_)) {
            PumpPaintsOnly(1);
            continue;
        }
        RoundTrip(beneath, left());
        if (AnyRepaintOwed(beneath, on_)) continue;
        ReadScreen(look, on_);
        if (!ShowsStill(look, *shown_)) return;
        PumpPaintsOnly(1);
    }
}

}  // namespace platform
