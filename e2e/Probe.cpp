// Looks at the running program from outside, the way a user's screen shows it.
//   probe where               the screen position of the display picture's top-left pixel
//   probe outline L T R B     how many pixels of that box's outline, and of its inside, are not white
//   probe colours L T R B     how many different colours the display shows in that box
//   probe self                the same, where the picture holds the main window's own caption
//   probe front               "ours" when the main window is the foreground window, else that window's caption
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Win32.h"

namespace {
struct Search {
    HWND main, found;
};

BOOL CALLBACK Visit(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    if (std::wstring(cls) == L"VistrelWindow" && GetParent(h) != s->main) {
        s->found = h;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintOurs(HWND h, LPARAM) {
    wchar_t cls[64] = {};
    char caption[128] = {};
    GetClassNameW(h, cls, 64);
    if (std::wstring(cls) != L"VistrelWindow") return TRUE;
    GetWindowTextA(h, caption, sizeof caption);
    std::printf(" \"%s\"%s", caption, IsWindowVisible(h) ? "" : " (hidden)");
    return TRUE;
}

HWND FindDisplay() {
    HWND main = FindWindowW(L"VistrelWindow", L"Vistrel");
    if (!main) return nullptr;
    // The display is the picture box inside the viewport: our own window class, two levels down.
    Search s{main, nullptr};
    EnumChildWindows(main, Visit, reinterpret_cast<LPARAM>(&s));
    return s.found;
}
}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    HWND display = FindDisplay();
    if (!display) {
        // Say what there was instead, so that a failing run shows why.
        std::printf("no display window; top-level windows of ours:");
        EnumWindows(PrintOurs, 0);
        std::printf("\n");
        return 2;
    }
    if (cmd == "front") {
        HWND front = GetForegroundWindow();
        char caption[256] = {};
        if (front) GetWindowTextA(front, caption, sizeof caption);
        std::printf("%s\n", front == GetAncestor(display, GA_ROOT) ? "ours" : front ? caption : "none");
        return 0;
    }
    POINT origin{0, 0};
    ClientToScreen(display, &origin);
    if (cmd == "where") {
        std::printf("%ld %ld\n", origin.x, origin.y);
        return 0;
    }
    if (cmd == "outline" && argc == 6) {
        const int l = origin.x + std::atoi(argv[2]), t = origin.y + std::atoi(argv[3]);
        const int r = origin.x + std::atoi(argv[4]), b = origin.y + std::atoi(argv[5]);
        HDC screen = GetDC(nullptr);
        int outline = 0, perimeter = 0, inside = 0;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) {
                const bool edge = x == l || x == r || y == t || y == b;
                const bool dark = (GetPixel(screen, x, y) & 0xFFFFFF) != 0xFFFFFF;
                if (edge) {
                    ++perimeter;
                    outline += dark;
                } else {
                    inside += dark;
                }
            }
        ReleaseDC(nullptr, screen);
        std::printf("%d %d %d\n", outline, perimeter, inside);
        return 0;
    }
    auto colours = [&](int l, int t, int r, int b) {
        HDC screen = GetDC(nullptr);
        std::set<COLORREF> seen;
        for (int y = origin.y + t; y <= origin.y + b; ++y)
            for (int x = origin.x + l; x <= origin.x + r; ++x) seen.insert(GetPixel(screen, x, y));
        ReleaseDC(nullptr, screen);
        std::printf("%zu\n", seen.size());
        return 0;
    };
    if (cmd == "colours" && argc == 6)
        return colours(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    if (cmd == "self") {
        // The picture starts at the screen's top-left pixel, so the caption's screen place is its place there.
        RECT w;
        GetWindowRect(GetAncestor(display, GA_ROOT), &w);
        return colours(w.left + 30, w.top + 6, w.left + 150, w.top + 14);
    }
    std::printf("usage: probe where | front | self | probe outline|colours L T R B\n");
    return 1;
}
