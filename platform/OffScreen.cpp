// The main window off the screen for a copy of it and back as it was.
#include "OffScreen.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <cwchar>
#include <utility>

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

bool Meets(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

Region RectRegion(const RECT& r) { return Region(CreateRectRgnIndirect(&r)); }

bool IsEmptyRegion(HRGN r) {
    RECT box;
    return GetRgnBox(r, &box) == NULLREGION;
}

// The rectangles that make up `r`.
std::vector<RECT> Rects(HRGN r) {
    const DWORD size = GetRegionData(r, 0, nullptr);
    std::vector<RECT> out;
    if (!size) return out;
    std::vector<char> data(size);
    auto* d = reinterpret_cast<RGNDATA*>(data.data());
    if (!GetRegionData(r, size, d)) return out;
    const auto* rects = reinterpret_cast<const RECT*>(d->Buffer);
    out.assign(rects, rects + d->rdh.nCount);
    return out;
}

// What a shown window hides of those beneath it, in screen pixels: its rectangle, cut to its window
// region if it has one; nothing if it lets them show through (a layered window).
Region Hides(HWND h) {
    RECT r;
    if (!IsWindowVisible(h) || IsIconic(h) || !GetWindowRect(h, &r) || IsRectEmpty(&r) ||
        (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED))
        return Region(CreateRectRgn(0, 0, 0, 0));
    Region hidden = RectRegion(r);
    Region own(CreateRectRgn(0, 0, 0, 0));
    if (GetWindowRgn(h, own.get()) != ERROR) {
        OffsetRgn(own.get(), r.left, r.top);
        CombineRgn(hidden.get(), hidden.get(), own.get(), RGN_AND);
    }
    return hidden;
}

// A window beneath the window away, with the part of the window's place it shows once that has
// gone (screen pixels).
struct Beneath {
    HWND window;
    DWORD thread;
    Region part;
};

struct Stacking {
    HWND away;
    bool below = false;  // passed the window away
    Region open;         // of its place, what no window enumerated so far hides
    std::vector<Beneath>* beneath;
};

struct Children {
    HRGN parent;  // the part its top-level window shows
    std::vector<Beneath>* beneath;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
    auto* c = reinterpret_cast<Children*>(lp);
    RECT r;
    if (!IsWindowVisible(hwnd) || !GetWindowRect(hwnd, &r)) return TRUE;
    Region part = RectRegion(r);
    if (CombineRgn(part.get(), part.get(), c->parent, RGN_AND) == NULLREGION) return TRUE;
    c->beneath->push_back({hwnd, GetWindowThreadProcessId(hwnd, nullptr), std::move(part)});
    return TRUE;
}

BOOL CALLBACK CollectBeneath(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Stacking*>(lp);
    if (hwnd == s->away) {
        s->below = true;
        return TRUE;
    }
    const Region hides = Hides(hwnd);
    if (IsEmptyRegion(hides.get())) return TRUE;
    Region part(CreateRectRgn(0, 0, 0, 0));
    if (s->below && CombineRgn(part.get(), s->open.get(), hides.get(), RGN_AND) != NULLREGION) {
        Children children{part.get(), s->beneath};
        EnumChildWindows(hwnd, CollectChild, reinterpret_cast<LPARAM>(&children));
        s->beneath->push_back({hwnd, GetWindowThreadProcessId(hwnd, nullptr), std::move(part)});
    }
    CombineRgn(s->open.get(), s->open.get(), hides.get(), RGN_DIFF);
    return TRUE;
}

// What of `on`, the place of the window `away`, no other window above it hides; and, if `beneath`,
// the windows beneath it, top first, each with the part of that it shows once `away` has gone (what
// windows above them do not hide), and last the desktop with the rest: whatever repaints there.
Region Uncovered(HWND away, const RECT& on, std::vector<Beneath>* beneath) {
    std::vector<Beneath> none;
    Stacking s{away, false, RectRegion(on), beneath ? beneath : &none};
    if (!beneath) {
        // Only the windows above it.
        for (HWND above = GetWindow(away, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
            const Region hides = Hides(above);
            CombineRgn(s.open.get(), s.open.get(), hides.get(), RGN_DIFF);
        }
        return std::move(s.open);
    }
    EnumWindows(CollectBeneath, reinterpret_cast<LPARAM>(&s));
    const HWND desktop = GetDesktopWindow();
    Region rest(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(rest.get(), s.open.get(), nullptr, RGN_COPY);
    if (!IsEmptyRegion(rest.get())) beneath->push_back({desktop, GetWindowThreadProcessId(desktop, nullptr), std::move(rest)});
    return std::move(s.open);
}

// Whether `window` still has to repaint part of `r` (screen pixels).
bool RepaintOwed(HWND window, const RECT& r) {
    RECT owed{};
    if (!IsWindow(window) || !GetUpdateRect(window, &owed, FALSE) || IsRectEmpty(&owed)) return false;
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&owed), 2);
    return Meets(r, owed);
}

BOOL CALLBACK CollectMenu(HWND hwnd, LPARAM lp) {
    wchar_t name[16] = {};
    if (IsWindowVisible(hwnd) && GetClassNameW(hwnd, name, 16) && wcscmp(name, L"#32768") == 0)
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

// Closes this thread's open menu, as a click elsewhere would, and takes its drop-downs off the
// screen now: the menu's own loop, which ends it and destroys them, runs only once the caller has
// returned. Says whether a drop-down was shown.
bool CloseMenus() {
    GUITHREADINFO info{sizeof(info)};
    const bool inMenu = GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
                        (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE));
    std::vector<HWND> dropDowns;
    EnumThreadWindows(GetCurrentThreadId(), CollectMenu, reinterpret_cast<LPARAM>(&dropDowns));
    if (!inMenu && dropDowns.empty()) return false;
    EndMenu();
    for (HWND d : dropDowns) ShowWindow(d, SW_HIDE);
    return !dropDowns.empty();
}

// Round trips to the threads beneath, all sent at once: each answers once it has taken every
// message sent before, so it is out of any paint it was in. The answers come in through the
// thread's sent messages, in this serial's slots; answers to a wait that has ended are dropped.
uint16_t tripSerial = 0;
std::vector<char>* tripAnswers = nullptr;

void CALLBACK TripAnswered(HWND, UINT, ULONG_PTR data, LRESULT) {
    const auto serial = static_cast<uint16_t>(data >> 16), slot = static_cast<uint16_t>(data & 0xFFFF);
    if (tripAnswers && serial == tripSerial && slot < tripAnswers->size()) (*tripAnswers)[slot] = 1;
}

// The threads of the windows beneath, each with one of its windows and what they all show.
struct Thread {
    DWORD id;
    HWND to;
    Region part;
    bool sent = false;
};

std::vector<Thread> ThreadsOf(const std::vector<Beneath>& beneath) {
    std::vector<Thread> threads;
    const DWORD self = GetCurrentThreadId();
    for (const Beneath& b : beneath) {
        if (!b.thread || b.thread == self) continue;
        auto t = std::find_if(threads.begin(), threads.end(), [&](const Thread& t) { return t.id == b.thread; });
        if (t == threads.end()) {
            threads.push_back({b.thread, b.window, Region(CreateRectRgn(0, 0, 0, 0))});
            t = threads.end() - 1;
        }
        CombineRgn(t->part.get(), t->part.get(), b.part.get(), RGN_OR);
    }
    return threads;
}

// Sends a round trip to each thread whose windows can still repaint some of ours (`meets`) and has
// had none; says whether any such thread's answer is still to come.
template <class Meets>
bool TripsOutstanding(std::vector<Thread>& threads, std::vector<char>& answers, const Meets& meets) {
    bool outstanding = false;
    for (size_t i = 0; i < threads.size(); ++i) {
        Thread& t = threads[i];
        if (!meets(t.part.get())) continue;
        if (!t.sent) {
            const auto data = static_cast<ULONG_PTR>(tripSerial) << 16 | static_cast<ULONG_PTR>(i & 0xFFFF);
            t.sent = SendMessageCallbackW(t.to, WM_NULL, 0, 0, TripAnswered, data) != FALSE;
            if (!t.sent) answers[i] = 1;  // gone: nothing to wait for
        }
        outstanding = outstanding || !answers[i];
    }
    return outstanding;
}

// Whether a window beneath that can still repaint some of ours (`meets`) owes a repaint there.
template <class Meets>
bool AnyRepaintOwed(const std::vector<Beneath>& beneath, const Meets& meets) {
    for (const Beneath& b : beneath) {
        if (!meets(b.part.get())) continue;
        RECT box;
        GetRgnBox(b.part.get(), &box);
        if (RepaintOwed(b.window, box)) return true;
    }
    return false;
}
}  // namespace

