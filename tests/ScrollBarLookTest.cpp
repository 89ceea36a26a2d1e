// A scroll bar shown again repaints from how it last drew itself; whatever changes its look makes
// it draw afresh. Checked against a twin bar of the standard class that always paints itself.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Bitmap.h"
#include "tests/Fixtures.h"

namespace {

// A standard vertical bar of the same size in a window of its own, coloured as the main window
// colours its bars, so that it draws exactly what ours should show.
class TwinBar {
public:
    explicit TwinBar(const platform::ScrollBar& bar) : bar_(bar) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VistrelTestTwinBar";
        RegisterClassW(&wc);
        RECT r;
        GetClientRect(bar.hWnd(), &r);
        host_ = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 700, 100, r.right,
                                r.bottom, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(host_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        twin_ = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, r.right, r.bottom, host_,
                                nullptr, wc.hInstance, nullptr);
    }
    ~TwinBar() { DestroyWindow(host_); }
    HWND hWnd() const { return twin_; }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<TwinBar*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (m == WM_CTLCOLORSCROLLBAR && self)
            return SendMessageW(GetParent(self->bar_.hWnd()), m, w, reinterpret_cast<LPARAM>(self->bar_.hWnd()));
        return DefWindowProcW(h, m, w, l);
    }
    const platform::ScrollBar& bar_;
    HWND host_ = nullptr, twin_ = nullptr;
};

// What a window's client area holds now, read from the window itself.
test::Pixels Shown(HWND h) { return test::ClientPixels(h, test::ReadFrom::Window); }

void SetTwin(HWND twin, const platform::ScrollBar& bar) {
    SCROLLINFO si{sizeof(si), SIF_ALL};
    GetScrollInfo(bar.hWnd(), SB_CTL, &si);
    si.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    SetScrollInfo(twin, SB_CTL, &si, TRUE);
    EnableScrollBar(twin, SB_CTL, bar.Enabled() && bar.Max() != bar.Min() ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    EnableWindow(twin, bar.Enabled());
    InvalidateRect(twin, nullptr, TRUE);
    UpdateWindow(twin);
}

struct Change {
    const char* name;
    std::function<void(frmCapture&)> apply;
};

TEST(ScrollBarLook, AShownAgainBarShowsItsStateAsTheStandardBarDrawsIt) {
    // No bar is under the pointer, so none is drawn hot; moved away before the window shows, since a
    // bar the pointer has left stays hot until the system's next look, most of a second later.
    SetCursorPos(1000, 740);
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    const Change changes[] = {
        {"as it was", [](frmCapture&) {}},
        {"value moved", [](frmCapture& f) { f.vsbDisplay.SetValue(f.vsbDisplay.Max() / 2); }},
        {"range changed", [](frmCapture& f) { f.vsbDisplay.SetMax(f.vsbDisplay.Max() * 3); }},
        {"disabled", [](frmCapture& f) { f.vsbDisplay.SetEnabled(false); }},
        {"enabled again", [](frmCapture& f) { f.vsbDisplay.SetEnabled(true); }},
        {"value to the end", [](frmCapture& f) { f.vsbDisplay.SetValue(f.vsbDisplay.Max()); }},
        {"with the focus", [](frmCapture& f) { SetFocus(f.vsbDisplay.hWnd()); }},
        {"value moved with the focus", [](frmCapture& f) { f.vsbDisplay.SetValue(1); }},
    };
    TwinBar twin(f.vsbDisplay);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(f);
        // Painted once in its new state, then hidden and shown: the second paint is the copy.
        UpdateWindow(f.hWnd());
        RedrawWindow(f.vsbDisplay.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        f.Hide();
        f.Show();
        RedrawWindow(f.hWnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        SetTwin(twin.hWnd(), f.vsbDisplay);
        test::Settle(20);
        // A focused bar's caret blinks over it; it is the system's, not the bar's painting.
        const bool caret = HideCaret(f.vsbDisplay.hWnd());
        EXPECT_EQ(Shown(f.vsbDisplay.hWnd()), Shown(twin.hWnd()));
        if (caret) ShowCaret(f.vsbDisplay.hWnd());
    }
}

}  // namespace
