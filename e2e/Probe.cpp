// Looks at the running program from outside, the way a user's screen shows it.
//   probe where               the screen position of the display picture's top-left pixel
//   probe outline L T R B     how many pixels of that box's outline, and of its inside, are not white
//   probe colours L T R B     how many different colours the display shows in that box
//   probe self                the same, where the picture holds the main window's own caption
//   probe front               "ours" when the main window is the foreground window, else that window's caption
//   probe place W             the screen rectangle of our window W (main, saveas, about, timer, preview, or
//                             box: the Save-As question's message box), or "none" while it is not shown
//   probe stored W            W's stored top-left in pixels at the screen's DPI, as its layout gives it
//   probe centre view         the screen point at the middle of the preview button
//   probe dropped             1 while the Save-As dialog's drive list has its drop-down open, else 0
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Numbers.h"
#include "platform/Win32.h"
#include "resources/Layouts.h"

#include <commctrl.h>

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

struct Named {
    const char* name;
    const platform::FormSpec* form;  // nullptr for the message box
};
const Named kWindows[] = {{"main", &layout::frmCapture.form}, {"saveas", &layout::frmFile.form},
                          {"about", &layout::frmAbout.form},   {"timer", &layout::frmSetTime.form},
                          {"preview", &layout::frmView.form},  {"box", nullptr}};

const Named* ByName(const std::string& name) {
    for (const Named& n : kWindows)
        if (name == n.name) return &n;
    return nullptr;
}

HWND FindNamed(const Named& n) {
    return n.form ? FindWindowW(L"VistrelWindow", n.form->caption) : FindWindowW(L"#32770", texts::kConfirmNameTitle);
}

BOOL CALLBACK FindButton(HWND h, LPARAM lp) {
    wchar_t text[64] = {};
    GetWindowTextW(h, text, 64);
    if (std::wstring(text) != layout::frmCapture.cmdView.caption) return TRUE;
    *reinterpret_cast<HWND*>(lp) = h;
    return FALSE;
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
    if ((cmd == "place" || cmd == "stored") && argc == 3) {
        const Named* n = ByName(argv[2]);
        if (!n || (cmd == "stored" && !n->form)) return 1;
        if (cmd == "stored") {
            HDC screen = GetDC(nullptr);
            const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
            ReleaseDC(nullptr, screen);
            // As forms are placed: twips to pixels at the DPI, halves to the even neighbour.
            const double twipsPerPixel = 1440.0 / dpi;
            std::printf("%ld %ld\n", platform::RoundEven(n->form->place.left / twipsPerPixel),
                        platform::RoundEven(n->form->place.top / twipsPerPixel));
            return 0;
        }
        const HWND w = FindNamed(*n);
        RECT r{};
        if (!w || !IsWindowVisible(w) || !GetWindowRect(w, &r)) {
            std::printf("none\n");
            return 0;
        }
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (cmd == "centre" && argc == 3 && std::string(argv[2]) == "view") {
        HWND button = nullptr;
        EnumChildWindows(GetAncestor(display, GA_ROOT), FindButton, reinterpret_cast<LPARAM>(&button));
        RECT r{};
        if (!button || !GetWindowRect(button, &r)) return 1;
        std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return 0;
    }
    if (cmd == "dropped") {
        const HWND dialog = FindNamed(*ByName("saveas"));
        const HWND drives = dialog ? FindWindowExW(dialog, nullptr, WC_COMBOBOXW, nullptr) : nullptr;
        if (!drives) return 1;
        std::printf("%d\n", SendMessageW(drives, CB_GETDROPPEDSTATE, 0, 0) ? 1 : 0);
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
    std::printf("usage: probe where|front|self|dropped | place|stored W | centre view | outline|colours L T R B\n");
    return 1;
}
