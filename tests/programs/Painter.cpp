// Another program that is slow to paint, for the tests: a top-level window of a process of its own
// that answers every message at once, but draws what another window uncovers only later, or never,
// or repaints itself whole in a new colour every few milliseconds.
//
//   painter.exe NAME MODE X Y WIDTH HEIGHT [DELAY_MS]
//
// MODE is one of
//   late-timer   what is uncovered is drawn DELAY_MS later, from a timer of its window's thread;
//   late-thread  the same, drawn by a second thread;
//   never        what is uncovered is never drawn;
//   blank        nothing is ever drawn, not even before it is ready;
//   flash        a second thread fills the whole window with the next of kFlashColours every
//                DELAY_MS (2 unless given);
//   slow         it looks at its queue only every 2.5 s, a busy program: what is uncovered, and any
//                message sent, waits until then;
//   unanswering  it never looks at its queue again once it is ready, a hung program.
// Its paint messages validate at once without drawing: a window above that leaves is answered at
// once, and no round trip of messages can wait for the drawing. It draws PatternPixel by screen
// position (all but flash and blank), once whole before it is ready. Its window is titled NAME;
// NAME.Held is set once the window is shown and drawn, NAME.Release ends it. It never takes the
// foreground: it stands beneath.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Win32.h"
#include "tests/fixtures/Flashes.h"
#include "tests/fixtures/Pattern.h"
#include "tests/programs/WindowClass.h"

namespace {

enum class Mode { LateTimer, LateThread, Never, Blank, Flash, Slow, Unanswering };
constexpr DWORD kSlowMs = 2500;

Mode mode = Mode::Never;
int delayMs = 0;
HWND window = nullptr;
constexpr UINT_PTR kLateTimer = 1;

// What was uncovered and is still to be drawn, in client coordinates; shared with the second thread.
CRITICAL_SECTION owedLock;
platform::Region owed;
DWORD owedSince = 0;  // when the oldest part still owed came
HANDLE owedEvent = nullptr;
std::atomic<bool> ending{false};
HANDLE worker = nullptr;  // the second thread, of late-thread and flash
bool timerSet = false;

// Wine keeps what a thread drew in the window's own picture until some thread of the process
// waits for input: drawing is pushed out at once, as a program that presents its frame does.
void PushOut() {
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// Draws the pattern over the client area, clipped to `clip` (client coordinates; null: all of it).
void DrawPattern(HRGN clip) {
    RECT client;
    GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0) return;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[static_cast<size_t>(y) * w + x] = test::PatternPixel(origin.x + x, origin.y + y);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    {
        const platform::WindowDC dc(window);
        if (clip) SelectClipRgn(dc.get(), clip);
        SetDIBitsToDevice(dc.get(), 0, 0, w, h, 0, 0, 0, h, bits.data(), &bi, DIB_RGB_COLORS);
    }
    PushOut();
}

void Owe(platform::Region update) {
    EnterCriticalSection(&owedLock);
    if (!owed) {
        owed = std::move(update);
        owedSince = GetTickCount();
    } else {
        CombineRgn(owed.get(), owed.get(), update.get(), RGN_OR);
    }
    LeaveCriticalSection(&owedLock);
}

// Draws all that is owed, leaving nothing owed.
void DrawOwed() {
    EnterCriticalSection(&owedLock);
    const platform::Region taken = std::move(owed);
    LeaveCriticalSection(&owedLock);
    if (taken) DrawPattern(taken.get());
}

// The second thread of late-thread: draws all that is owed once its oldest part has waited DELAY_MS.
DWORD WINAPI LateDrawer(void*) {
    while (!ending) {
        WaitForSingleObject(owedEvent, INFINITE);
        if (ending) break;
        EnterCriticalSection(&owedLock);
        const DWORD since = owedSince;
        const bool any = static_cast<bool>(owed);
        LeaveCriticalSection(&owedLock);
        if (!any) continue;
        const DWORD spent = GetTickCount() - since;
        if (spent < static_cast<DWORD>(delayMs)) Sleep(static_cast<DWORD>(delayMs) - spent);
        DrawOwed();
    }
    return 0;
}

COLORREF Flash(unsigned n) {
    const unsigned long c = kFlashColours[n % kFlashColourCount];
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// The second thread of flash: the whole window in a new colour every DELAY_MS, on a steady beat
// (a fill that took long is not made up for by a burst).
DWORD WINAPI Flasher(void*) {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    const LONGLONG beat = frequency.QuadPart * delayMs / 1000;
    LONGLONG due = now.QuadPart;
    for (unsigned n = 0; !ending; ++n) {
        {
            const platform::WindowDC dc(window);
            const platform::Brush brush(CreateSolidBrush(Flash(n)));
            RECT client;
            GetClientRect(window, &client);
            FillRect(dc.get(), &client, brush.get());
        }
        PushOut();
        QueryPerformanceCounter(&now);
        due = std::max(due + beat, now.QuadPart);
        while (now.QuadPart < due && !ending) {
            Sleep(static_cast<DWORD>(std::max<LONGLONG>((due - now.QuadPart) * 1000 / frequency.QuadPart, 0)));
            QueryPerformanceCounter(&now);
        }
    }
    return 0;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // an erase would draw at once
    case WM_PAINT: {
        platform::Region update(CreateRectRgn(0, 0, 0, 0));
        GetUpdateRgn(hwnd, update.get(), FALSE);
        ValidateRect(hwnd, nullptr);
        if (mode == Mode::LateTimer || mode == Mode::LateThread) {
            Owe(std::move(update));
            if (mode == Mode::LateThread)
                SetEvent(owedEvent);
            else if (!timerSet)
                timerSet = SetTimer(hwnd, kLateTimer, static_cast<UINT>(delayMs), nullptr) != 0;
        }
        return 0;
    }
    case WM_TIMER:
        if (wp == kLateTimer) {
            // Due once the oldest part owed has waited DELAY_MS.
            KillTimer(hwnd, kLateTimer);
            timerSet = false;
            DrawOwed();
        }
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool ReadMode(const wchar_t* s) {
    const struct {
        const wchar_t* name;
        Mode mode;
    } modes[] = {{L"late-timer", Mode::LateTimer}, {L"late-thread", Mode::LateThread}, {L"never", Mode::Never},
                 {L"blank", Mode::Blank}, {L"flash", Mode::Flash}, {L"slow", Mode::Slow},
                 {L"unanswering", Mode::Unanswering}};
    for (const auto& m : modes)
        if (wcscmp(s, m.name) == 0) {
            mode = m.mode;
            return true;
        }
    return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
    wchar_t nameBuf[128], modeBuf[32];
    int x = 0, y = 0, w = 0, h = 0;
    if (swscanf(args, L"%127ls %31ls %d %d %d %d %d", nameBuf, modeBuf, &x, &y, &w, &h, &delayMs) < 6) return 2;
    if (!ReadMode(modeBuf)) return 2;
    if (mode == Mode::Flash && delayMs <= 0) delayMs = 2;
    const std::wstring name = nameBuf;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, (name + L".Held").c_str());
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, (name + L".Release").c_str());
    owedEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!ready || !quit || !owedEvent) return 1;
    InitializeCriticalSection(&owedLock);