OffScreen::Mark::Mark(uint32_t seed, int bitsPerPixel)
    // The lowest bit a channel keeps on the screen: one step of it.
    : step_(bitsPerPixel >= 24 ? 1 : bitsPerPixel >= 15 ? 8 : 0) {
    uint32_t x = seed | 1;
    for (uint32_t& moved : tile_) {
        x ^= x << 13;  // xorshift32
        x ^= x >> 17;
        x ^= x << 5;
        const uint32_t channels = 1 + x % 7;  // blue, green, red: any but none
        moved = (channels & 1) | (channels & 2) << 7 | (channels & 4) << 14;
    }
}

RECT OffScreen::Forget(const Mark& mark, Bitmap& shown, POINT at, const RECT& part, const Bitmap& look, POINT from) {
    RECT left{part.right, part.bottom, part.left, part.top};
    for (int y = part.top; y < part.bottom; ++y) {
        uint32_t* own = shown.row(y);
        const uint32_t* seen = look.row(from.y + y - part.top) + from.x - part.left;
        for (int x = part.left; x < part.right; ++x) {
            if (!(own[x] & kStill)) continue;
            if ((mark(own[x], at.x + x, at.y + y) ^ seen[x]) & 0xFFFFFF) {
                own[x] &= 0xFFFFFF;
                continue;
            }
            left.left = std::min<LONG>(left.left, x);
            left.right = std::max<LONG>(left.right, x + 1);
            left.top = std::min<LONG>(left.top, y);
            left.bottom = y + 1;
        }
    }
    if (left.left >= left.right) return {};
    return left;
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

OffScreen::OffScreen(HWND window) {
    if (offScreenDepth++ > 0) return;
    if (!window || !IsWindowVisible(window)) return;
    // What a drop-down covered is drawn before the window is marked.
    if (CloseMenus()) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    active_ = GetActiveWindow();
    focus_ = GetFocus();
    foreground_ = active_ && GetForegroundWindow() == active_;
    // What the window shows is read through its own DC and marked there, so all it drew must be
    // done; the marks are pushed out to the display afterwards, over whatever it drew before.
    GdiFlush();
    // One beyond every monitor already (Windows keeps minimized windows there) stays.
    RECT r{};
    const RECT screen = Screen::Desktop();
    if (!GetWindowRect(window, &r) || !IntersectRect(&on_, &r, &screen)) return;
    window_ = window;
    // With a compositor, the screen never shows a window's pixels once it has gone.
    if (!Composited()) MarkAndKeep(on_);
    // It keeps its place but shows nothing: an empty window region. Moved off the screen instead, a
    // window is taken off the display by Wine, whose X server then hands the keyboard to the window
    // under the pointer: keys typed meanwhile would go to another program.
    awayNow = this;
    const HRGN none = CreateRectRgn(0, 0, 0, 0);
    if (!SetWindowRgn(window_, none, TRUE)) DeleteObject(none);  // once set, the system owns it
    watching = true;
}

// Marks what the window shows, band by band, and keeps each band's pixels as it showed them, flagged
// kStill where no other window hides them.
std::unique_ptr<OffScreen::Mark> OffScreen::FreshMark() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return std::make_unique<Mark>(static_cast<uint32_t>(now.QuadPart) ^ GetTickCount() ^ (GetCurrentProcessId() << 16),
                                  Screen::BitsPerPixel());
}

