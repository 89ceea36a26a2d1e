/*
 * Builds a plain Win32 modal dialog, answers it from a timer and returns the text it held.
 * RunMinimalDialog arms the timer, creates the window and pumps messages; Answer fills the edit
 * box and sends OK; Proc copies the text out and destroys the window, which ends the loop. The
 * three share the file's static variables, so one dialog can run at a time.
 */
#include "bench/MinimalDialog.h"

#include "platform/Metrics.h"
#include "platform/Numbers.h"
#include "resources/Layouts.h"

namespace bench {
namespace {
constexpr int kOk = 1, kEdit = 2;
std::wstring typed, accepted;
HWND dialog = nullptr;

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The text has to be read before DestroyWindow, which takes the edit box with it.
    if (m == WM_COMMAND && LOWORD(w) == kOk) {
        wchar_t text[MAX_PATH] = {};
        GetDlgItemTextW(h, kEdit, text, MAX_PATH);
        accepted = text;
        DestroyWindow(h);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// As the scripted user answers ours: once the dialog is up, the path typed and OK pressed.
void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
    // Ticks that come before the window exists or shows are ignored, and the timer keeps running
    // to try again.
    if (!dialog || !IsWindowVisible(dialog)) return;
    // Stopped before answering, so the dialog is answered once.
    KillTimer(nullptr, timer);
    SetDlgItemTextW(dialog, kEdit, typed.c_str());
    // SendMessageW returns after Proc has handled the click, so by then accepted is filled and the
    // window is gone.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kOk, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, kOk)));
}
}  // namespace

std::wstring RunMinimalDialog(HWND owner, const std::wstring& text) {
    // The class is registered on the first call only; later calls reuse its atom.
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = L"MinimalDialog";
        return RegisterClassW(&wc);
    }();
    const layout::FrmFile& L = layout::frmFile;
    const double twipsPerPixel = 1440.0 / platform::SystemDpi();
    // The layout is in twips, 1440 to the inch. At 96 DPI a pixel is 15 twips, so 600 twips become
    // 40 pixels.
    auto px = [&](double twips) { return static_cast<int>(platform::RoundEven(twips / twipsPerPixel)); };
    // Armed before the dialog is made, as the scripted user arms its answer before the command that
    // opens ours: a timer armed after the dialog shows would keep it waiting for the timer's first
    // tick (10 ms) after its painting was done.
    SetTimer(nullptr, 0, 0, Answer);
    typed = text;
    accepted.clear();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, ex = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT outer{0, 0, px(L.form.place.width), px(L.form.place.height)};  // the stored size is the client area's
    // Grows the rectangle by the caption and borders. Its left and top may turn negative, so the
    // window's size is taken as the differences between its edges.
    AdjustWindowRectEx(&outer, style, FALSE, ex);
    dialog = CreateWindowExW(ex, MAKEINTATOM(cls), L.form.caption, style, px(L.form.place.left), px(L.form.place.top),
                             outer.right - outer.left, outer.bottom - outer.top, owner, nullptr, nullptr, nullptr);
    struct Child {
        const platform::ControlSpec& design;
        const wchar_t* cls;
        DWORD style, ex;
        int id;
    };
    const Child children[] = {
        {L.lblMsg1, L"STATIC", 0, 0, 0},
        {L.drvFile, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0},
        {L.DirFile, L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE, 0},
        {L.filFile, L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE, 0},
        {L.cmdOK, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, kOk},
        {L.txtFile, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kEdit},
        {L.cmdCancel, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL},
        {L.Label1, L"STATIC", 0, 0, 0},
    };
    for (const Child& c : children)
        CreateWindowExW(c.ex, c.cls, c.design.caption ? c.design.caption : L"", WS_CHILD | WS_VISIBLE | c.style,
                        px(c.design.place.left), px(c.design.place.top), px(c.design.place.width), px(c.design.place.height),
                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
    // Disabling the owner is what makes the dialog modal: it takes no mouse or keyboard input
    // until the loop ends.
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    MSG msg;
    // IsWindow is tested first, so once the dialog is destroyed the loop ends without waiting for
    // another message. No quit message is posted, which would also end the program's own loop.
    while (IsWindow(dialog) && GetMessageW(&msg, nullptr, 0, 0) > 0)
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    dialog = nullptr;
    EnableWindow(owner, TRUE);
    // The owner was still disabled when the dialog went, so Windows could not activate it then; it
    // is made active here, once enabled.
    SetActiveWindow(owner);
    return accepted;
}

}  // namespace bench
