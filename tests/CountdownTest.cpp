// The delayed capture: the ticks of Timer1, their captions, beeps and the capture at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "capture/frmSetTime.h"
#include "tests/Fixtures.h"
#include "tests/fixtures/Monitors.h"

namespace {

// What the main window is told, in order: the captions it is given, its hiding and showing, and
// its leaving the screen and coming back (a capture takes it away and brings it back). Anything that
// happens while Timer1 is off says so.
class WindowLog {
public:
    WindowLog(HWND hwnd, const platform::Timer& timer) : hwnd_(hwnd), timer_(timer) {
        current = this;
        original_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~WindowLog() {
        if (IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
        current = nullptr;
    }
    std::vector<std::wstring> take() { return std::exchange(events_, {}); }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        WindowLog* self = current;
        if (m == WM_SETTEXT) self->note(reinterpret_cast<const wchar_t*>(l));
        if (m == WM_SHOWWINDOW) self->note(w ? L"(shown)" : L"(hidden)");
        if (m == WM_WINDOWPOSCHANGED && IsWindowVisible(h))
            if (const bool on = test::OnTheScreen(h); on != self->onScreen_) {
                self->onScreen_ = on;
                self->note(on ? L"(back)" : L"(away)");
            }
        return CallWindowProcW(self->original_, h, m, w, l);
    }
    void note(std::wstring what) { events_.push_back(timer_.Enabled() ? what : what + L" [timer off]"); }

    static inline WindowLog* current = nullptr;
    HWND hwnd_;
    const platform::Timer& timer_;
    WNDPROC original_;
    bool onScreen_ = true;
    std::vector<std::wstring> events_;
};

// One step of a countdown scenario.
struct Step {
    enum Kind { Command, Tick, Dialog } kind;
    int number = 0;  // Tick: the count shown; Dialog: the seconds OK stores
    bool beep = false, capture = false;
};
Step Command() { return {Step::Command}; }
Step Tick(int shown, bool beep = false, bool capture = false) { return {Step::Tick, shown, beep, capture}; }
Step Ok(int seconds) { return {Step::Dialog, seconds}; }
constexpr bool beep = true, capture = true;

struct Scenario : test::NamedRow {
    int32_t seconds;
    std::vector<Step> steps;
};

// The caption the countdown leaves, as the log notes it once the timer has stopped.
const std::wstring kTimerSetAndOff = std::wstring(texts::kTimerSetCaption) + L" [timer off]";

class Countdown : public testing::TestWithParam<Scenario> {};

TEST_P(Countdown, CountsInTheCaptionBeepsOnTheLastThreeAndCapturesAtTheEnd) {
    const Scenario& s = GetParam();
    timerSeconds = s.seconds;
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    f.SetCaption(texts::kTimerSetCaption);
    WindowLog log(f.hWnd(), f.Timer1);

    for (size_t i = 0; i < s.steps.size(); ++i) {
        const Step& step = s.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        switch (step.kind) {
            case Step::Command:
                f.M_CAPTURE_Click();
                // The test gives the ticks itself, without waiting for them.
                KillTimer(f.hWnd(), f.Timer1.id());
                EXPECT_TRUE(f.Timer1.Enabled());
                EXPECT_EQ(log.take(), std::vector<std::wstring>{}) << "the caption waits for the first tick";
                break;
            case Step::Dialog: {
                f.M_O_TIMER_Click();
                frmSetTime& d = *platform::Loaded<frmSetTime>();
                SendMessageW(d.txtTimer.hWnd(), EM_SETSEL, 0, -1);
                for (wchar_t c : std::to_wstring(step.number)) SendMessageW(d.txtTimer.hWnd(), WM_CHAR, c, 0);
                SendMessageW(d.cmdOK.hWnd(), BM_CLICK, 0, 0);
                EXPECT_EQ(timerSeconds, step.number);
                EXPECT_EQ(log.take(), std::vector<std::wstring>{texts::kTimerSetCaption});
                break;
            }
            case Step::Tick: {
                test::PaintPattern(f.picDisplay);
                const test::Pixels before = test::Snapshot(f.picDisplay);
                const int beeps = platform::BeepCount();
                SendMessageW(f.hWnd(), WM_TIMER, f.Timer1.id(), 0);

                std::vector<std::wstring> expected{texts::CountdownCaption(step.number)};
                if (step.capture)
                    expected.insert(expected.end(), {L"(away)", L"(back)", kTimerSetAndOff});
                EXPECT_EQ(log.take(), expected);
                EXPECT_EQ(platform::BeepCount() - beeps, step.beep ? 1 : 0);
                // A capture puts the screen into the display in place of the pattern.
                EXPECT_EQ(test::Snapshot(f.picDisplay) != before, step.capture);
                EXPECT_EQ(f.Timer1.Enabled(), !step.capture);
                if (step.capture) {
                    EXPECT_EQ(f.tickCount, 0);
                }
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Countdown,
    testing::Values(
        Scenario{"five", 5, {Command(), Tick(4), Tick(3), Tick(2, beep), Tick(1, beep), Tick(0, beep, capture)}},
        Scenario{"one", 1, {Command(), Tick(0, beep, capture)}},
        Scenario{"three_all_beep", 3, {Command(), Tick(2, beep), Tick(1, beep), Tick(0, beep, capture)}},
        Scenario{"raised_from_5_to_8_after_the_second_tick",
                 5,
                 {Command(), Tick(4), Tick(3), Ok(8), Tick(5), Tick(4), Tick(3), Tick(2, beep), Tick(1, beep),
                  Tick(0, beep, capture)}},
        Scenario{"second_countdown_starts_again_from_0",
                 2,
                 {Command(), Tick(1, beep), Tick(0, beep, capture), Command(), Tick(1, beep),
                  Tick(0, beep, capture)}},
        Scenario{"command_while_counting_changes_nothing",
                 3,
                 {Command(), Tick(2, beep), Command(), Tick(1, beep), Tick(0, beep, capture)}},
        // A countdown that could not end otherwise ends on the next tick with its picture.
        Scenario{"zero_seconds_captures_on_the_first_tick", 0, {Command(), Tick(-1, beep, capture)}},
        Scenario{"lowered_to_the_ticks_so_far",
                 5,
                 {Command(), Tick(4), Tick(3), Tick(2, beep), Ok(3), Tick(-1, beep, capture)}},
        Scenario{"lowered_below_the_ticks_so_far",
                 8,
                 {Command(), Tick(7), Tick(6), Tick(5), Tick(4), Ok(1), Tick(-4, beep, capture), Command(),
                  Tick(0, beep, capture)}}),
    test::CaseName());

TEST(CountdownEnd, ClosingTheProgramDuringACountdownEndsItWithoutACapture) {
    timerSeconds = 3;
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    f.M_CAPTURE_Click();
    KillTimer(f.hWnd(), f.Timer1.id());
    f.Timer1_Timer();
    ASSERT_EQ(f.Caption(), texts::CountdownCaption(2));
    test::PaintPattern(f.picDisplay);
    const test::Pixels pattern = test::Snapshot(f.picDisplay);
    const int beeps = platform::BeepCount();
    platform::SimulateHelp([](HWND, const char*, unsigned, ULONG_PTR) {});
    HWND main = f.hWnd();
    std::vector<std::wstring> events;
    {
        WindowLog log(main, f.Timer1);
        SendMessageW(main, WM_CLOSE, 0, 0);
        events = log.take();
    }
    platform::SimulateHelp({});

    EXPECT_TRUE(platform::ProgramEnded());
    EXPECT_FALSE(IsWindow(main));
    for (const std::wstring& e : events) {
        EXPECT_EQ(e.find(L"(away)"), std::wstring::npos) << "a capture takes the window away";
        EXPECT_EQ(e.find(texts::kTimerSetCaption), std::wstring::npos);
    }
    EXPECT_EQ(test::Snapshot(f.picDisplay), pattern);  // the form is held until the program's loop collects it
    EXPECT_EQ(platform::BeepCount(), beeps);
}

// The timer switched off during a countdown, then Capture: the countdown's last tick falls due
// while that capture runs its events (or sits in its clipboard message box). It waits for the end
// of the capture and takes its own picture afterwards, never one inside the other.
class TickDuringACapture : public testing::TestWithParam<bool> {};

TEST_P(TickDuringACapture, IsTakenAfterIt) {
    const bool clipboardHeld = GetParam();
    timerSeconds = 1;
    timerOn = true;
    frmCapture& f = test::StartMainWindow();
    f.M_CAPTURE_Click();
    KillTimer(f.hWnd(), f.Timer1.id());
    timerOn = false;
    auto tickFallsDue = [&] { PostMessageW(f.hWnd(), WM_TIMER, f.Timer1.id(), 0); };
    std::unique_ptr<test::HeldClipboard> holder;
    if (clipboardHeld) {
        holder = std::make_unique<test::HeldClipboard>();
        ASSERT_TRUE(holder->started());
    } else {
        tickFallsDue();  // the capture's own event pump delivers it
    }
    std::atomic<bool> posted{false};
    test::MessageBoxWatcher watcher(
        texts::kClipboardBusyTitle, IDOK, [&] { if (!posted.exchange(true)) tickFallsDue(); }, true);
    WindowLog log(f.hWnd(), f.Timer1);

    f.M_CAPTURE_Click();
    EXPECT_EQ(log.take(), (std::vector<std::wstring>{L"(away)", L"(back)"}));
    EXPECT_EQ(watcher.count(), clipboardHeld ? 1 : 0);
    EXPECT_TRUE(test::RunUntil([&] { return !f.Timer1.Enabled(); }));
    EXPECT_EQ(log.take(), (std::vector<std::wstring>{texts::CountdownCaption(0), L"(away)", L"(back)",
                                                     kTimerSetAndOff}));
    EXPECT_EQ(watcher.count(), clipboardHeld ? 2 : 0);
    EXPECT_EQ(f.tickCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Capture, TickDuringACapture, testing::Bool(),
                         [](const auto& info) { return info.param ? "clipboard_held" : "pending_events"; });

// A form with a timer whose first tick keeps running other events for a while, as a capture
// does behind a message box.
inline constexpr platform::FormSpec kTickingForm{.caption = L"ticking", .place = {0, 0, 2000, 1500}};
inline constexpr platform::ControlSpec kFastTimer{.enabled = true, .interval = 20};
struct frmTicking : platform::Form {
    frmTicking() : Form(kTickingForm) {
        Timer1.TimerEvent = [this] {
            ++ticks;
            deepest = std::max(deepest, ++depth);
            if (ticks == 1) test::Settle(400);
            --depth;
        };
    }
    platform::Timer Timer1{*this, kFastTimer};
    int ticks = 0, depth = 0, deepest = 0;
};

TEST(CountdownTimer, ATickIsNotEnteredAgainWhileItRunsOtherEvents) {
    frmTicking& f = platform::Load<frmTicking>();
    f.Show();
    for (int i = 0; i < 100 && f.ticks == 0; ++i) test::Settle(20);
    ASSERT_GE(f.ticks, 1);
    test::Settle(200);
    EXPECT_EQ(f.deepest, 1);
    EXPECT_GE(f.ticks, 2) << "the timer goes on ticking afterwards";
    f.Unload();
}

// A countdown that ends while the user has one of the main window's menus open: the menu closes
// first, as a click elsewhere would, and the picture holds no drop-down, only what lies beneath.
struct MenuWatch {
    static inline RECT dropDown{};       // where the drop-down stood while it was open
    static inline bool stillOpen = false;  // a drop-down was open after the capture
    static inline const platform::Timer* countdown = nullptr;
    static BOOL CALLBACK Find(HWND h, LPARAM lp) {
        wchar_t name[16] = {};
        if (IsWindowVisible(h) && GetClassNameW(h, name, 16) && std::wstring(name) == L"#32768")
            *reinterpret_cast<HWND*>(lp) = h;
        return TRUE;
    }
    // Every 20 ms, inside the menu's own loop too.
    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
        HWND open = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&open));
        if (!open) return;
        if (countdown->Enabled()) {
            GetWindowRect(open, &dropDown);
            return;
        }
        // The capture is over with the menu still open: closed here, so that the test ends.
        stillOpen = true;
        EndMenu();
    }
};

TEST(CountdownWithTheMenuOpen, EndsWithTheMenuClosedAndNoDropDownInThePicture) {
    const test::Neighbour neighbour;
    ASSERT_TRUE(neighbour.started());
    frmCapture& f = test::StartMainWindow();
    ASSERT_TRUE(test::ClickIntoTheMainWindow(f));
    timerSeconds = 1;
    timerOn = true;
    MenuWatch::countdown = &f.Timer1;
    const UINT_PTR look = SetTimer(nullptr, 0, 20, MenuWatch::Look);
    f.M_CAPTURE_Click();
    test::AltWith('F');  // the File menu, open when the countdown ends a second later
    const bool ended = test::RunUntil([&] { return !f.Timer1.Enabled(); }, 5000);
    test::Settle(200);
    KillTimer(nullptr, look);
    ASSERT_TRUE(ended) << "the countdown ended";
    ASSERT_FALSE(IsRectEmpty(&MenuWatch::dropDown)) << "the File menu was open while the countdown ran";
    EXPECT_FALSE(MenuWatch::stillOpen) << "the menu was still open after the capture";
    const RECT v = test::VirtualScreen();
    EXPECT_TRUE(test::ShowsTheDesktop(test::Snapshot(f.picDisplay), {v.left, v.top}));
}

}  // namespace