    const wchar_t kClass[] = L"VistrelTestPainter";
    test::RegisterWindowClass(instance, kClass, Proc);
    // Named after its events, so that the test finds it by its name.
    window = CreateWindowExW(WS_EX_NOACTIVATE, kClass, name.c_str(), WS_POPUP, x, y, w, h, nullptr, nullptr,
                             instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // Drawn whole once (but blank), and what showing it asked for validated: it is up.
    ValidateRect(window, nullptr);
    if (mode != Mode::Blank) DrawPattern(nullptr);
    PushOut();
    if (mode == Mode::LateThread) worker = CreateThread(nullptr, 0, LateDrawer, nullptr, 0, nullptr);
    if (mode == Mode::Flash) worker = CreateThread(nullptr, 0, Flasher, nullptr, 0, nullptr);
    SetEvent(ready);

    for (;;) {
        if (mode == Mode::Unanswering) {
            WaitForSingleObject(quit, INFINITE);
            break;
        }
        if (mode == Mode::Slow) {
            if (WaitForSingleObject(quit, kSlowMs) == WAIT_OBJECT_0) break;
        } else if (MsgWaitForMultipleObjectsEx(1, &quit, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0) {
            break;
        }
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    }
    // The second thread draws into the window: it ends first.
    ending = true;
    SetEvent(owedEvent);
    if (worker) WaitForSingleObject(worker, 5000);
    DestroyWindow(window);
    return 0;
}
