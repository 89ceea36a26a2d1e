// The keyboard after the main window went away for a while (a capture hides it; a modal dialog or a
// message box takes the input): the control that had the focus has it again, and real keys typed
// then reach the main window: Right scrolls the picture, Alt+F opens the File menu.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <string>

#include "tests/Fixtures.h"
#include "tests/fixtures/OpenAndClose.h"

namespace {

// Notes a menu opened on the test's thread, and closes it with Esc as the user would; the menu's
// own loop holds that thread meanwhile.
class MenuWatcher {
public:
    MenuWatcher() : thread_(GetCurrentThreadId()) {
        watcher_ = std::thread([this] {
            for (int t = 0; t < 3000 && !stop_; t += 10) {
                GUITHREADINFO info{sizeof(info)};
                if (GetGUIThreadInfo(thread_, &info) && (info.flags & GUI_INMENUMODE)) {
                    opened_ = true;
                    test::PressKey(VK_ESCAPE);
                    Sleep(100);
                    test::PressKey(VK_ESCAPE);
                    return;
                }
                Sleep(10);
            }
        });
    }
    ~MenuWatcher() {
        stop_ = true;
        watcher_.join();
    }
    bool opened() const { return opened_; }

private:
    DWORD thread_;
    std::atomic<bool> opened_{false}, stop_{false};
    std::thread watcher_;
};

struct AwayCase : test::NamedRow {
    std::function<void(frmCapture&)> goAway;
};

class KeyboardAfter : public testing::TestWithParam<AwayCase> {};

TEST_P(KeyboardAfter, TheFocusComesBackAndRealKeysReachTheMainWindow) {
    frmCapture& f = test::StartMainWindow();
    ASSERT_EQ(GetFocus(), f.hsbDisplay.hWnd());
    ASSERT_GT(f.hsbDisplay.Max(), 0);

    GetParam().goAway(f);
    test::Settle(100);

    EXPECT_EQ(GetForegroundWindow(), f.hWnd());
    EXPECT_EQ(GetActiveWindow(), f.hWnd());
    EXPECT_EQ(GetFocus(), f.hsbDisplay.hWnd());

    test::PressKey(VK_RIGHT);
    EXPECT_TRUE(test::RunUntil([&] { return f.hsbDisplay.Value() != 0; })) << "Right did not scroll";
    EXPECT_EQ(f.hsbDisplay.Value(), f.hsbDisplay.SmallChange());

    MenuWatcher menu;
    test::AltWith('F');
    EXPECT_TRUE(test::RunUntil([&] { return menu.opened(); })) << "Alt+F opened no menu";
    test::Settle(300);
}

void Capture(frmCapture& f) { f.M_CAPTURE_Click(); }
// A window of ours open for a moment, as the user looks at it, then closed.
template <const test::WindowRecipe& window>
void Opened(frmCapture& f) {
    test::OpenAndClose(window, f, {}, 100);
}
void CaptureWithItsClipboardBox(frmCapture& f) {
    test::HeldClipboard holder;
    ASSERT_TRUE(holder.started());
    test::MessageBoxWatcher watcher(L"Error", IDOK);
    f.M_CAPTURE_Click();
    ASSERT_TRUE(watcher.seen());
}

// The capture from the menu bar's access key, as the user types it: Alt goes up while the window
// is away.
void CaptureByAltR(frmCapture& f) {
    test::PatternWindow pattern;
    SetWindowPos(f.hWnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    test::Settle(100);
    const test::Pixels before = test::Snapshot(f.picDisplay);
    test::AltWith('R');
    ASSERT_TRUE(test::RunUntil([&] { return test::Snapshot(f.picDisplay) != before && f.Visible(); }, 5000))
        << "Alt+R took no picture";
    test::Settle(300);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyboardAfter,
                         testing::Values(AwayCase{"a_capture", Capture}, AwayCase{"a_capture_by_alt_r", CaptureByAltR},
                                         AwayCase{"the_about_box", Opened<test::kAboutBox>},
                                         AwayCase{"save_as_cancelled", Opened<test::kSaveAs>},
                                         AwayCase{"a_message_box", Opened<test::kMessageBox>},
                                         AwayCase{"a_capture_with_its_clipboard_box", CaptureWithItsClipboardBox}),
                         test::CaseName());

}  // namespace
