// Captures with another program's window on the screen and windows of our own open: the main window
// is not in the picture, the others are where they show, and afterwards every window stands, is
// active and has the keyboard as before.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "app/frmAbout.h"
#include "capture/frmSetTime.h"
#include "output/frmFile.h"
#include "output/frmView.h"
#include "platform/Screen.h"
#include "platform/OffScreen.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/OpenAndClose.h"

namespace {

// A window of ours that can be open when a countdown ends: opened, `whileOpen` run while it is
// (from inside its own loop where it has one), then closed.
struct OpenWindow : test::NamedRow {
    void (*with)(frmCapture& f, test::Neighbour& neighbour, const std::function<void()>& whileOpen);
};

template <const test::WindowRecipe& window>
void Opened(frmCapture& f, test::Neighbour&, const std::function<void()>& whileOpen) {
    test::OpenAndClose(window, f, [&](HWND) { whileOpen(); }, 100);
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
    testing::AssertionResult shows = testing::AssertionFailure() << "no picture was taken";
    bool ended = false;
    GetParam().with(f, neighbour, [&] {
        // A caret blinks: the picture and the look at the screen after it are taken without one.
        HideCaret(nullptr);
        test::Settle(50);
        before = test::LookAtTheDesk(neighbour.hWnd());
        SendMessageW(f.hWnd(), WM_TIMER, f.Timer1.id(), 0);
        ended = !f.Timer1.Enabled();
        test::Settle(150);
        after = test::LookAtTheDesk(neighbour.hWnd());
        // Only the main window left the screen: the window open stays in the picture.
        std::vector<HWND> open;
        for (const test::Desk::Shown& w : after.windows)
            if (w.hwnd != f.hWnd() && w.hwnd != neighbour.hWnd()) open.push_back(w.hwnd);
        shows = test::ShowsThePatternAnd(test::Snapshot(f.picDisplay), open);
    });
    ASSERT_TRUE(ended) << "the countdown did not end";
    EXPECT_TRUE(shows);
    // The main window comes back where it stood in the stacking: beneath a modal form of its own.
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Table, ACountdownEndingWhileOpen,
                         testing::Values(OpenWindow{"the_about_box", Opened<test::kAboutBox>},
                                         OpenWindow{"save_as", Opened<test::kSaveAs>},
                                         OpenWindow{"a_message_box", Opened<test::kMessageBox>},
                                         OpenWindow{"the_timer_dialog", Opened<test::kTimerDialog>},
                                         OpenWindow{"the_preview", Opened<test::kPreview>},
                                         OpenWindow{"the_main_window_minimized", Minimized}),
                         test::CaseName());

// Another program that takes its time to repaint what the main window uncovered: the copy waits for it.
TEST(CaptureBesideASlowProgram, WaitsUntilItHasRepaintedWhatOurWindowsUncovered) {
    test::Neighbour neighbour(test::Neighbour::WholeScreen(), 200);
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    SetWindowPos(f.hWnd(), HWND_TOP, 40, 30, 500, 400, SWP_SHOWWINDOW);
    test::Drag(f, 20, 20, 320, 200);
    f.cmdView_Click();
    test::Settle(600);

    f.M_CAPTURE_Click();
    // The preview stays on the screen, and so in the picture.
    EXPECT_TRUE(test::ShowsThePatternAnd(test::Snapshot(f.picDisplay), {platform::Loaded<frmView>()->hWnd()}));
}

// What may happen around the main window as it goes away for a capture and while it is away.
struct AroundTheCapture : test::NamedRow {
    void (*before)(frmCapture& f, test::Neighbour& neighbour);  // just before it goes
    void (*during)(frmCapture& f, test::Neighbour& neighbour);  // while it is away
};

void Nothing(frmCapture&, test::Neighbour&) {}
// Its picture changed and painted, and nothing since has let the thread wait for input.
void PaintedJustBefore(frmCapture& f, test::Neighbour&) {
    test::PaintPattern(f.picDisplay);
    f.picDisplay.Refresh();
}
// Its picture changed and asked to be painted, as a capture does.
void PaintAskedFor(frmCapture& f, test::Neighbour&) {
    test::PaintPattern(f.picDisplay);
    f.picDisplay.Refresh();
    platform::OffScreen::PumpPaintsOnly(20);
}
// A control told to change, which draws itself at once.
void ControlChanged(frmCapture& f, test::Neighbour&) { f.chkAll.SetValue(f.chkAll.Value() ? 0 : 1); }
// Told something by another program that it draws at once: a new caption.
void CaptionSet(frmCapture& f, test::Neighbour&) {
    std::atomic<bool> answered{false};
    std::thread other([&, h = f.hWnd()] {
        SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Vistrel test caption"));
        answered = true;
    });
    while (!answered) platform::OffScreen::PumpPaintsOnly(5);  // sent messages are taken here
    other.join();
}
// The neighbour stands over part of the window when it goes, and moves aside while it is away.
void NeighbourOver(frmCapture& f, test::Neighbour& neighbour) {
    RECT w;
    GetWindowRect(f.hWnd(), &w);
    SetWindowPos(neighbour.hWnd(), HWND_TOP, w.left + 20, w.top + 20, 120, 80, SWP_NOACTIVATE);
    test::Settle(300);
}
void NeighbourAside(frmCapture& f, test::Neighbour& neighbour) {
    RECT w;
    GetWindowRect(f.hWnd(), &w);
    SetWindowPos(neighbour.hWnd(), nullptr, w.right + 10, w.bottom + 10, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Coming back, the window shows exactly what drawing it whole shows then.
class WindowsBackFromACapture : public testing::TestWithParam<AroundTheCapture> {};

TEST_P(WindowsBackFromACapture, ShowWhatDrawingThemWholeShows) {
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    test::Settle(200);
    GetParam().before(f, neighbour);
    {
        const platform::OffScreen away(f.hWnd());
        GetParam().during(f, neighbour);
        away.WaitUntilGone();
    }
    test::Settle(300);
    // The focus's caret blinks: both looks are taken without it.
    HideCaret(nullptr);
    test::Settle(50);
    RECT w;
    GetWindowRect(f.hWnd(), &w);
    const test::Pixels back = test::OnScreen(w);
    RedrawWindow(f.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    test::Settle(300);
    const test::Pixels whole = test::OnScreen(w);
    // The window itself shows there, not what lies beneath it.
    EXPECT_EQ(test::ClientPixels(f.hWnd()), test::ClientPixels(f.hWnd(), test::ReadFrom::Window));
    const auto wrong = test::Differences(back, whole);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels differ, the first at " << wrong[0].first << ","
                               << wrong[0].second << " in the window";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsBackFromACapture,
                         testing::Values(AroundTheCapture{"nothing_happened", Nothing, Nothing},
                                         AroundTheCapture{"painted_just_before", PaintedJustBefore, Nothing},
                                         AroundTheCapture{"a_paint_asked_for_while_away", Nothing, PaintAskedFor},
                                         AroundTheCapture{"a_control_changed_while_away", Nothing, ControlChanged},
                                         AroundTheCapture{"its_caption_set_while_away", Nothing, CaptionSet},
                                         AroundTheCapture{"another_window_over_it_moved_aside", NeighbourOver,
                                                          NeighbourAside}),
                         test::CaseName());

// What the main window went through: each capture's picture as it came back, and its end. The
// counts may be read from another thread.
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
    std::atomic<int> gone{0}, back{0};  // how often the window left the screen, and came back
    bool held = false;                  // each capture lasts until it is let go
    std::atomic<int> letGo{0};          // how many captures may end

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        CaptureLog* self = current;
        const WNDPROC original = self->original_;
        if (m == WM_WINDOWPOSCHANGED && test::OnTheScreen(h) && self->away_) {
            self->away_ = false;
            self->events.push_back("capture");
            self->pictures.push_back(test::Snapshot(self->f_.picDisplay));
            ++self->back;
        } else if (m == WM_WINDOWPOSCHANGED && !test::OnTheScreen(h) && IsWindowVisible(h) && !self->away_) {
            self->away_ = true;
            ++self->gone;
            // A slow capture: it lasts, running only paints as it waits, until it is let go.
            for (int t = 0; self->held && t < 1000 && self->letGo < self->gone; ++t)
                platform::OffScreen::PumpPaintsOnly(5);
        }
        if (m == WM_DESTROY) self->events.push_back("exit");
        return CallWindowProcW(original, h, m, w, l);
    }
    static inline CaptureLog* current = nullptr;
    frmCapture& f_;
    WNDPROC original_;
    bool away_ = false;
};

// Keys typed as a person's keyboard gives them: through the display server, by xdotool with
// `args` (SendInput goes around it, and Wine sets its modifier keys to the display server's at each
// change of focus there and as the pointer comes into a window, so an Alt sent that way is let go
// of as a capture's windows leave and come back). Says whether xdotool started; a program of the
// host run from Wine cannot be waited for.
bool TypeThroughTheDisplay(const std::wstring& args) {
    std::wstring command = L"Z:\\usr\\bin\\xdotool " + args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
    return true;
}

// One key going down or up, on its own, through the display server. Returns once the system has the key.
bool Key(WORD vk, bool up) {
    const wchar_t* name = vk == VK_MENU ? L"alt" : nullptr;
    const wchar_t letter[2] = {static_cast<wchar_t>(towlower(vk)), 0};
    if (!TypeThroughTheDisplay(std::wstring(up ? L"keyup " : L"keydown ") + (name ? name : letter))) return false;
    for (int t = 0; t < 3000; ++t, Sleep(1))
        if (((GetAsyncKeyState(vk) & 0x8000) != 0) != up) return true;
    return false;
}

// Alt with `letter`, each key down and up on its own with a person's gaps between them;
// `midway` runs once the letter is up, before Alt is.
bool TypeAltWith(WORD letter, std::initializer_list<DWORD> gaps, const std::function<void()>& midway) {
    auto gap = gaps.begin();
    bool ok = Key(VK_MENU, false);
    Sleep(*gap++);
    ok = ok && Key(letter, false);
    Sleep(*gap++);
    ok = ok && Key(letter, true);
    midway();
    Sleep(*gap++);
    return ok && Key(VK_MENU, true);
}

bool WaitFor(const std::atomic<int>& count, int atLeast) {
    for (int t = 0; t < 5000 && count < atLeast; ++t) Sleep(1);
    return count >= atLeast;
}

// The main window, settled, takes the keyboard with a click; the help file's opening is stood in for.
bool TakeTheKeyboard(frmCapture& f) {
    test::Settle(400);
    if (!test::ClickIntoTheMainWindow(f)) return false;
    test::Settle(400);
    platform::SimulateHelp([](HWND, const char*, unsigned, ULONG_PTR) {});
    return true;
}

// When the program did not end, where the keys went: which window has the foreground, whether a
// menu of ours is open, whether the system still holds Alt down.
std::string WhereTheKeysWent() {
    GUITHREADINFO info{sizeof(info)};
    const bool menu = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
    return "the foreground is " + test::Describe(GetForegroundWindow()) + (menu ? ", a menu is open" : ", no menu is open") +
           ((GetAsyncKeyState(VK_MENU) & 0x8000) ? ", Alt is down" : ", Alt is up");
}

// Alt+R starts a capture; while it has the windows away the user types Alt+R again, then Alt+F and
// X. The keys wait for the capture's end: a second capture follows the first, then the program ends.
TEST(KeysDuringACapture, AreTakenAfterItInTheOrderTheyCame) {
    // Slow to repaint, so that the first capture lasts while the keys are typed.
    test::Neighbour neighbour(test::Neighbour::WholeScreen(), 300);
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(TakeTheKeyboard(f));
    const HWND main = f.hWnd();
    CaptureLog log(f);

    std::atomic<bool> typed{false};
    std::thread typist([&] {
        for (int t = 0; t < 5000 && test::OnTheScreen(main); ++t) Sleep(1);
        if (test::OnTheScreen(main)) return;
        // In one go, through the display server, so that no part of it comes late: Alt+R, Alt+F, X
        // (typed within some 50 ms of the start, while the capture lasts 300 ms and more).
        typed = TypeThroughTheDisplay(L"key --delay 1 alt+r alt+f x");
    });
    test::AltWith('R');
    const bool ended = test::RunUntil([] { return platform::ProgramEnded(); }, 15000);
    typist.join();
    platform::SimulateHelp({});

    ASSERT_TRUE(typed) << "the keys were never typed: the first capture never took the window away, or xdotool did not start";
    EXPECT_TRUE(ended) << WhereTheKeysWent();
    EXPECT_EQ(log.events, (std::vector<std::string>{"capture", "capture", "exit"}));
    for (const test::Pixels& p : log.pictures) EXPECT_TRUE(test::ShowsThePattern(p));
}

// Alt+R starts a capture; while it has the windows away the user types Alt+R again, and Alt+F
// while the second one has them, then X once it is over: key by key, with the gaps of a person's
// typing, so that a key may also come just as a capture ends. The keys wait for the capture's end:
// a second capture follows the first, then the program ends.
TEST(KeysDuringACapture, TypedKeyByKeyAreTakenAfterItInTheOrderTheyCame) {
    test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(TakeTheKeyboard(f));
    CaptureLog log(f);
    log.held = true;

    std::atomic<int> typed{0};
    // Alt+R while the first capture has the window away, its Alt let go of just as that capture
    // ends; Alt+F while the second one has it, the same way; X once it is over.
    std::thread typist([&] {
        if (!WaitFor(log.gone, 1)) return;
        Sleep(30);
        if (!TypeAltWith('R', {60, 25, 20}, [&] { log.letGo = 1; })) return;
        typed = 1;
        if (!WaitFor(log.gone, 2)) return;
        Sleep(20);
        if (!TypeAltWith('F', {40, 70, 30}, [&] { log.letGo = 2; })) return;
        typed = 2;
        if (!WaitFor(log.back, 2)) return;
        Sleep(50);
        if (Key('X', false) && (Sleep(45), Key('X', true))) typed = 3;
    });
    test::AltWith('R');
    const bool ended = test::RunUntil([] { return platform::ProgramEnded(); }, 15000);
    typist.join();
    platform::SimulateHelp({});

    EXPECT_EQ(typed, 3) << "a capture never took the window away, or never brought it back";
    EXPECT_TRUE(ended) << WhereTheKeysWent();
    EXPECT_EQ(log.events, (std::vector<std::string>{"capture", "capture", "exit"}));
    for (const test::Pixels& p : log.pictures) EXPECT_TRUE(test::ShowsThePattern(p));
}

}  // namespace
