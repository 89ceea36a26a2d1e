// Captures with another program's window on the screen and windows of our own open: no window of
// the program is in the picture, and afterwards every window stands, is active and has the
// keyboard as before.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Settings.h"
#include "app/frmAbout.h"
#include "capture/frmSetTime.h"
#include "output/frmFile.h"
#include "output/frmView.h"
#include "tests/Fixtures.h"

namespace {

// A window of ours that can be open when a countdown ends: opened, `whileOpen` run while it is
// (from inside its own loop where it has one), then closed.
struct OpenWindow {
    const char* name;
    void (*with)(frmCapture& f, test::Neighbour& neighbour, const std::function<void()>& whileOpen);
};
void PrintTo(const OpenWindow& w, std::ostream* os) { *os << w.name; }

void About(frmCapture& f, test::Neighbour&, const std::function<void()>& whileOpen) {
    test::ModalScript script({whileOpen, [] { platform::Loaded<frmAbout>()->cmdOK_Click(); }});
    f.M_H_ABOUT_Click();
    EXPECT_TRUE(script.finished());
}
void SaveAs(frmCapture& f, test::Neighbour&, const std::function<void()>& whileOpen) {
    test::ModalScript script({whileOpen, [] { platform::Loaded<frmFile>()->cmdCancel_Click(); }});
    f.M_F_SAVE_Click();
    EXPECT_TRUE(script.finished());
}
void ABox(frmCapture&, test::Neighbour&, const std::function<void()>& whileOpen) {
    test::ModalScript script({whileOpen, [] { PostMessageW(FindWindowW(L"#32770", texts::kProductTitle), WM_COMMAND, IDOK, 0); }});
    platform::MsgBox(L"a message", MB_ICONEXCLAMATION);
    EXPECT_TRUE(script.finished());
}
void TimerDialog(frmCapture& f, test::Neighbour&, const std::function<void()>& whileOpen) {
    f.M_O_TIMER_Click();
    test::Settle(100);
    whileOpen();
    platform::Loaded<frmSetTime>()->cmdCancel_Click();
}
void Preview(frmCapture& f, test::Neighbour&, const std::function<void()>& whileOpen) {
    test::Drag(f, 20, 20, 220, 160);
    f.cmdView_Click();
    test::Settle(100);
    whileOpen();
    platform::Loaded<frmView>()->Unload();
}
// The user minimized the main window and went on in another program.
void Minimized(frmCapture& f, test::Neighbour& neighbour, const std::function<void()>& whileOpen) {
    ShowWindow(f.hWnd(), SW_MINIMIZE);
    test::Settle(100);
    ASSERT_TRUE(neighbour.Activate());
    test::Settle(100);
    whileOpen();
}

class ACountdownEndingWhileOpen : public testing::TestWithParam<OpenWindow> {};

TEST_P(ACountdownEndingWhileOpen, LeavesNoWindowOfOursInThePictureAndEverythingAsItWas) {
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    timerSeconds = 1;
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(test::ClickIntoTheMainWindow(f));
    f.M_CAPTURE_Click();
    KillTimer(f.hWnd(), f.Timer1.id());  // the test gives the tick itself

    test::Desk before, after;
    test::Pixels picture;
    bool ended = false;
    GetParam().with(f, neighbour, [&] {
        before = test::LookAtTheDesk(neighbour.hWnd());
        SendMessageW(f.hWnd(), WM_TIMER, f.Timer1.id(), 0);
        ended = !f.Timer1.Enabled();
        picture = test::Snapshot(f.picDisplay);
        test::Settle(150);
        after = test::LookAtTheDesk(neighbour.hWnd());
    });
    ASSERT_TRUE(ended) << "the countdown did not end";
    EXPECT_TRUE(test::ShowsThePattern(picture));
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Table, ACountdownEndingWhileOpen,
                         testing::Values(OpenWindow{"the_about_box", About}, OpenWindow{"save_as", SaveAs},
                                         OpenWindow{"a_message_box", ABox},
                                         OpenWindow{"the_timer_dialog", TimerDialog},
                                         OpenWindow{"the_preview", Preview},
                                         OpenWindow{"the_main_window_minimized", Minimized}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program that takes its time to repaint what our windows uncovered: the copy waits for it.
TEST(CaptureBesideASlowProgram, WaitsUntilItHasRepaintedWhatOurWindowsUncovered) {
    test::Neighbour neighbour(test::Neighbour::WholeScreen(), 200);
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 40, 30, 500, 400, SWP_SHOWWINDOW);
    test::Drag(f, 20, 20, 320, 200);
    f.cmdView_Click();
    test::Settle(600);

    f.M_CAPTURE_Click();
    EXPECT_TRUE(test::ShowsThePattern(test::Snapshot(f.picDisplay)));
}

// What the main window went through: each capture's picture as it came back, and its end.
class CaptureLog {
public:
    explicit CaptureLog(frmCapture& f) : f_(f) {
        current = this;
        original_ =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(f.hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~CaptureLog() {
        if (IsWindow(f_.hWnd())) SetWindowLongPtrW(f_.hWnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        current = nullptr;
    }
    std::vector<std::string> events;
    std::vector<test::Pixels> pictures;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        CaptureLog* self = current;
        const WNDPROC original = self->original_;
        if (m == WM_WINDOWPOSCHANGED && test::OnTheScreen(h) && self->away_) {
            self->away_ = false;
            self->events.push_back("capture");
            self->pictures.push_back(test::Snapshot(self->f_.picDisplay));
        } else if (m == WM_WINDOWPOSCHANGED && !test::OnTheScreen(h)) {
            self->away_ = true;
        }
        if (m == WM_DESTROY) self->events.push_back("exit");
        return CallWindowProcW(original, h, m, w, l);
    }
    static inline CaptureLog* current = nullptr;
    frmCapture& f_;
    WNDPROC original_;
    bool away_ = false;
};

// Alt+R starts a capture; while it has the windows away the user types Alt+R again, then Alt+F and
// X. The keys wait for the capture's end: a second capture follows the first, then the program ends.
TEST(KeysDuringACapture, AreTakenAfterItInTheOrderTheyCame) {
    // Slow to repaint, so that the first capture lasts while the keys are typed.
    test::Neighbour neighbour(test::Neighbour::WholeScreen(), 300);
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    test::Settle(400);
    ASSERT_TRUE(test::ClickIntoTheMainWindow(f));
    test::Settle(400);
    platform::SimulateHelp([](HWND, const char*, unsigned, ULONG_PTR) {});
    const HWND main = f.hWnd();
    CaptureLog log(f);

    std::atomic<bool> typed{false};
    std::thread typist([&] {
        for (int t = 0; t < 5000 && test::OnTheScreen(main); ++t) Sleep(1);
        if (test::OnTheScreen(main)) return;
        // As one input, so that no part of it comes late: Alt+R, Alt+F, X.
        std::vector<INPUT> keys;
        auto key = [&](WORD vk, bool up) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = vk;
            in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            keys.push_back(in);
        };
        for (WORD letter : {'R', 'F'}) {
            key(VK_MENU, false), key(letter, false), key(letter, true), key(VK_MENU, true);
        }
        key('X', false), key('X', true);
        SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
        typed = true;
    });
    test::AltWith('R');
    const bool ended = test::RunUntil([] { return platform::ProgramEnded(); }, 15000);
    typist.join();
    platform::SimulateHelp({});

    ASSERT_TRUE(typed) << "the first capture never took the window away";
    EXPECT_TRUE(ended);
    EXPECT_EQ(log.events, (std::vector<std::string>{"capture", "capture", "exit"}));
    for (const test::Pixels& p : log.pictures) EXPECT_TRUE(test::ShowsThePattern(p));
}

}  // namespace
