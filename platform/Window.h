#pragma once
// The one window procedure, and the window base class every form and control derives from.
#include <string>

#include "Win32.h"

namespace platform {

// Anything with a window handle whose messages come through our one window procedure: forms,
// picture boxes, and standard controls we subclass for keys. Standard controls keep their own
// procedure for everything we do not handle.
LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);

class Window {
public:
    virtual ~Window();
    // Borrowed: the window stays ours; null before it is built and once it has gone.
    HWND hWnd() const { return hwnd_; }
    // Its text: a caption, a button's label, an edit control's content. Empty without a window.
    std::wstring windowText() const;

protected:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Builds a window of our own class (CS_OWNDC), routed to this object from its first message.
    HWND createOwn(DWORD exStyle, DWORD style, const wchar_t* text, int x, int y, int w, int h, HWND parent,
                   HMENU menuOrId);
    // Builds a standard control, clipped by its siblings, and routes its messages here; `original`
    // handles the rest.
    HWND createStandard(const wchar_t* cls, DWORD exStyle, DWORD style, const wchar_t* text, int x, int y, int w,
                        int h, HWND parent, int id);

    // Style bits (WS_VISIBLE, WS_DISABLED) the window built next starts with: given at creation they
    // cost nothing, set afterwards each is another trip to the window system.
    DWORD createState_ = 0;

    virtual LRESULT onMessage(UINT msg, WPARAM wp, LPARAM lp);
    // The window has just received the keyboard focus (before its own handling of WM_SETFOCUS).
    virtual void onFocus() {}
    LRESULT defaultProc(UINT msg, WPARAM wp, LPARAM lp);
    void destroyWindow();

private:
    friend LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    WNDPROC original_ = nullptr;
    bool scrollsByWheel_ = false;  // its own procedure uses the wheel, rather than handing it to the parent
};

// A window's rectangle on the screen, and its client area; empty without a window.
RECT OuterRect(HWND h);
RECT ClientRect(HWND h);

// What the window procedure tells the user when a handler let a fault through, given its description
// (platform/Error.h); it may throw. Null: a plain box of the program's own, owned by no window.
using FaultReport = void (*)(const std::wstring& description);
void SetFaultReport(FaultReport report);

// How deep the program is inside message handlers right now (0: in a message loop or not started).
int HandlerDepth();

}  // namespace platform
