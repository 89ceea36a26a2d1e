// Another program's window, for the tests: a top-level window of a process of its own that paints
// PatternPixel by screen position wherever it stands, on whichever monitor, so a capture of the
// screen where it shows must equal the pattern exactly. It takes the foreground when it starts, as a program the user
// has just opened does.
//
//   neighbour.exe NAME X Y WIDTH HEIGHT [PAINT_DELAY_MS]
//
// NAME prefixes its events: NAME.Ready is set once the window is shown and painted, NAME.Activate
// asks it to bring itself to the foreground (a click on it, without the mouse), NAME.Quit ends it.
// A posted WM_APP + 2 hands the foreground to the window in its wParam, as switching back to it does.
// With a delay it paints every uncovered part that long after it was uncovered: a slow program.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Win32.h"
#include "tests/fixtures/Pattern.h"
#include "tests/programs/WindowClass.h"

namespace {

constexpr UINT kActivate = WM_APP + 1;
constexpr UINT kHandOver = WM_APP + 2;  // wParam: the window to give the foreground to
int paintDelay = 0;

void PaintPattern(HWND hwnd, HDC dc, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    POINT origin{r.left, r.top};
    ClientToScreen(hwnd, &origin);
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bits[static_cast<size_t>(y) * w + x] = test::PatternPixel(origin.x + x, origin.y + y);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, bits.data(), &bi, DIB_RGB_COLORS);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;  // the pattern covers every pixel; an erase would show for the delay
    case WM_PAINT: {
        if (paintDelay > 0) Sleep(paintDelay);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintPattern(hwnd, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case kActivate:
        SetForegroundWindow(hwnd);
        SetActiveWindow(hwnd);
        return 0;
    case kHandOver:
        SetForegroundWindow(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

struct Events {
    HANDLE ready, activate, quit;
};

DWORD WINAPI Watch(void* param) {
    auto* args = static_cast<std::pair<Events*, HWND>*>(param);
    HANDLE wait[2] = {args->first->activate, args->first->quit};
    for (;;) {
        DWORD got = WaitForMultipleObjects(2, wait, FALSE, INFINITE);
        if (got == WAIT_OBJECT_0) {
            ResetEvent(args->first->activate);
            PostMessageW(args->second, kActivate, 0, 0);
        } else {
            PostMessageW(args->second, WM_CLOSE, 0, 0);
            return 0;
        }
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
    wchar_t nameBuf[128];
    int x = 0, y = 0, w = 0, h = 0;
    if (swscanf(args, L"%127ls %d %d %d %d %d", nameBuf, &x, &y, &w, &h, &paintDelay) < 5) return 2;
    const std::wstring name = nameBuf;
    Events ev{CreateEventW(nullptr, TRUE, FALSE, (name + L".Ready").c_str()),
              CreateEventW(nullptr, TRUE, FALSE, (name + L".Activate").c_str()),
              CreateEventW(nullptr, TRUE, FALSE, (name + L".Quit").c_str())};
    if (!ev.ready || !ev.activate || !ev.quit) return 1;

    const wchar_t kClass[] = L"VistrelTestNeighbour";
    test::RegisterWindowClass(instance, kClass, Proc);
    HWND hwnd = CreateWindowExW(0, kClass, L"neighbour", WS_POPUP, x, y, w, h, nullptr, nullptr, instance,
                                nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    UpdateWindow(hwnd);
    GdiFlush();
    std::pair<Events*, HWND> watched{&ev, hwnd};
    HANDLE watcher = CreateThread(nullptr, 0, Watch, &watched, 0, nullptr);
    SetEvent(ev.ready);

    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    WaitForSingleObject(watcher, 5000);
    return 0;
}
