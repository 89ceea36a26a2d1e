// The one window procedure, and the window base class every form and control derives from.
// While a capture has the windows away the procedure hands every message to the off-screen engine
// first (OffScreen.h). What tells the user of a fault no handler caught is the layer above's to say
// (SetFaultReport): its box is owned by a form.
#include "Window.h"

#include <commctrl.h>

#include "Error.h"
#include "Gdi.h"
#include "Messages.h"
#include "Program.h"
#include "OffScreen.h"

namespace platform {
namespace {
int depth = 0;
const wchar_t kClassName[] = L"VistrelWindow";

// Until the layer above says otherwise: a box of the program's own, owned by no window.
void ReportPlainly(const std::wstring& description) {
    MessageBoxW(nullptr, description.c_str(), Program().title, MB_ICONEXCLAMATION | MB_TASKMODAL);
}
// Constant-initialized: set before any other file's start-up code may call SetFaultReport.
constinit FaultReport faultReport = ReportPlainly;

// Only inside a catch block. A fault in a handler must not unwind through Windows: the user is told,
// and the program carries on.
void ReportUnhandled() noexcept {
    try {
        faultReport(CurrentErrorDescription());
    } catch (...) {  // no memory left even for the words
        MessageBoxW(nullptr, messages::kUnexpectedError, Program().title, MB_ICONEXCLAMATION | MB_TASKMODAL);
    }
}

ATOM RegisterOwnClass() {
    static ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_OWNDC | CS_DBLCLKS;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No class icon: every form puts the program's icon on itself at its own DPI (WM_SETICON),
        // and one loaded here as well only cost the start an icon's worth of work nobody saw.
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    return atom;
}
}  // namespace

int HandlerDepth() { return depth; }

void SetFaultReport(FaultReport report) { faultReport = report ? report : ReportPlainly; }

namespace {
// Whether the window has a non-client area (border, edge, caption, menu, scroll bars) to paint.
bool HasFrame(HWND h) {
    RECT outer{}, client{};
    GetWindowRect(h, &outer);
    GetClientRect(h, &client);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return !EqualRect(&outer, &client);
}

RECT RectOf(HWND h, BOOL(WINAPI* get)(HWND, LPRECT)) {
    RECT r{};
    if (h) get(h, &r);
    return r;
}
}  // namespace

RECT OuterRect(HWND h) { return RectOf(h, GetWindowRect); }
RECT ClientRect(HWND h) { return RectOf(h, GetClientRect); }

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A window without a frame has nothing outside its client area to paint, yet the default
    // painting of it still takes a device context and trips to the window system, for every
    // control as it shows.
    if (msg == WM_NCPAINT && !HasFrame(hwnd)) return 0;
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* self = static_cast<Window*>(cs->lpCreateParams);
        self->hwnd_ = hwnd;
        CountHeld(HandleKind::User, +1);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        WNDPROC original = self->original_;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        CountHeld(HandleKind::User, -1);
        return original ? CallWindowProcW(original, hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
    }
    // Away for a capture: a paint waits for the window's return, and anything else is noted.
    if (OffScreen::UnderWay() && OffScreen::WhileAway(hwnd, msg, wp)) return 0;
    ++depth;
    LRESULT result = 0;
    try {
        if (msg == WM_SETFOCUS) self->onFocus();
        result = self->onMessage(msg, wp, lp);
    } catch (...) {
        ReportUnhandled();
    }
    --depth;
    return result;
}

Window::~Window() { destroyWindow(); }

std::wstring Window::windowText() const {
    if (!hwnd_) return {};
    std::wstring s(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    s.resize(static_cast<size_t>(GetWindowTextW(hwnd_, s.data(), static_cast<int>(s.size()))));
    return s;
}

void Window::destroyWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

HWND Window::createOwn(DWORD exStyle, DWORD style, const wchar_t* text, int x, int y, int w, int h, HWND parent,
                       HMENU menuOrId) {
    RegisterOwnClass();
    return CreateWindowExW(exStyle, kClassName, text, style | createState_, x, y, w, h, parent, menuOrId,
                           GetModuleHandleW(nullptr), this);
}

HWND Window::createStandard(const wchar_t* cls, DWORD exStyle, DWORD style, const wchar_t* text, int x, int y, int w,
                            int h, HWND parent, int id) {
    // Clipped by their siblings: a control moved over another's place must not draw there, or the
    // other, moved next, takes those pixels along as its own (a resized window's column would carry
    // pieces of the scroll bar).
    HWND hwnd = CreateWindowExW(exStyle, cls, text, style | WS_CLIPSIBLINGS | createState_, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return nullptr;
    hwnd_ = hwnd;
    CountHeld(HandleKind::User, +1);
    // Buttons, labels and scroll bars leave the wheel to the default procedure; lists and text boxes scroll by it.
    scrollsByWheel_ = !(lstrcmpiW(cls, WC_BUTTONW) == 0 || lstrcmpiW(cls, WC_STATICW) == 0 ||
                        lstrcmpiW(cls, WC_SCROLLBARW) == 0);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc)));
    return hwnd;
}

LRESULT Window::onMessage(UINT msg, WPARAM wp, LPARAM lp) { return defaultProc(msg, wp, lp); }

LRESULT Window::defaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    // A child that has no use for the wheel hands it on to its parent, sideways as upright, as
    // Windows' default procedure does; Wine's hands on only the upright one.
    if ((msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) && !scrollsByWheel_ &&
        (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD))
        return SendMessageW(GetParent(hwnd_), msg, wp, lp);
    return original_ ? CallWindowProcW(original_, hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace platform
