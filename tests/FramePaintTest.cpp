// A control with a frame of its own (a client edge) shows the frame the standard control draws, though
// frameless windows leave the painting of their empty non-client area out.
#include <gtest/gtest.h>

#include "capture/frmSetTime.h"
#include "tests/Fixtures.h"

namespace {

// A standard control of the same class, styles and size in a window of its own, which paints its own
// frame as the system does.
class Twin {
public:
    explicit Twin(HWND of) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = L"VistrelTestFrameTwin";
        RegisterClassW(&wc);
        RECT r;
        GetWindowRect(of, &r);
        wchar_t cls[64] = {};
        GetClassNameW(of, cls, 64);
        host_ = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 700, 100,
                                r.right - r.left + 20, r.bottom - r.top + 20, nullptr, nullptr, wc.hInstance, nullptr);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(of, GWL_STYLE)) & ~WS_TABSTOP;
        twin_ = CreateWindowExW(static_cast<DWORD>(GetWindowLongW(of, GWL_EXSTYLE)), cls, L"", style, 10, 10,
                                r.right - r.left, r.bottom - r.top, host_, nullptr, wc.hInstance, nullptr);
    }
    ~Twin() { DestroyWindow(host_); }
    HWND hWnd() const { return twin_; }

private:
    HWND host_ = nullptr, twin_ = nullptr;
};

// What the screen shows of a window's frame: its whole rectangle with the client area blanked.
test::Pixels FrameOnScreen(HWND h) {
    RECT outer, client;
    GetWindowRect(h, &outer);
    GetClientRect(h, &client);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
    test::Pixels p = test::OnScreen(outer);
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            p.data[static_cast<size_t>(y - outer.top) * p.width + (x - outer.left)] = 0;
    return p;
}

TEST(FramePaint, AFramedControlShowsTheFrameTheStandardControlDraws) {
    // Neither hot under the pointer nor focused: a themed edge shows both.
    SetCursorPos(1000, 740);
    timerOn = true;
    timerSeconds = 5;
    frmCapture& f = test::StartMainWindow();
    f.M_O_TIMER_Click();
    frmSetTime* d = platform::Loaded<frmSetTime>();
    ASSERT_NE(d, nullptr);
    const HWND box = d->txtTimer.hWnd();
    RECT outer, client;
    GetWindowRect(box, &outer);
    GetClientRect(box, &client);
    ASSERT_GT((outer.right - outer.left) - client.right, 0) << "the text box has a frame";

    SetFocus(d->cmdOK.hWnd());
    Twin twin(box);
    RedrawWindow(d->hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(twin.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    test::Settle(20);
    EXPECT_EQ(FrameOnScreen(box), FrameOnScreen(twin.hWnd()));
    d->Unload();
}

}  // namespace
