// The least a Win32 program does to show a window: register a class, create and show one window,
// let it paint, and end once nothing is pending. The baseline for our start.
//   minimal_window [REPORT]   writes into REPORT, after it ends, the moment its window stood shown
#include <cstdio>
#include <cstdlib>

#include "bench/process/ShownAt.h"
#include "platform/Win32.h"

namespace {
long long shownAt = 0;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(h, m, w, l);
}

void CALLBACK Done(HWND h, UINT, UINT_PTR timer, DWORD) {
    KillTimer(h, timer);
    shownAt = bench::UnixMicroseconds();
    DestroyWindow(h);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"MinimalWindow";
    RegisterClassW(&wc);
    HWND h = CreateWindowExW(0, wc.lpszClassName, L"Minimal", WS_OVERLAPPEDWINDOW, 0, 0, 480, 360, nullptr, nullptr,
                             instance, nullptr);
    ShowWindow(h, show);
    SetTimer(h, 1, 0, Done);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (__argc > 1 && __wargv)
        if (FILE* out = _wfopen(__wargv[1], L"w")) {
            std::fprintf(out, "shown_at_us %lld\n", shownAt);
            std::fclose(out);
        }
    return 0;
}
