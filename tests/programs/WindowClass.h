#pragma once
// The class of a test program's one window: its procedure and the arrow, and no background brush,
// so that nothing is drawn in it but what the program paints itself.
#include "platform/Win32.h"

namespace test {

// Returns the class's atom; 0 if it could not be registered, and then no window of it can be made.
inline ATOM RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassW(&wc);
}

}  // namespace test
