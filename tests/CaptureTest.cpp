// Capturing the screen into the display picture.
#include <gtest/gtest.h>

#include <string>

#include "tests/Fixtures.h"

namespace {

// A window over the whole screen that paints a known pattern, beneath the main window.
class PatternWindow {
public:
    PatternWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VistrelTestPattern";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"pattern", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                wc.hInstance, nullptr);
        UpdateWindow(hwnd_);
    }
    ~PatternWindow() { DestroyWindow(hwnd_); }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m != WM_PAINT) return DefWindowProcW(h, m, w, l);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        std::vector<uint32_t> bits(static_cast<size_t>(rc.right) * rc.bottom);
        for (int y = 0; y < rc.bottom; ++y)
            for (int x = 0; x < rc.right; ++x) bits[static_cast<size_t>(y) * rc.right + x] = test::PatternPixel(x, y);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        SetDIBitsToDevice(dc, 0, 0, rc.right, rc.bottom, 0, 0, 0, rc.bottom, bits.data(), &bi, DIB_RGB_COLORS);
        EndPaint(h, &ps);
        return 0;
    }
    HWND hwnd_;
};

std::wstring GetText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE mem = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(mem));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return text;
}

TEST(Capture, CopiesTheWholeScreenPixelForPixelWithoutTheMainWindow) {
    PatternWindow pattern;
    frmCapture& f = test::StartMainWindow();
    // The main window lies over the pattern; the capture must see what is beneath it.
    SetWindowPos(f.hWnd(), HWND_TOP, 40, 30, 500, 400, SWP_SHOWWINDOW);
    test::Settle(200);

    f.M_CAPTURE_Click();
    EXPECT_TRUE(f.Visible());
    const test::Pixels image = test::Snapshot(f.picDisplay);
    ASSERT_EQ(image.width, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(image.height, GetSystemMetrics(SM_CYSCREEN));
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) & 0xFFFFFF) != test::PatternPixel(x, y) && wrong++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(wrong, 0) << "first wrong pixel at " << firstX << "," << firstY << ": " << std::hex
                        << (firstX >= 0 ? image.at(firstX, firstY) : 0) << " for "
                        << (firstX >= 0 ? test::PatternPixel(firstX, firstY) : 0);
}

TEST(Capture, InSelectionModeKeepsTheModeAndEmptiesTheSelection) {
    frmCapture& f = test::StartMainWindow();
    test::Drag(f, 10, 10, 50, 40);
    f.M_CAPTURE_Click();
    EXPECT_EQ(f.chkAll.Value(), 0);
    EXPECT_TRUE(f.cmdView.Enabled());
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
}

TEST(Capture, LeavesTheMainWindowActiveWithTheFocusWhereItWas) {
    frmCapture& f = test::StartMainWindow();
    SetActiveWindow(f.hWnd());
    SetFocus(f.chkAll.hwnd());
    f.M_CAPTURE_Click();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(GetActiveWindow(), f.hWnd());
    EXPECT_EQ(GetFocus(), f.chkAll.hwnd());
}

TEST(Capture, LeavesTheClipboardAsItWas) {
    test::StartMainWindow();
    test::PutClipboardText(L"kept across a capture");
    const DWORD sequence = GetClipboardSequenceNumber();
    platform::Loaded<frmCapture>()->M_CAPTURE_Click();
    EXPECT_EQ(GetText(), L"kept across a capture");
    EXPECT_EQ(GetClipboardSequenceNumber(), sequence) << "nothing may be written to the clipboard";
}

// Another program holds the clipboard open for the length of the test.
class HeldClipboard {
public:
    HeldClipboard() {
        held_ = CreateEventW(nullptr, TRUE, FALSE, L"VistrelTest.ClipboardHeld");
        release_ = CreateEventW(nullptr, TRUE, FALSE, L"VistrelTest.ClipboardRelease");
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring path(exe);
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"clipboard_holder.exe";
        STARTUPINFOW si{sizeof(si)};
        std::wstring cmd = L"\"" + path + L"\"";
        started_ = CreateProcessW(path.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
        if (started_) started_ = WaitForSingleObject(held_, 20000) == WAIT_OBJECT_0;
    }
    ~HeldClipboard() {
        SetEvent(release_);
        if (pi_.hProcess) {
            WaitForSingleObject(pi_.hProcess, 10000);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
        CloseHandle(held_);
        CloseHandle(release_);
    }
    bool started() const { return started_; }

private:
    HANDLE held_, release_;
    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

TEST(Capture, WithTheClipboardHeldElsewhereReportsItAndKeepsThePictureWithoutItsOutline) {
    frmCapture& f = test::StartMainWindow();
    test::PutClipboardText(L"before");
    test::PaintPattern(f.picDisplay);
    const test::Pixels picture = test::Snapshot(f.picDisplay);
    test::Drag(f, 10, 10, 60, 50);
    ASSERT_NE(test::Snapshot(f.picDisplay), picture);

    HeldClipboard holder;
    ASSERT_TRUE(holder.started());
    bool hiddenDuringBox = false;
    {
        test::MessageBoxWatcher watcher(L"Error", IDOK, [&] { hiddenDuringBox = !IsWindowVisible(f.hWnd()); });
        f.M_CAPTURE_Click();
        ASSERT_TRUE(watcher.seen());
        EXPECT_EQ(watcher.text(), L"Can not open clipboard");
        EXPECT_TRUE(watcher.hasIcon(IDI_EXCLAMATION));
        EXPECT_EQ(watcher.buttons(), std::vector<int>{IDOK});
    }
    EXPECT_TRUE(hiddenDuringBox);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(test::Snapshot(f.picDisplay), picture);
    EXPECT_EQ(f.startX | f.startY | f.endX | f.endY, 0);
}

// The main window's state as the user left it, and the state it has after a capture hid and showed it.
struct StateCase {
    const char* name;
    int show;   // ShowWindow command the user's click amounts to
    int state;  // WindowState: 0 normal, 1 minimized, 2 maximized
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

const StateCase kStates[] = {
    {"normal", SW_SHOWNORMAL, 0},
    {"minimized", SW_MINIMIZE, 1},
    {"maximized", SW_MAXIMIZE, 2},
};

class CaptureKeeps : public testing::TestWithParam<StateCase> {};

TEST_P(CaptureKeeps, TheWindowStateTheUserLeftTheMainWindowIn) {
    frmCapture& f = test::StartMainWindow();
    ShowWindow(f.hWnd(), GetParam().show);
    test::Settle(50);
    ASSERT_EQ(f.WindowState(), GetParam().state);
    f.M_CAPTURE_Click();
    test::Settle(50);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.WindowState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(States, CaptureKeeps, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<StateCase>& i) { return std::string(i.param.name); });

}  // namespace