void OffScreen::MarkRows(Bitmap& shown, Bitmap& marking, POINT at) const {
    for (int y = 0; y < shown.height(); ++y) {
        uint32_t* row = shown.row(y);
        uint32_t* out = marking.row(y);
        for (int x = 0; x < shown.width(); ++x) {
            row[x] &= 0xFFFFFF;
            out[x] = (*mark_)(row[x], at.x + x, at.y + y);
        }
    }
}

RECT OffScreen::FlagStill(Bitmap& shown, const RECT& place, HRGN open) {
    // Only where no other window hides it can the screen show it.
    const Region band = RectRegion(place);
    CombineRgn(band.get(), band.get(), open, RGN_AND);
    RECT left{place.right, place.bottom, place.left, place.top};
    for (const RECT& o : Rects(band.get())) {
        for (int y = o.top; y < o.bottom; ++y) {
            uint32_t* row = shown.row(y - place.top);
            for (int x = o.left; x < o.right; ++x) row[x - place.left] |= kStill;
        }
        UnionRect(&left, &left, &o);
    }
    return left;
}

void OffScreen::MarkAndKeep(const RECT& on) {
    const Region open = Uncovered(window_, on, nullptr);
    // Small beside the desktop and seen whole, it keeps all it showed, to be drawn back.
    const RECT desktop = Screen::Desktop();
    const long long pixels = static_cast<long long>(on.right - on.left) * (on.bottom - on.top);
    const long long all = static_cast<long long>(desktop.right - desktop.left) * (desktop.bottom - desktop.top);
    const Region whole = RectRegion(on);
    drawBack_ = pixels * kDrawnBackShare <= all && EqualRgn(open.get(), whole.get());
    RECT place{};
    GetWindowRect(window_, &place);
    const int width = on.right - on.left, rows = on.bottom - on.top;
    const WindowDC read(window_, DCX_WINDOW | DCX_CACHE), write(window_, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
    mark_ = FreshMark();
    // Bands of about kBandPixels; the scratch bitmap, which marks them and later looks, holds as many
    // as kLookPixels allow, one at least.
    const int bandRows = std::min(rows, std::max(16, static_cast<int>(kBandPixels / width)));
    const int lookRows = std::max(bandRows, static_cast<int>(kLookPixels / width) / bandRows * bandRows);
    scratch_ = std::make_unique<Bitmap>(width, std::min(lookRows, rows));
    if (scratch_->empty()) return;
    Bitmap& marking = *scratch_;
    for (int top = on.top; top < on.bottom; top += bandRows) {
        Band b{{on.left, top, on.right, std::min<LONG>(on.bottom, top + bandRows)}, nullptr, {}};
        const int height = b.place.bottom - b.place.top;
        b.shown = std::make_unique<Bitmap>(width, height);
        if (b.shown->empty()) {
            // No memory for this band: the wait cannot tell it apart, and takes it as gone.
            bands_.clear();
            drawBack_ = false;
            return;
        }
        Bitmap& m = *b.shown;
        const int fromX = on.left - place.left, fromY = top - place.top;
        BitBlt(m.dc(), 0, 0, width, height, read.get(), fromX, fromY, SRCCOPY);
        GdiFlush();
        // Marked in `marking`, one band's worth, and drawn there; `m` keeps what it showed.
        MarkRows(m, marking, {on.left, top});
        BitBlt(write.get(), fromX, fromY, width, height, marking.dc(), 0, 0, SRCCOPY);
        GdiFlush();
        RECT left = FlagStill(m, b.place, open.get());
        if (IsRectEmpty(&left)) {
            drawBack_ = false;
            continue;
        }
        OffsetRect(&left, -on.left, -top);
        b.left = left;
        bands_.push_back(std::move(b));
    }
    // The marks must be on the screen before the window leaves it, or it would leave its unmarked
    // pixels behind. Pushed out to the display, they stand there once a read of the screen, which
    // goes the same way, has come back.
    PushDrawingOut();
    if (!bands_.empty()) {
        const WindowDC screen(nullptr);
        GetPixel(screen.get(), bands_.front().place.left, bands_.front().place.top);
    }
}

OffScreen::~OffScreen() {
    if (offScreenDepth > 1) {
        --offScreenDepth;
        return;
    }
    watching = false;
    awayNow = nullptr;
    if (window_ && IsWindow(window_)) {
        // The program gives no window a region of its own, so it is whole again. What it shows there
        // is marked: its own pixels drawn back, or the window drawn whole again.
        SetWindowRgn(window_, nullptr, FALSE);
        if (drawBack_ && !touched_ && !Composited())
            DrawBack();
        else
            RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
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

// Whether `part` (screen pixels) meets what is left of ours.
bool OffScreen::LeftMeets(HRGN part) const {
    for (const Band& b : bands_) {
        if (IsRectEmpty(&b.left)) continue;
        RECT r = b.left;
        OffsetRect(&r, b.place.left, b.place.top);
        if (RectInRegion(part, &r)) return true;
    }
    return false;
}

// One look: the screen read around what is left, as many bands at a time as `look` holds.
// Says whether anything of ours is left.
bool OffScreen::LookNow(Bitmap& look) const {
    bool any = false;
    const WindowDC screen(nullptr);
    for (size_t first = 0; first < bands_.size();) {
        RECT around{};
        size_t end = first;
        for (; end < bands_.size(); ++end) {
            const Band& b = bands_[end];
            if (IsRectEmpty(&b.left)) continue;
            RECT r = b.left, u;
            OffsetRect(&r, b.place.left, b.place.top);
            UnionRect(&u, &around, &r);
            if (!IsRectEmpty(&around) && u.bottom - u.top > look.height()) break;
            around = u;
        }
        if (!IsRectEmpty(&around)) {
            // A small place in pieces, so that the heap keeps little of what Wine borrows to read it.
            const int w = around.right - around.left, h = around.bottom - around.top;
            const bool small = static_cast<long long>(w) * h < kMappedPixels;
            const int step = small ? std::max(1, static_cast<int>(kReadPixels / w)) : h;
            for (int y = 0; y < h; y += step)
                BitBlt(look.dc(), 0, y, w, std::min(step, h - y), screen.get(), around.left, around.top + y,
                       SRCCOPY);
            GdiFlush();
            for (size_t i = first; i < end; ++i) {
                Band& b = bands_[i];
                if (IsRectEmpty(&b.left)) continue;
                const POINT from{b.place.left + b.left.left - around.left, b.place.top + b.left.top - around.top};
                b.left = Forget(*mark_, *b.shown, {b.place.left, b.place.top}, b.left, look, from);
                any = any || !IsRectEmpty(&b.left);
                // A band with nothing of ours left is needed no more, unless to be drawn back.
                if (IsRectEmpty(&b.left) && !drawBack_) b.shown.reset();
            }
        }
        first = end;
    }
    return any;
}


void OffScreen::WaitUntilGone() const {
    PumpPaintsOnly(0);
    if (!window_) return;
    // The compositor holds every window's picture apart: its next frame is the screen without it.
    if (Composited()) {
        FlushComposition();
        return;
    }
    if (bands_.empty()) return;
    // Without one, what the window uncovered is the other windows' to repaint. The system marks it in
    // their update regions (at once on Windows; under Wine only once their thread has read the
    // exposure), and each paints it in its own thread, or later still, from a timer or another
    // thread, or, on an X display, a program that is no window of the system's at all. So the
    // screen itself decides, pixel by pixel: a pixel of the place that shows other than the marked
    // pixel is no longer ours. Meanwhile the threads of the windows that can still repaint some of
    // what is left are sent a round trip each, all at once, and a look waits for their answers and
    // their repaints owed, but never more than kLookEveryMs.
    constexpr DWORD kLookEveryMs = 20;
    std::vector<Beneath> beneath;
    Uncovered(window_, on_, &beneath);
    std::vector<Thread> threads = ThreadsOf(beneath);
    std::vector<char> answers(threads.size(), 0);
    ++tripSerial;
    tripAnswers = &answers;
    struct EndTrips {
        ~EndTrips() { tripAnswers = nullptr; }
    } endTrips;

    if (!scratch_) return;
    Bitmap& look = *scratch_;
    struct LetGo {
        std::unique_ptr<Bitmap>& scratch;
        ~LetGo() { scratch.reset(); }
    } letGo{scratch_};
    const auto leftMeets = [this](HRGN part) { return LeftMeets(part); };
    const DWORD start = GetTickCount();
    auto spent = [&] { return GetTickCount() - start; };
    DWORD lastLook = start;
    // A look at a small place first (at 356x242 pixels 0.6 ms, the round trips and their answers
    // 0.3 ms, and a look after them besides); by now, past the windows beneath, what repaints at
    // once has.
    if (static_cast<long long>(on_.right - on_.left) * (on_.bottom - on_.top) <= kLookFirstPixels && !LookNow(look))
        return;
    for (;;) {
        const bool outstanding = TripsOutstanding(threads, answers, leftMeets);
        const bool owed = AnyRepaintOwed(beneath, leftMeets);
        if ((!owed && !outstanding) || GetTickCount() - lastLook >= kLookEveryMs) {
            lastLook = GetTickCount();
            if (!LookNow(look)) break;
        }
        if (spent() >= kGoneLimitMs) break;
        PumpPaintsOnly(std::min<DWORD>(1, kGoneLimitMs - spent()));
        if (spent() >= kGoneLimitMs) break;
    }
}

void OffScreen::DrawBack() const {
    RECT place{};
    GetWindowRect(window_, &place);
    const WindowDC dc(window_, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
    for (const Band& b : bands_) {
        Bitmap& shown = *b.shown;
        GdiFlush();
        for (int y = 0; y < shown.height(); ++y) {
            uint32_t* row = shown.row(y);
            for (int x = 0; x < shown.width(); ++x) row[x] &= 0xFFFFFF;
        }
        BitBlt(dc.get(), b.place.left - place.left, b.place.top - place.top, shown.width(), shown.height(), shown.dc(),
               0, 0, SRCCOPY);
    }
}

void OffScreen::Unmark(HDC picture, const RECT& block) const {
    for (const Band& b : bands_) {
        if (!b.shown || IsRectEmpty(&b.left)) continue;
        RECT r = b.left, in;
        OffsetRect(&r, b.place.left, b.place.top);
        if (!IntersectRect(&in, &r, &block)) continue;
        const int w = in.right - in.left, h = in.bottom - in.top;
        Bitmap copy(w, h);
        if (copy.empty()) continue;
        BitBlt(copy.dc(), 0, 0, w, h, picture, in.left - block.left, in.top - block.top, SRCCOPY);
        GdiFlush();
        for (int y = 0; y < h; ++y) {
            const uint32_t* own = b.shown->row(in.top + y - b.place.top) - b.place.left;
            uint32_t* seen = copy.row(y) - in.left;
            for (int x = in.left; x < in.right; ++x)
                if ((own[x] & kStill) && !(((*mark_)(own[x], x, in.top + y) ^ seen[x]) & 0xFFFFFF))
                    seen[x] = (seen[x] & 0xFF000000) | (own[x] & 0xFFFFFF);
        }
        BitBlt(picture, in.left - block.left, in.top - block.top, w, h, copy.dc(), 0, 0, SRCCOPY);
        GdiFlush();
    }
}

}  // namespace platform
